// KeyDispatcher: the hardware back and menu keys, and the arrow, Enter and Escape keys of a keyboard.
// Key-enabled layers (and nodes that register by hand) are registered on entry and leave on exit,
// so only the running scene hears a key. Back and menu reach every registered handler, in order
// of registration. Arrows and Enter move a keyboard focus: they go to the newest registration
// first and stop at the first handler that takes them, so a dialog opened over a screen gets them
// before the screen does. Escape is a desk's way back: a screen takes it to press the back button
// it shows; the host sends the back key when nothing took it. Keys pressed during a scene
// transition are dropped.
#pragma once

#include "engine/input/HandlerRegistry.hpp"

namespace engine {

enum class Key { Back, Menu, Up, Down, Left, Right, Enter, Escape };

class KeyHandler {
public:
    virtual ~KeyHandler();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Up, Down, Left, Right, Enter or Escape; true when this handler took the key.
    virtual bool keyNavigationClicked(Key key)
    {
        (void)key;
        return false;
    }
};

class KeyDispatcher {
public:
    static KeyDispatcher& shared();

    void addHandler(KeyHandler* handler);   // borrowed until removed or destroyed
    void removeHandler(KeyHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const KeyHandler* handler) const;

    // Host input. Returns whether any handler heard the key (back, menu) or took it (the others).
    bool dispatch(Key key);

private:
    HandlerRegistry<KeyHandler> m_handlers;
};

} // namespace engine
