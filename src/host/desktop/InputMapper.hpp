// InputMapper: turns the window's events into what a phone player does, so the game sees
// nothing new. Mouse and touch are one touch at a time; Esc is the hardware back key, F1 or M
// the menu key; the arrows move the keyboard focus of a screen that has one, and the mouse moving
// with no button down is reported as a hover. A desk player's other keys become touches and
// swipes the story already knows:
//   Enter, Space      the focused button, else a tap at the centre of the screen (down this
//                     frame, up the next)
//   Ctrl pressed      a swipe to the right (the story's read skip); the held state is kept
//   wheel             scrolls the list under the pointer; elsewhere wheel up is a swipe upwards
//                     (the story's backlog)
//   right button      a long press on the list item under the pointer; elsewhere Esc
// Swipes are played over kSwipeFrames frames from the centre, as a finger would move.
#pragma once

#include "engine/base/Geometry.hpp"

#include <deque>

union SDL_Event;

namespace host {

class DesktopHost;

class InputMapper {
public:
    static constexpr int kSwipeFrames = 6;
    // Swipe length as a share of the visible height (up) or width (right).
    static constexpr float kSwipeShare = 0.4f;

    explicit InputMapper(DesktopHost& host) : m_host(host) {}

    void handle(const SDL_Event& event);
    // One frame of queued key gestures; call once per frame.
    void step();
    bool isQuitRequested() const { return m_quit; }

    // Queues a tap at the centre, or a swipe (direction as the gesture layer counts: 0 right,
    // 1 left, 2 down, 3 up), for the coming frames.
    void queueCentreTap();
    void queueSwipe(int direction);

private:
    enum class Phase { Began, Moved, Ended };
    struct Step {
        Phase phase;
        engine::Vec2 design;
    };
    engine::Vec2 windowToScreenPixels(float x, float y) const;
    void handleKey(const SDL_Event& event, bool down);
    void handleWheel(const SDL_Event& event);

    DesktopHost& m_host;
    std::deque<Step> m_steps;   // one per frame
    bool m_mouseDown = false;
    long long m_finger = -1;    // the touch screen finger being followed
    bool m_quit = false;
};

} // namespace host
