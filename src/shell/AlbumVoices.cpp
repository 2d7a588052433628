/*
 * Maps a still of the picture album to a voice number in two steps: the short group list is
 * searched first, then the table indexed by still number. The random number and both tables come
 * in as arguments, so the result depends on nothing else.
 */
#include "shell/AlbumVoices.hpp"

#include "engine/base/Log.hpp"

const std::array<AlbumVoiceGroup, 6> albumVoiceGroups = {{
    {173, 2, {32601, 32602, -1, -1, -1}},
    {174, 2, {42601, 42602, -1, -1, -1}},
    {175, 2, {52601, 52602, -1, -1, -1}},
    {176, 2, {62601, 62602, -1, -1, -1}},
    {177, 2, {72601, 72602, -1, -1, -1}},
    {193, 5, {12369, 21681, 31840, 41167, 51175}},
}};

// The position is the key: each full row holds ten stills, so still 5 has 22377. An entry left out
// would shift the voices of the stills after it.
const std::array<int, kLastAlbumVoiceTableStill + 1> albumVoiceTable = {
    12372, -1, 12374, -1, -1, 22377, -1, 22379, -1, -1,
    32382, -1, 32384, -1, -1, 42387, -1, 42389, -1, -1,
    52392, -1, 52394, -1, -1, 62397, -1, 62399, -1, -1,
    72402, -1, 72404, -1, -1, 12407, -1, 12409, -1, -1,
    22412, -1, 22414, -1, -1, 32417, -1, 32419, -1, -1,
    42422, -1, 42424, -1, -1, 52427, -1, 52429, -1, -1,
    62432, -1, 62434, -1, -1, 72437, -1, 72439, -1, -1,
    12442, -1, 12444, -1, -1, 22447, -1, 22449, -1, -1,
    32452, -1, 32454, -1, -1, 42457, -1, 42459, -1, -1,
    52462, -1, 52464, -1, -1, 62467, -1, 62469, -1, -1,
    72472, -1, 72474, -1, -1, 12477, -1, 12479, -1, -1,
    22482, -1, 22484, -1, -1, 32487, -1, 32489, -1, -1,
    42492, -1, 42494, -1, -1, 52497, -1, 52499, -1, -1,
    62502, -1, 62504, -1, -1, 72507, -1, 72509, -1, -1,
    12512, -1, 12514, -1, -1, 22517, -1, 22519, -1, -1,
    32522, -1, 32524, -1, -1, 42527, -1, 42529, -1, -1,
    52532, -1, 52534, -1, -1, 62537, -1, 62539, -1, -1,
    72542, -1, 72544, -1, -1, 12547, -1, 12549, -1, -1,
    22552, -1, 22554, -1, -1, 32557, -1, 32559, -1, -1,
    42562, -1, 42564, -1, -1
};

int albumVoiceNumber(int stillNumber, std::uint32_t random, std::span<const AlbumVoiceGroup> groups,
                     const std::array<int, kLastAlbumVoiceTableStill + 1>& table)
{
    for (const AlbumVoiceGroup& group : groups) {
        if (group.stillNumber != stillNumber) continue;
        // Clamped to 1-5, so the remainder never divides by zero and the index stays within the
        // five slots. With count 2 and random 7, 7 % 2 = 1 picks the second slot.
        const int count = group.count < 1 ? 1 : group.count > 5 ? 5 : group.count;
        int voice = group.voices[random % static_cast<std::uint32_t>(count)];
        if (voice == kInvalidAlbumVoiceNumber) {
            engine::log("Error Rand INVALID_ALBUM_VOICE_NUM");
            voice = group.voices[0];
        }
        if (voice != kInvalidAlbumVoiceNumber) return voice;
        break;   // a group without any voice: as a still without a row
    }
    // Both ends are checked before the cast below, which would turn a negative still into a huge
    // index.
    if (stillNumber < 0 || stillNumber > kLastAlbumVoiceTableStill) return kInvalidAlbumVoiceNumber;
    return table[static_cast<std::size_t>(stillNumber)];
}
