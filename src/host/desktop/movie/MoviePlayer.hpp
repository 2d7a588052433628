// MoviePlayer: plays one ".mg" movie (any container and codecs FFmpeg's libraries read; the demo
// content uses Matroska with VP8 video and Vorbis sound) on the frame clock. advance() moves
// the movie by one frame's time: it decodes the video frames that became due, keeps the latest
// as RGBA pixels for drawing, and queues the sound on the mixer's stream. The frame clock keeps
// every run repeatable; the sound runs alongside it on the device's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Mixer;

class MoviePlayer {
public:
    explicit MoviePlayer(Mixer& mixer);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens the movie file; false with one log line when it cannot be read or decoded.
    bool open(const std::string& fullPath, const std::string& name);
    void close();
    bool isOpen() const { return m_state != nullptr; }

    // Moves the movie on by `seconds`; returns false once it has ended (or failed mid-way).
    bool advance(double seconds);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // RGBA rows, top row first; empty until the first frame is decoded.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Changes whenever pixels() holds a new frame.
    std::uint64_t frameSerial() const { return m_frameSerial; }
    double elapsedSeconds() const { return m_elapsed; }
    int framesShown() const { return m_framesShown; }

private:
    struct State;
    bool decodeUntil(double seconds);

    Mixer& m_mixer;
    std::unique_ptr<State> m_state;
    std::string m_name;
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_frameSerial = 0;
    double m_elapsed = 0;
    int m_framesShown = 0;
};

} // namespace host
