// RightClickDispatcher: a desktop mouse's right button (a phone has none and never reports one).
// The host reports a press in screen pixels; handlers hear the point in design space, the newest
// registration first, until one takes it, so a dialog over a screen hears it before the list
// under it. A press nobody takes is the host's to use otherwise. Presses during a scene
// transition are dropped.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/input/HandlerRegistry.hpp"

namespace engine {

class RightClickHandler {
public:
    virtual ~RightClickHandler();
    // True when this handler took the press.
    virtual bool rightClicked(const Vec2& designPoint) = 0;
};

class RightClickDispatcher {
public:
    static RightClickDispatcher& shared();

    void addHandler(RightClickHandler* handler);   // borrowed until removed or destroyed
    void removeHandler(RightClickHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const RightClickHandler* handler) const;

    // Host input: screen pixels, origin top left. Returns whether a handler took it.
    bool handleRightClick(const Vec2& screenPixels);
    bool handleRightClickAtDesign(const Vec2& designPoint);

private:
    HandlerRegistry<RightClickHandler> m_handlers;
};

} // namespace engine
