// HoverDispatcher: where a pointer rests while no button is down (a desktop mouse; a phone has no
// such thing and never reports one). The host reports each move in screen pixels; handlers hear
// the point in design space, the newest registration first, until one takes it, so a dialog over
// a screen hears it before the screen. Reports during a scene transition are dropped.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/input/HandlerRegistry.hpp"

namespace engine {

class HoverHandler {
public:
    virtual ~HoverHandler();
    // True when this handler took the point.
    virtual bool pointerHovered(const Vec2& designPoint) = 0;
};

class HoverDispatcher {
public:
    static HoverDispatcher& shared();

    void addHandler(HoverHandler* handler);   // borrowed until removed or destroyed
    void removeHandler(HoverHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const HoverHandler* handler) const;

    // Host input: screen pixels, origin top left. Returns whether a handler took it.
    bool handleHover(const Vec2& screenPixels);
    // The same at a design point (drive files).
    bool handleHoverAtDesign(const Vec2& designPoint);

private:
    HandlerRegistry<HoverHandler> m_handlers;
};

} // namespace engine
