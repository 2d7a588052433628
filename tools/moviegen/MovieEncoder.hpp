// MovieEncoder: writes a ".mg" movie — Matroska holding VP8 video (MPEG-4 part 2 when this
// FFmpeg lacks libvpx) and Vorbis sound — from frames and samples the caller makes. Used by the
// moviegen tool for the demo content and by tests that need a real movie file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moviegen {

struct MovieSpec {
    int width = 320;
    int height = 180;
    int fps = 30;
    int frames = 30;
    // Fills one frame: RGBA rows, top row first, width × height × 4 bytes (already sized).
    std::function<void(int frame, std::vector<std::uint8_t>& rgba)> drawFrame;
    // Mono samples in -1..1 at soundRate; empty: a movie without sound.
    std::vector<float> sound;
    int soundRate = 44100;
};

// False with the reason in `error` when the file cannot be written or no encoder is available.
bool encodeMovie(const std::string& path, const MovieSpec& spec, std::string& error);

} // namespace moviegen
