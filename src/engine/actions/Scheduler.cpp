/*
 * Runs callbacks from one tick per frame. Requests become Timer entries that add() puts in
 * m_timers, or in m_pending while update() is running. Removal marks an entry dead, and sweep()
 * frees the dead ones outside the tick's loop, so a callback can cancel itself or others without
 * pulling an entry from under the loop. Paused targets are kept in a set as well as on their
 * entries, so that an entry added later starts paused too.
 */
#include "engine/actions/Scheduler.hpp"

#include <algorithm>

namespace engine {
namespace {
// Frame intervals add up in float; 60 frames of 1/60 s must reach one second.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

Scheduler& Scheduler::shared()
{
    // Never destroyed: nodes held by other singletons unschedule themselves at exit.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::Timer* Scheduler::find(const void* target, const std::string& key, bool isUpdate) const
{
    // Both lists are searched, so an entry added during this tick can already be found, replaced
    // or cancelled.
    for (const auto* list : {&m_timers, &m_pending}) {
        for (const auto& timer : *list) {
            // Per-frame entries have an empty key, so isUpdate is compared as well; otherwise a
            // timer scheduled with an empty key would be mistaken for one.
            if (!timer->dead && timer->target == target && timer->isUpdate == isUpdate && timer->key == key)
                return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Timer> timer)
{
    // The set can only turn pausing on: passing paused = false for a paused target does not resume
    // it.
    if (m_pausedTargets.count(timer->target)) timer->paused = true;
    (m_ticking ? m_pending : m_timers).push_back(std::move(timer));
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback, float intervalSeconds,
                         unsigned repeat, float delaySeconds, bool paused)
{
    // Leaves before the lookup, so an empty callback does not cancel a timer already held under
    // this key.
    if (!callback) return;
    // Marking is enough here: find() skips dead entries, so the key now leads to the new timer,
    // and the old one is freed by the next sweep.
    if (Timer* old = find(target, key, false)) old->dead = true;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, intervalSeconds);
    timer->delay = std::max(0.0f, delaySeconds);
    timer->repeat = repeat;
    timer->paused = paused;
    add(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& key)
{
    if (Timer* timer = find(target, key, false)) timer->dead = true;
    if (!m_ticking) sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const
{
    return find(target, key, false) != nullptr;
}

void Scheduler::scheduleUpdate(const void* target, Callback callback, bool paused)
{
    if (!callback) return;
    if (Timer* old = find(target, {}, true)) old->dead = true;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->isUpdate = true;
    timer->callback = std::move(callback);
    timer->paused = paused;
    add(std::move(timer));
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (Timer* timer = find(target, {}, true)) timer->dead = true;
    if (!m_ticking) sweep();
}

bool Scheduler::isUpdateScheduled(const void* target) const { return find(target, {}, true) != nullptr; }

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto* list : {&m_timers, &m_pending})
        for (auto& timer : *list)
            if (timer->target == target) timer->dead = true;
    if (!m_ticking) sweep();
}

void Scheduler::pauseTarget(const void* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(const void* target) { setTargetPaused(target, false); }

void Scheduler::setTargetPaused(const void* target, bool paused)
{
    if (paused) m_pausedTargets.insert(target);
    else m_pausedTargets.erase(target);
    // Overwrites the flag on the target's existing entries, so resuming also starts those that
    // were scheduled as paused.
    for (auto* list : {&m_timers, &m_pending})
        for (auto& timer : *list)
            if (timer->target == target) timer->paused = paused;
}

bool Scheduler::isTargetPaused(const void* target) const { return m_pausedTargets.count(target) != 0; }

void Scheduler::unscheduleAll()
{
    for (auto* list : {&m_timers, &m_pending})
        for (auto& timer : *list) timer->dead = true;
    m_pausedTargets.clear();
    if (!m_ticking) sweep();
}

void Scheduler::sweep()
{
    auto isDead = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), isDead), m_timers.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), isDead), m_pending.end());
}

void Scheduler::update(float deltaSeconds)
{
    m_ticking = true;
    // m_timers does not grow during the tick (additions go to m_pending), so the entries stay put
    // even when a callback unschedules or schedules others.
    const std::size_t count = m_timers.size();
    for (int pass = 0; pass < 2; ++pass) {
        const bool updates = pass == 0;
        for (std::size_t i = 0; i < count; ++i) {
            Timer& timer = *m_timers[i];
            // Tested when the entry's turn comes, so a callback that cancels or pauses a later
            // entry takes effect within the same frame.
            if (timer.dead || timer.paused || timer.isUpdate != updates) continue;
            if (timer.isUpdate) {
                timer.callback(deltaSeconds);
                continue;
            }
            timer.elapsed += deltaSeconds;
            // The delay replaces the interval for the first firing only. With delay 2 and interval
            // 0.5 the timer is due at 2, then 2.5, then 3 seconds; with delay 0 the first firing
            // waits one interval.
            double due = (!timer.firstFired && timer.delay > 0) ? timer.delay : timer.interval;
            if (timer.elapsed + kTimeEpsilon < due) continue;
            // Read before the subtraction, so the callback gets the time accumulated, which can
            // exceed the interval.
            float reported = static_cast<float>(timer.elapsed);
            // Keep the phase of long intervals, but never owe a second firing to the next frame.
            timer.elapsed = std::max(0.0, timer.elapsed - due);
            // With interval 0.5, an elapsed time of 0.6 fires and keeps 0.1. If a slow frame then
            // brings it to 2.1, the timer fires once and the 1.6 left over is dropped. An interval
            // of 0 also ends here and fires every frame.
            if (timer.elapsed + kTimeEpsilon >= timer.interval) timer.elapsed = 0;
            bool last = false;
            if (!timer.firstFired) {
                timer.firstFired = true;
                // The first firing does not use up a repeat. With repeat = 2 the count stays 2,
                // then goes to 1, then to 0, which makes the third firing the last.
                last = timer.repeat == 0;
            } else if (timer.repeat != kRepeatForever) {
                --timer.repeat;
                last = timer.repeat == 0;
            }
            // Entries are only destroyed by the sweep after the tick, so the callback may
            // unschedule this timer or reschedule its key while it runs.
            if (last) timer.dead = true;
            timer.callback(reported);
        }
    }
    m_ticking = false;
    // Also clears m_pending of entries cancelled in the tick that added them, so they do not join
    // m_timers.
    sweep();
    for (auto& timer : m_pending) m_timers.push_back(std::move(timer));
    m_pending.clear();
}

} // namespace engine
