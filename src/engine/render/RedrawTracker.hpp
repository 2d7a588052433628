// RedrawTracker: whether the picture can have changed since the screen was last drawn. Whatever
// changes what a frame would draw notes it: Node's and Sprite's setters (only when the value
// really changes), tree changes, texture and frame and program changes, particles that live,
// drawing into a render texture, the design resolution and the context. Actions and timers need
// nothing of their own: they change the picture through those setters. A node that draws from a
// member of its own calls Node::setNeedsRedraw() when that member changes.
// The director draws only when a change was noted (a still screen costs no GL work at all), and
// the renderer then works out which part of the screen the change touched.
#pragma once

#include <cstdint>

namespace engine {

class RedrawTracker {
public:
    static void noteChange()
    {
        s_changed = true;
        ++s_changes;
    }
    // The framebuffer's contents are gone or were drawn over by someone else: the next frame
    // is drawn in full.
    static void noteScreenLost()
    {
        s_screenLost = true;
        noteChange();
    }
    static bool hasChanges() { return s_changed; }
    static bool isScreenLost() { return s_screenLost; }
    // Changes noted so far (tests watch it move).
    static std::uint64_t changeCount() { return s_changes; }
    // A frame was drawn from the state as it is now.
    static void clearChanges() { s_changed = false; }
    static void clearScreenLost() { s_screenLost = false; }

private:
    static inline bool s_changed = true;
    static inline bool s_screenLost = true;
    static inline std::uint64_t s_changes = 0;
};

} // namespace engine
