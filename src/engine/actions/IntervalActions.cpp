/*
 * Moves node properties from a start value to an end value over time. The create() functions set
 * the duration through makeTimed() and store the end value, startWithTarget() reads the start
 * value from the node, and update(t) writes the blend of both for progress t. Since update() works
 * from the stored start and not from the node's present value, startWithTarget() has to run first,
 * and other changes to the same property are overwritten at the next step.
 */
#include "engine/actions/IntervalActions.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
template <typename T>
RefPtr<T> makeTimed(float durationSeconds)
{
    auto action = RefPtr<T>::adopt(new T());
    action->initWithDuration(durationSeconds);
    return action;
}

std::uint8_t lerpOpacity(std::uint8_t from, std::uint8_t to, float t)
{
    // From 255 to 0 at t = 0.25 this gives 191.25, which rounds to 191.
    float value = from + (static_cast<float>(to) - from) * t;
    // Clamp before narrowing: a t beyond 1 can leave the byte range. From 0 to 200 at t = 1.5
    // gives 300, kept as 255 instead of wrapping to 44.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
} // namespace

RefPtr<MoveTo> MoveTo::create(float durationSeconds, const Vec2& position)
{
    auto action = makeTimed<MoveTo>(durationSeconds);
    action->m_end = position;
    return action;
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t)
{
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

RefPtr<MoveBy> MoveBy::create(float durationSeconds, const Vec2& offset)
{
    auto action = makeTimed<MoveBy>(durationSeconds);
    action->m_offset = offset;
    return action;
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    // Computed from the start each time, so rounding does not build up over the frames: start x 10
    // and offset 100 give 60 at t = 0.5, however many steps came before.
    if (m_target) m_target->setPosition(m_start + m_offset * t);
}

RefPtr<ScaleTo> ScaleTo::create(float durationSeconds, float scale) { return create(durationSeconds, scale, scale); }

RefPtr<ScaleTo> ScaleTo::create(float durationSeconds, float scaleX, float scaleY)
{
    auto action = makeTimed<ScaleTo>(durationSeconds);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return action;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

RefPtr<FadeTo> FadeTo::create(float durationSeconds, std::uint8_t opacity)
{
    auto action = makeTimed<FadeTo>(durationSeconds);
    action->m_to = opacity;
    return action;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (m_target) m_target->setOpacity(lerpOpacity(m_from, m_to, t));
}

RefPtr<FadeIn> FadeIn::create(float durationSeconds)
{
    auto action = makeTimed<FadeIn>(durationSeconds);
    action->m_to = 255;
    return action;
}

void FadeIn::startWithTarget(Node* target)
{
    FadeTo::startWithTarget(target);
    // Must follow the base call, which has just put the node's own opacity in m_from.
    m_from = 0;
    m_to = 255;
    // Applied at once, so the node does not show its old opacity until the first update().
    target->setOpacity(0);
}

RefPtr<FadeOut> FadeOut::create(float durationSeconds)
{
    auto action = makeTimed<FadeOut>(durationSeconds);
    action->m_to = 0;
    return action;
}

void FadeOut::startWithTarget(Node* target)
{
    FadeTo::startWithTarget(target);
    m_from = 255;
    m_to = 0;
    target->setOpacity(255);
}

RefPtr<DelayTime> DelayTime::create(float durationSeconds) { return makeTimed<DelayTime>(durationSeconds); }

} // namespace engine
