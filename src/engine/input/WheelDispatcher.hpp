// WheelDispatcher: the mouse wheel of a desktop host. A turn goes to the handlers in priority
// order (lower number first; at equal priority the later registration first) until one takes it,
// so the list under the pointer scrolls and nothing else hears the turn. A turn nobody takes is
// the host's to use otherwise. Scrolling views register on entry and leave on exit, so only the
// running scene's lists hear the wheel. Turns during a scene transition are dropped.
#pragma once

#include "engine/base/Geometry.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class WheelHandler {
public:
    virtual ~WheelHandler();
    // `point` in design space; `notches` > 0 when the wheel turns away from the user (up).
    // True when the turn was used.
    virtual bool wheelScrolled(const Vec2& point, float notches) = 0;
};

class WheelDispatcher {
public:
    static WheelDispatcher& shared();

    void addHandler(WheelHandler* handler, int priority);   // borrowed until removed or destroyed
    void removeHandler(WheelHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const WheelHandler* handler) const;

    // Host input: the pointer in screen pixels (origin top left). True when a handler took it.
    bool handleWheel(const Vec2& screenPixels, float notches);

private:
    struct Entry {
        WheelHandler* handler;   // borrowed
        int priority;
        std::uint64_t order;
        bool dead = false;
    };
    void purge();

    std::vector<std::shared_ptr<Entry>> m_entries;   // in serving order
    std::uint64_t m_nextOrder = 1;
    int m_dispatchDepth = 0;
};

} // namespace engine
