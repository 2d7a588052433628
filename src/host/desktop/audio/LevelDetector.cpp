/*
 * Sums the energy of incoming frames over fixed windows and decides only when a window fills, so
 * feed() returns None for all frames but a window's last. At 44100 Hz a window is 441 frames, and
 * leaving sound takes at least six of them, 2646 frames.
 */
#include "host/desktop/audio/LevelDetector.hpp"

#include <cmath>

namespace host {

LevelDetector::LevelDetector(int sampleRate)
    : m_windowFrames(static_cast<std::size_t>(std::lround(sampleRate * kWindowSeconds)))
{
    if (m_windowFrames == 0) m_windowFrames = 1;
}

void LevelDetector::reset()
{
    m_framesInWindow = 0;
    m_energy = 0;
    m_quietWindows = 0;
    m_inSound = false;
}

LevelDetector::Change LevelDetector::feed(std::int16_t left, std::int16_t right)
{
    // Averages both sides to full scale 1: left and right at 16384 give 0.5, while opposite
    // signals cancel to silence.
    double mono = (static_cast<double>(left) + right) / (2.0 * 32768.0);
    m_energy += mono * mono;
    if (++m_framesInWindow < m_windowFrames) return Change::None;

    auto rms = static_cast<float>(std::sqrt(m_energy / static_cast<double>(m_framesInWindow)));
    m_framesInWindow = 0;
    m_energy = 0;
    if (!m_inSound) {
        if (rms >= kOnLevel) {
            m_inSound = true;
            m_quietWindows = 0;
            return Change::IntoSound;
        }
        return Change::None;
    }
    if (rms < kOffLevel) {
        if (++m_quietWindows >= kHoldWindows) {
            m_inSound = false;
            m_quietWindows = 0;
            return Change::OutOfSound;
        }
    } else {
        // A single window at or above kOffLevel restarts the count, even one too weak to have
        // entered sound.
        m_quietWindows = 0;
    }
    return Change::None;
}

} // namespace host
