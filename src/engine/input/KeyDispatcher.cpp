/*
 * Routes one host key either to every registered handler or to the newest ones first until one
 * takes it, depending on the key.
 */
#include "engine/input/KeyDispatcher.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

KeyHandler::~KeyHandler() { KeyDispatcher::shared().removeHandler(this); }

KeyDispatcher& KeyDispatcher::shared()
{
    // Never deleted, since ~KeyHandler calls back into it, possibly during exit.
    static KeyDispatcher* instance = new KeyDispatcher();
    return *instance;
}

void KeyDispatcher::addHandler(KeyHandler* handler) { m_handlers.add(handler); }

void KeyDispatcher::removeHandler(KeyHandler* handler) { m_handlers.remove(handler); }

void KeyDispatcher::removeAllHandlers() { m_handlers.removeAll(); }

bool KeyDispatcher::isRegistered(const KeyHandler* handler) const { return m_handlers.contains(handler); }

bool KeyDispatcher::dispatch(Key key)
{
    if (Director::shared().isTransitionRunning()) return false;
    switch (key) {
    case Key::Back:
        // True as soon as one live handler exists, even if it keeps the empty default
        // keyBackClicked.
        return m_handlers.toEach([](KeyHandler& handler) { handler.keyBackClicked(); });
    case Key::Menu:
        return m_handlers.toEach([](KeyHandler& handler) { handler.keyMenuClicked(); });
    default:
        return m_handlers.untilTaken([&](KeyHandler& handler) { return handler.keyNavigationClicked(key); });
    }
}

} // namespace engine
