/*
 * Turns the life of one tracked finger into gesture callbacks. Touch down records the start point
 * and time and arms a one-shot long-tap timer; moves can rule out a tap or long tap; touch up
 * judges the whole travel and time. Release, cancel, disabling touch and onExit() all go through
 * stopTracking(), which disarms the timer.
 */
#include "engine/input/GestureLayer.hpp"

#include "engine/input/Touch.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
const char* const kLongTapTimer = "GestureLayer.longTap";
} // namespace

RefPtr<GestureLayer> GestureLayer::create()
{
    return adoptIfInit(new GestureLayer(), &GestureLayer::init);
}

bool GestureLayer::init()
{
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    return true;
}

Touch* GestureLayer::tracked(const std::vector<Touch*>& touches) const
{
    if (!m_tracking) return nullptr;
    for (Touch* touch : touches)
        if (touch->getId() == m_trackedId) return touch;
    return nullptr;
}

void GestureLayer::stopTracking()
{
    m_tracking = false;
    unschedule(kLongTapTimer);
}

void GestureLayer::touchesBegan(const std::vector<Touch*>& touches)
{
    if (m_tracking || touches.empty()) return;   // one finger at a time
    Touch* touch = touches.front();
    m_tracking = true;
    m_trackedId = touch->getId();
    m_longTapReported = false;
    m_movedTooFar = false;
    m_startPoint = touch->getLocation();
    m_startSeconds = Director::shared().getTotalSeconds();
    scheduleOnce(kLongTapTimer, [this](float) {
        if (!m_tracking || m_movedTooFar) return;
        m_longTapReported = true;
        xtLongTapGesture(m_startPoint);
    }, kLongTapSeconds);
    xtTouchesBegan(m_startPoint);
}

void GestureLayer::touchesMoved(const std::vector<Touch*>& touches)
{
    Touch* touch = tracked(touches);
    if (!touch) return;
    // The flag stays set: a finger that strays 12 points and comes back yields neither tap nor
    // long tap.
    if (touch->getLocation().distance(m_startPoint) >= kTapMaxMovement) m_movedTooFar = true;
    xtTouchesMoved(touch->getLocation());
}

void GestureLayer::touchesEnded(const std::vector<Touch*>& touches)
{
    Touch* touch = tracked(touches);
    if (!touch) return;
    // Tracking ends before the callbacks below run, so they find the layer idle and the timer
    // disarmed.
    stopTracking();
    const Vec2 end = touch->getLocation();
    const Vec2 travel = end - m_startPoint;
    const double seconds = Director::shared().getTotalSeconds() - m_startSeconds;
    // The larger axis picks the direction, ties going horizontal: a quick travel of (30, -20) is a
    // right swipe with a distance of about 36.
    const bool horizontal = std::fabs(travel.x) >= std::fabs(travel.y);
    const float along = horizontal ? std::fabs(travel.x) : std::fabs(travel.y);
    if (along >= kSwipeMinDistance && seconds <= kSwipeMaxSeconds + 1e-6) {
        int direction = horizontal ? (travel.x > 0 ? kSwipeRight : kSwipeLeft) : (travel.y > 0 ? kSwipeUp : kSwipeDown);
        const float distance = travel.length();
        // Up and down in the same frame still took one frame.
        const double interval = Director::shared().getAnimationInterval();
        // With an interval of 1/60 s, 60 points in zero seconds give 3600 points per second
        // instead of a division by zero.
        const float speed = static_cast<float>(distance / std::max(seconds, interval));
        xtSwipeGesture(direction, distance, speed);
    } else if (!m_longTapReported && !m_movedTooFar && travel.length() < kTapMaxMovement &&
               seconds <= kTapMaxSeconds + 1e-6) {
        xtTapGesture(end);
    }
    xtTouchesEnded(end);
}

// No xtTouchesEnded follows a cancel, so a subclass must not count on it to undo what
// xtTouchesBegan started.
void GestureLayer::touchesCancelled(const std::vector<Touch*>& touches)
{
    if (tracked(touches)) stopTracking();
}

void GestureLayer::setTouchEnabled(bool enabled)
{
    if (!enabled) stopTracking();
    Layer::setTouchEnabled(enabled);
}

void GestureLayer::onExit()
{
    stopTracking();
    Layer::onExit();
}

} // namespace engine
