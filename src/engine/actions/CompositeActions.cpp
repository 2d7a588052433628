/*
 * Runs child actions on the parent's target. Sequence and Spawn turn their own progress back into
 * seconds and work out each child's progress from that, so their interval children are driven by
 * update() and not by step(). A child that reaches its end goes through finishStep() and is then
 * stopped. A child's call may stop the parent, which clears m_target, so both loops test it before
 * they go on to another child. RepeatForever instead steps its inner action with the frame time
 * and restarts it.
 */
#include "engine/actions/CompositeActions.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>

namespace engine {
namespace {
// The logged index is the position in the caller's list, not in the kept one.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions, const char* what)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) kept.emplace_back(actions[i]);
        else log("[Error] -- %s: step %zu is null, left out", what, i);
    }
    return kept;
}

// Brings a step to its end: an interval to t = 1, an instant to its one step.
void finishStep(FiniteTimeAction& action)
{
    // Sets progress directly, so the interval's own elapsed time plays no part.
    if (auto* interval = dynamic_cast<ActionInterval*>(&action)) interval->update(1);
    else action.step(0);
}
} // namespace

RefPtr<Sequence> Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions)
{
    auto sequence = RefPtr<Sequence>::adopt(new Sequence());
    sequence->m_actions = keepNonNull(actions, "sequence");
    float total = 0;
    for (auto& action : sequence->m_actions) {
        // Durations of 1, 0 and 2 s give starts of 0, 1 and 1 and a total of 3.
        sequence->m_starts.push_back(total);
        total += action->getDuration();
    }
    sequence->initWithDuration(total);
    return sequence;
}

RefPtr<Sequence> Sequence::createWithArray(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    std::vector<FiniteTimeAction*> raw;
    raw.reserve(actions.size());
    for (auto& action : actions) raw.push_back(action.get());
    return createWithArray(raw);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No child is started here: update() starts each one when its turn comes, so it begins from
    // the state the earlier ones left.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float t)
{
    const float now = t * m_duration;
    // `this` may be stopped by a call inside a step (m_target becomes null): stop walking then.
    while (m_target && m_current < m_actions.size()) {
        // Held so that the child outlives its own call, whatever that call releases.
        RefPtr<FiniteTimeAction> action = m_actions[m_current];
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->startWithTarget(m_target);
        }
        const float start = m_starts[m_current];
        const float duration = action->getDuration();
        // With children of 1 s and 2 s, t = 0.5 means now = 1.5: the first is finished, the second
        // gets (1.5 - 1) / 2 = 0.25. At t = 1 every remaining child is finished regardless of
        // rounding.
        const bool reachesEnd = t >= 1 || now + kTimeEpsilon >= start + duration;
        if (!reachesEnd) {
            // A zero-length child is finished as soon as its start is reached, so the duration
            // divided by here is above zero.
            if (auto* interval = dynamic_cast<ActionInterval*>(action.get()))
                interval->update(std::clamp((now - start) / duration, 0.0f, 1.0f));
            return;
        }
        finishStep(*action);
        // Sequence::stop() has already stopped this child, as m_current still pointed to it.
        if (!m_target) return;
        action->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

void Sequence::stop()
{
    // Only the current child can be running: earlier ones were stopped in update() and later ones
    // have not started.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

RefPtr<Spawn> Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions)
{
    auto spawn = RefPtr<Spawn>::adopt(new Spawn());
    spawn->m_actions = keepNonNull(actions, "spawn");
    float longest = 0;
    for (auto& action : spawn->m_actions) longest = std::max(longest, action->getDuration());
    spawn->initWithDuration(longest);
    return spawn;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Cleared on each start, because stop() leaves every flag set and a repeated spawn would
    // otherwise skip all its children.
    m_finished.assign(m_actions.size(), false);
    for (auto& action : m_actions) action->startWithTarget(target);
}

void Spawn::update(float t)
{
    const float now = t * m_duration;
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        RefPtr<FiniteTimeAction> action = m_actions[i];
        const float duration = action->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= duration) {
            // Marked first, so if the child's call stops the spawn, Spawn::stop() passes over this
            // child and the stop() below is its only one.
            m_finished[i] = true;
            finishStep(*action);
            action->stop();
        } else if (auto* interval = dynamic_cast<ActionInterval*>(action.get())) {
            // With children of 1 s and 2 s, t = 0.25 means 0.5 s, so they get 0.5 and 0.25.
            interval->update(now / duration);
        }
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i]) m_actions[i]->stop();
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("[Error] -- repeat forever: inner action is null, no action created");
        return nullptr;
    }
    auto repeat = RefPtr<RepeatForever>::adopt(new RepeatForever());
    repeat->m_inner = action;
    return repeat;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float deltaSeconds)
{
    RefPtr<ActionInterval> inner = m_inner;
    inner->step(deltaSeconds);
    // Without a target the repeat was stopped from inside the step and must not restart.
    if (!m_target || !inner->isDone()) return;
    // One restart per frame at most: a zero-length round must not spin.
    float overflow = std::max(0.0f, inner->getElapsed() - inner->getDuration());
    // The overflow is taken before this restart because starting zeroes the elapsed time. A 1 s
    // round that ended at 1.25 s begins the next at 0.25 s.
    inner->stop();
    inner->startWithTarget(m_target);
    // A leftover longer than a round, say 2.5 s for a 1 s round, stays in the elapsed time and is
    // worked off one round per frame.
    if (overflow > 0) inner->step(overflow);
}

void RepeatForever::stop()
{
    // The inner action may have been stopped already; its target tells.
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

} // namespace engine
