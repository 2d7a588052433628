/*
 * Clock for timed and instant actions: each interval step adds the frame time to an elapsed count,
 * which startWithTarget zeroes, and passes the resulting progress to update().
 */
#include "engine/actions/Action.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float durationSeconds)
{
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(durationSeconds >= 0) || !std::isfinite(durationSeconds)) {
        log("[Error] -- action duration: %g, zero taken", static_cast<double>(durationSeconds));
        durationSeconds = 0;
    }
    m_duration = durationSeconds;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::isDone() const { return m_elapsed + kTimeEpsilon >= m_duration; }

void ActionInterval::step(float deltaSeconds)
{
    m_elapsed += deltaSeconds;
    // isDone() comes first so that a zero duration is not divided by and the last update gets
    // exactly 1.
    float t = isDone() ? 1.0f : std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float deltaSeconds)
{
    (void)deltaSeconds;
    m_done = true;
    update(1);
}

} // namespace engine
