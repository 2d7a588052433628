#include "engine/input/HoverDispatcher.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

#include <algorithm>

namespace engine {

HoverHandler::~HoverHandler() { HoverDispatcher::shared().removeHandler(this); }

HoverDispatcher& HoverDispatcher::shared()
{
    static HoverDispatcher* instance = new HoverDispatcher();
    return *instance;
}

void HoverDispatcher::addHandler(HoverHandler* handler)
{
    if (!handler || isRegistered(handler)) return;
    m_entries.push_back(std::make_shared<Entry>(Entry{handler}));
}

void HoverDispatcher::removeHandler(HoverHandler* handler)
{
    for (auto& entry : m_entries)
        if (entry->handler == handler) entry->dead = true;
    if (m_dispatchDepth == 0) sweep();
}

void HoverDispatcher::removeAllHandlers()
{
    for (auto& entry : m_entries) entry->dead = true;
    if (m_dispatchDepth == 0) m_entries.clear();
}

bool HoverDispatcher::isRegistered(const HoverHandler* handler) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](auto& e) { return !e->dead && e->handler == handler; });
}

bool HoverDispatcher::handleHover(const Vec2& screenPixels)
{
    return handleHoverAtDesign(GLView::shared().convertScreenToDesign(screenPixels));
}

bool HoverDispatcher::handleHoverAtDesign(const Vec2& designPoint)
{
    if (Director::shared().isTransitionRunning()) return false;
    ++m_dispatchDepth;
    auto entries = m_entries;   // a handler may register or leave while it hears the point
    bool taken = false;
    for (auto it = entries.rbegin(); it != entries.rend() && !taken; ++it)
        if (!(*it)->dead) taken = (*it)->handler->pointerHovered(designPoint);
    if (--m_dispatchDepth == 0) sweep();
    return taken;
}

void HoverDispatcher::sweep()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](auto& e) { return e->dead; }),
                    m_entries.end());
}

} // namespace engine
