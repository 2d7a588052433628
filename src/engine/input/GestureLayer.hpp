// GestureLayer: a layer that reads taps, long taps and swipes from the touches no claiming
// handler swallowed (buttons, menus, overlays and popups take theirs first). It follows one
// touch at a time, in design points. At touch up a swipe is reported BEFORE the touch end of the
// same touch, and a tap likewise; a touch that is cancelled reports nothing.
// Thresholds (ours): a tap moves less than 10 pt and lasts at most 0.5 s; a long tap is held
// 0.5 s within 10 pt and is reported while still held (no tap follows); a swipe travels at least
// 30 pt along its main axis within 1.0 s. Swipe directions: 0 right, 1 left, 2 down, 3 up.
#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {

class GestureLayer : public Layer {
public:
    static constexpr int kSwipeRight = 0;
    static constexpr int kSwipeLeft = 1;
    static constexpr int kSwipeDown = 2;
    static constexpr int kSwipeUp = 3;

    static constexpr float kTapMaxMovement = 10;    // points from the start
    static constexpr float kTapMaxSeconds = 0.5f;
    static constexpr float kLongTapSeconds = 0.5f;
    static constexpr float kSwipeMinDistance = 30;  // points along the main axis
    static constexpr float kSwipeMaxSeconds = 1.0f;

    static RefPtr<GestureLayer> create();
    // Turns touch on in all-touches mode.
    bool init();

    // Gesture callbacks, points in design space.
    virtual void xtTouchesBegan(const Vec2& point) { (void)point; }
    virtual void xtTouchesMoved(const Vec2& point) { (void)point; }
    virtual void xtTouchesEnded(const Vec2& point) { (void)point; }
    virtual void xtTapGesture(const Vec2& point) { (void)point; }
    // distance: points from start to end; speed: points per second.
    virtual void xtSwipeGesture(int direction, float distance, float speed)
    {
        (void)direction;
        (void)distance;
        (void)speed;
    }
    virtual void xtLongTapGesture(const Vec2& point) { (void)point; }

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;
    void setTouchEnabled(bool enabled) override;
    void onExit() override;

protected:
    GestureLayer() = default;

private:
    Touch* tracked(const std::vector<Touch*>& touches) const;
    void stopTracking();

    int m_trackedId = -1;
    bool m_tracking = false;
    bool m_longTapReported = false;
    bool m_movedTooFar = false;
    Vec2 m_startPoint;
    double m_startSeconds = 0;
};

} // namespace engine
