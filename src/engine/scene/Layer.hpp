// Layer: a full-screen node that can take touches and the hardware keys. It ignores its anchor
// (the position is its bottom-left corner), has anchor (0.5, 0.5) and the visible size.
// Touch and key handlers of an enabled layer are registered on entry and dropped on exit, so a
// covered scene's layers hear nothing. Turning touch off and on again drops the touch in progress.
// Touch modes: OneByOne claims single touches (touchBegan returns true to claim; a claimed touch
// is swallowed unless setSwallowsTouches(false)); AllAtOnce sees, after every claiming handler,
// the touches that none of them swallowed.
#pragma once

#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/TouchHandler.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

class Layer : public Node, public TouchHandler, public TouchesHandler, public KeyHandler {
public:
    static RefPtr<Layer> create();
    bool init();
    ~Layer() override;

    enum class TouchMode { OneByOne, AllAtOnce };

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    // Lower numbers are served first; at equal priority the later registration goes first.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    // Hardware back and menu keys (keyBackClicked / keyMenuClicked).
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    // Single-touch callbacks (OneByOne). Declines by default.
    bool touchBegan(Touch* touch) override { (void)touch; return false; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    // Registers this layer's handler with the dispatcher in the current mode; subclasses may
    // register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();
    void reregisterIfActive();

    bool m_touchEnabled = false;
    bool m_touchRegistered = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    bool m_keypadRegistered = false;
};

} // namespace engine
