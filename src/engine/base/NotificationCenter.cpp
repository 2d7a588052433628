/*
 * Calls the observers of a name in the order they were added. Nothing checks for duplicates: an
 * owner that registers twice under one name is called twice per post, and removeObserver() drops
 * both entries.
 */
#include "engine/base/NotificationCenter.hpp"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, std::function<void()> callback)
{
    m_observers.push_back({owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner)
{
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::postNotification(const std::string& name)
{
    // Walk a copy: an observer may add or remove observers while it runs.
    std::vector<Observer> observers = m_observers;
    // An observer added during this walk is not in the copy and first hears the next post.
    for (const Observer& o : observers)
        if (o.name == name) o.callback();
}

} // namespace engine
