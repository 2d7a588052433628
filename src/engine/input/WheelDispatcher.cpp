/*
 * Offers each wheel turn to the registered handlers in serving order until one uses it. The list
 * is kept sorted by inserting each entry at its place, so a turn needs no sort. Removal flags the
 * entry, which a running walk sees through its copy, and purge erases it once no dispatch runs.
 */
#include "engine/input/WheelDispatcher.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

#include <algorithm>

namespace engine {

WheelHandler::~WheelHandler() { WheelDispatcher::shared().removeHandler(this); }

WheelDispatcher& WheelDispatcher::shared()
{
    // Never deleted, so ~WheelHandler can still call removeHandler during exit.
    static WheelDispatcher* instance = new WheelDispatcher();
    return *instance;
}

void WheelDispatcher::addHandler(WheelHandler* handler, int priority)
{
    // A second registration is ignored, its priority too; to change the priority, remove the
    // handler and add it again.
    if (!handler || isRegistered(handler)) return;
    auto entry = std::make_shared<Entry>(Entry{handler, priority, m_nextOrder++});
    // Served before every entry of a higher number, and before earlier ones of the same number.
    auto at = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const auto& e) { return e->priority >= priority; });
    // Inserting is safe during a dispatch: it walks a copy.
    m_entries.insert(at, entry);
}

void WheelDispatcher::removeHandler(WheelHandler* handler)
{
    for (auto& entry : m_entries)
        if (entry->handler == handler) entry->dead = true;
    purge();
}

void WheelDispatcher::removeAllHandlers()
{
    for (auto& entry : m_entries) entry->dead = true;
    purge();
}

bool WheelDispatcher::isRegistered(const WheelHandler* handler) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](auto& e) { return !e->dead && e->handler == handler; });
}

bool WheelDispatcher::handleWheel(const Vec2& screenPixels, float notches)
{
    if (notches == 0 || Director::shared().isTransitionRunning()) return false;
    const Vec2 point = GLView::shared().convertScreenToDesign(screenPixels);
    ++m_dispatchDepth;
    // A handler added during the walk is not in this copy and hears only later turns.
    auto entries = m_entries;
    bool taken = false;
    for (auto& entry : entries) {
        if (entry->dead) continue;
        if (entry->handler->wheelScrolled(point, notches)) {
            taken = true;
            break;
        }
    }
    --m_dispatchDepth;
    // Has to follow the decrement, because purge does nothing while the depth is above zero.
    purge();
    return taken;
}

void WheelDispatcher::purge()
{
    if (m_dispatchDepth != 0) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](auto& e) { return e->dead; }),
                    m_entries.end());
}

} // namespace engine
