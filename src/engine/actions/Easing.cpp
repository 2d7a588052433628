/*
 * Bends the progress of an inner action. The base class starts and stops the inner action along
 * with itself and feeds it ease(t), while each subclass supplies the curve. The wrapper keeps the
 * time, so the inner action's own elapsed count does not advance.
 */
#include "engine/actions/Easing.hpp"

#include "engine/base/Log.hpp"

#include <cmath>
#include <numbers>

namespace engine {

// Can be defined outside the header because the create() functions that use it are in this file.
template <typename T>
RefPtr<T> ActionEase::make(ActionInterval* action)
{
    return adoptIfInit(new T(), &T::initWithAction, action);
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("[Error] -- easing: inner action is null, no action created");
        return false;
    }
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// At the end the curve is bypassed, so its rounding cannot leave the inner action short of 1.
void ActionEase::update(float t) { m_inner->update(t >= 1 ? 1.0f : ease(t)); }

void ActionEase::stop()
{
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

RefPtr<EaseExponentialOut> EaseExponentialOut::create(ActionInterval* action) { return make<EaseExponentialOut>(action); }
// Without the special case t = 1 would give 1 - 2^-10, about 0.999.
float EaseExponentialOut::ease(float t) const { return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

RefPtr<EaseBackOut> EaseBackOut::create(ActionInterval* action) { return make<EaseBackOut>(action); }
float EaseBackOut::ease(float t) const
{
    constexpr float overshoot = 1.70158f;
    float u = t - 1;
    // Gives 0 at t = 0, about 1.088 at t = 0.5 and 1 at t = 1.
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

RefPtr<EaseBounceOut> EaseBounceOut::create(ActionInterval* action) { return make<EaseBounceOut>(action); }
float EaseBounceOut::ease(float t) const
{
    // Four parabolic arcs, each lower than the last, meeting 1 at their joints.
    constexpr float k = 7.5625f;
    // The first arc ends at 1, as 2.75 squared is 7.5625; the second dips to 0.75 at t = 1.5 /
    // 2.75.
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return k * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return k * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

RefPtr<EaseElasticOut> EaseElasticOut::create(ActionInterval* action, float period)
{
    auto ease = make<EaseElasticOut>(action);
    // ease() divides by the period, so zero, negative and NaN values fall back to 0.3.
    if (ease) ease->m_period = period > 0 ? period : 0.3f;
    return ease;
}
float EaseElasticOut::ease(float t) const
{
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A quarter-swing shift makes the sine -1 at t = 0, so the curve leaves from 0 without a jump.
    const float shift = m_period / 4;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / m_period) + 1;
}

RefPtr<EaseInOut> EaseInOut::create(ActionInterval* action, float rate)
{
    auto ease = make<EaseInOut>(action);
    // A rate of 0 would hold the whole curve at 0.5.
    if (ease) ease->m_rate = rate > 0 ? rate : 1.0f;
    return ease;
}
float EaseInOut::ease(float t) const
{
    float u = t * 2;
    // With rate 2, t = 0.25 gives 0.125 and its mirror t = 0.75 gives 0.875.
    if (u < 1) return 0.5f * std::pow(u, m_rate);
    return 1.0f - 0.5f * std::pow(2 - u, m_rate);
}

RefPtr<EaseSineOut> EaseSineOut::create(ActionInterval* action) { return make<EaseSineOut>(action); }
// First quarter of a sine wave: fast at the start, flat at the end, about 0.707 at t = 0.5.
float EaseSineOut::ease(float t) const { return std::sin(t * std::numbers::pi_v<float> / 2); }

} // namespace engine
