/*
 * Keeps the running actions with their targets and steps them in update(). While a tick walks
 * m_entries, removed actions are only marked dead and new ones wait in m_pending; once the walk is
 * over, sweep() erases the dead and the pending ones move across. Calls made from inside a step
 * can therefore add or remove actions without shifting the entries being walked. Targets are raw
 * pointers, so a node's actions have to be removed before the node goes away.
 */
#include "engine/actions/ActionManager.hpp"

#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>

namespace engine {

ActionManager& ActionManager::shared()
{
    // Never destroyed: nodes held by other singletons remove their actions at exit.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

template <typename F>
void ActionManager::forEachLive(F&& f) const
{
    for (const auto* list : {&m_entries, &m_pending})
        for (const auto& entry : *list)
            if (!entry->dead) f(*entry);
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("[Error] -- run action: %s is null, nothing run", action ? "target" : "action");
        return;
    }
    // Looks through both lists but skips dead entries, so an action removed earlier in this tick
    // can be run again.
    bool running = false;
    forEachLive([&](const Entry& e) { running |= e.action.get() == action; });
    if (running) {
        log("[Error] -- run action: the action already runs, second run ignored");
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->action = action;
    entry->target = target;
    // A paused target passes its state on to actions added later, even when the caller passes
    // false.
    entry->paused = paused || m_pausedTargets.count(target) != 0;
    (m_ticking ? m_pending : m_entries).push_back(std::move(entry));
    // Listed before it starts, so a lookup made from inside startWithTarget already finds it.
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& entry)
{
    if (entry.dead) return;
    // Set before stop(), so that a nested kill() of this entry returns above instead of stopping
    // the action twice.
    entry.dead = true;
    // Stop only if it still belongs to this run (a finished action was stopped already).
    if (entry.action->getTarget()) entry.action->stop();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    for (auto* list : {&m_entries, &m_pending})
        for (auto& entry : *list)
            if (entry->action.get() == action) kill(*entry);
    // During a tick the sweep is left to update(), whose index into m_entries would slip if
    // entries were erased here.
    if (!m_ticking) sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    for (auto* list : {&m_entries, &m_pending}) {
        for (auto& entry : *list) {
            if (!entry->dead && entry->target == target && entry->action->getTag() == tag) {
                kill(*entry);
                // The sweep invalidates the loop's iterators, so the return has to follow at once.
                // Only the first match is removed.
                if (!m_ticking) sweep();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    for (auto* list : {&m_entries, &m_pending})
        for (auto& entry : *list)
            if (entry->target == target) kill(*entry);
    if (!m_ticking) sweep();
}

void ActionManager::removeAllActions()
{
    for (auto* list : {&m_entries, &m_pending})
        for (auto& entry : *list) kill(*entry);
    // Forgets the pause marks as well, so actions added later start unpaused unless the caller
    // asks otherwise.
    m_pausedTargets.clear();
    if (!m_ticking) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Action* found = nullptr;
    forEachLive([&](const Entry& e) {
        if (!found && e.target == target && e.action->getTag() == tag) found = e.action.get();
    });
    return found;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    std::size_t count = 0;
    // The comparison adds 1 or 0; paused entries count too.
    forEachLive([&](const Entry& e) { count += e.target == target; });
    return count;
}

void ActionManager::pauseTarget(const Node* target) { setTargetPaused(target, true); }

void ActionManager::resumeTarget(const Node* target) { setTargetPaused(target, false); }

void ActionManager::setTargetPaused(const Node* target, bool paused)
{
    // Remembered even for a target without actions, because addAction reads this set. The mark
    // stays until resumeTarget or removeAllActions.
    if (paused) m_pausedTargets.insert(target);
    else m_pausedTargets.erase(target);
    for (auto* list : {&m_entries, &m_pending})
        for (auto& entry : *list)
            if (entry->target == target) entry->paused = paused;
}

void ActionManager::sweep()
{
    auto isDead = [](const std::unique_ptr<Entry>& e) { return e->dead; };
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), isDead), m_entries.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), isDead), m_pending.end());
}

void ActionManager::update(float deltaSeconds)
{
    m_ticking = true;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference holds through the step: the entry sits behind a unique_ptr and nothing is
        // erased while m_ticking is set.
        Entry& entry = *m_entries[i];
        if (entry.dead || entry.paused) continue;
        // A call inside the action may remove the target from its parent (its last owner) or
        // stop this very action: keep both alive until the step returns.
        RefPtr<Action> action = entry.action;
        RefPtr<Node> target(entry.target);
        action->step(deltaSeconds);
        // An action removed during its own step is dead by now and was stopped by kill(), so it is
        // not stopped again.
        if (!entry.dead && action->isDone()) {
            entry.dead = true;
            action->stop();
        }
    }
    m_ticking = false;
    // Runs before the pending entries move over, so one that was added and removed within the same
    // tick is dropped without ever being stepped.
    sweep();
    for (auto& entry : m_pending) m_entries.push_back(std::move(entry));
    m_pending.clear();
}

} // namespace engine
