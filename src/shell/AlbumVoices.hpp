// The picture album's voices: which voice ("voice/%07d.sg") the viewer plays with a still.
// A still with a row in albumVoiceGroups picks one of the row's voices at random; any other
// still up to number 194 takes its entry of albumVoiceTable. −1 is "no voice" in both.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct AlbumVoiceGroup {
    int stillNumber;
    int count;                  // voices in use, from the first slot
    std::array<int, 5> voices;  // −1 beyond count
};

constexpr int kInvalidAlbumVoiceNumber = -1;
constexpr int kLastAlbumVoiceTableStill = 194;

extern const std::array<AlbumVoiceGroup, 6> albumVoiceGroups;
extern const std::array<int, kLastAlbumVoiceTableStill + 1> albumVoiceTable;

// The voice number for `stillNumber`, or −1 for none. `random` chooses among a group's voices; a
// pick of −1 is logged and takes the group's first voice, and a group without one falls back to
// the table. The tables are the album's unless others are given.
int albumVoiceNumber(int stillNumber, std::uint32_t random,
                     std::span<const AlbumVoiceGroup> groups = albumVoiceGroups,
                     const std::array<int, kLastAlbumVoiceTableStill + 1>& table = albumVoiceTable);
