// LevelDetector: tells when a voice goes from silence into sound and back, for lip movement.
// Energy is measured over short windows of the channel's own signal (before its volume, so a
// voice played at volume 0 still moves the mouth). Hysteresis: a window at or above
// kOnLevel enters sound; leaving needs kHoldWindows windows in a row below kOffLevel, so the
// dips inside a syllable do not flap, while a real pause between syllables does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

class LevelDetector {
public:
    static constexpr double kWindowSeconds = 0.010;
    static constexpr float kOnLevel = 0.05f;    // RMS, full scale = 1
    static constexpr float kOffLevel = 0.02f;
    static constexpr int kHoldWindows = 6;      // 60 ms of quiet ends a syllable

    enum class Change { None, IntoSound, OutOfSound };

    explicit LevelDetector(int sampleRate);

    // Feeds one stereo frame; returns the change it completes, if any.
    Change feed(std::int16_t left, std::int16_t right);
    bool isInSound() const { return m_inSound; }
    void reset();

private:
    std::size_t m_windowFrames;
    std::size_t m_framesInWindow = 0;
    double m_energy = 0;
    int m_quietWindows = 0;
    bool m_inSound = false;
};

} // namespace host
