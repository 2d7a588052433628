#include "engine/input/KeyDispatcher.hpp"

#include "engine/scene/Director.hpp"

#include <algorithm>

namespace engine {

KeyHandler::~KeyHandler() { KeyDispatcher::shared().removeHandler(this); }

KeyDispatcher& KeyDispatcher::shared()
{
    static KeyDispatcher* instance = new KeyDispatcher();
    return *instance;
}

void KeyDispatcher::addHandler(KeyHandler* handler)
{
    if (!handler || isRegistered(handler)) return;
    // Appending is safe during a dispatch: it walks a copy.
    m_entries.push_back(std::make_shared<Entry>(Entry{handler}));
}

void KeyDispatcher::removeHandler(KeyHandler* handler)
{
    for (auto& entry : m_entries)
        if (entry->handler == handler) entry->dead = true;
    if (m_dispatchDepth == 0) sweep();
}

void KeyDispatcher::removeAllHandlers()
{
    for (auto& entry : m_entries) entry->dead = true;
    if (m_dispatchDepth == 0) m_entries.clear();
}

bool KeyDispatcher::isRegistered(const KeyHandler* handler) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](auto& e) { return !e->dead && e->handler == handler; });
}

bool KeyDispatcher::dispatch(Key key)
{
    if (Director::shared().isTransitionRunning()) return false;
    ++m_dispatchDepth;
    auto entries = m_entries;
    bool heard = false;
    if (key == Key::Back || key == Key::Menu) {
        for (auto& entry : entries) {
            if (entry->dead) continue;
            heard = true;
            if (key == Key::Back) entry->handler->keyBackClicked();
            else entry->handler->keyMenuClicked();
        }
    } else {
        for (auto it = entries.rbegin(); it != entries.rend() && !heard; ++it)
            if (!(*it)->dead) heard = (*it)->handler->keyNavigationClicked(key);
    }
    if (--m_dispatchDepth == 0) sweep();
    return heard;
}

void KeyDispatcher::sweep()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](auto& e) { return e->dead; }),
                    m_entries.end());
}

} // namespace engine
