// ControlSwitch: an on/off switch. Over its track (the mask picture) it shows the on or the off
// picture, the thumb at the right end when on and at the left when off, and the label of the
// state in the free part (on: the left, off: the right). A tap toggles it; a drag carries the
// thumb, and where it is let go decides. The state-change callback runs only for a change made
// by touch. It claims touches on itself while enabled and visible, at a settable priority
// (default −128, like a menu, swallowing), registered while it is on screen.
#pragma once

#include "engine/input/TouchHandler.hpp"
#include "engine/scene/Node.hpp"

#include <functional>

namespace engine {

class Sprite;

class ControlSwitch : public Node, public TouchHandler {
public:
    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kThumbSeconds = 0.1f;
    // A drag shorter than this (points) is a tap.
    static constexpr float kTapSlop = 5;
    using Callback = std::function<void(ControlSwitch* sender)>;

    // The labels may be null. The switch takes the mask picture's size.
    static RefPtr<ControlSwitch> create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel,
                                        Node* offLabel);
    bool init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel);
    ~ControlSwitch() override;

    void setOn(bool on, bool animated = false);
    bool isOn() const { return m_on; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setValueChangedCallback(Callback callback) { m_callback = std::move(callback); }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    bool supportsColorOpacity() const override { return true; }

    Sprite* getThumb() const { return m_thumb.get(); }

protected:
    ControlSwitch() = default;

private:
    float thumbX(bool on) const;
    void showState(bool on);
    // The thumb at x (node space), with the pictures and labels of the side it is on.
    void showThumbAt(float x);

    RefPtr<Sprite> m_mask, m_onPicture, m_offPicture, m_thumb;
    RefPtr<Node> m_onLabel, m_offLabel;
    Callback m_callback;
    bool m_on = false;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_dragged = false;
    float m_touchStartX = 0;
    int m_touchPriority = kDefaultTouchPriority;
};

} // namespace engine
