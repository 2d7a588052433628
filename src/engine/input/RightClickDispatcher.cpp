#include "engine/input/RightClickDispatcher.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

#include <algorithm>

namespace engine {

RightClickHandler::~RightClickHandler() { RightClickDispatcher::shared().removeHandler(this); }

RightClickDispatcher& RightClickDispatcher::shared()
{
    static RightClickDispatcher* instance = new RightClickDispatcher();
    return *instance;
}

void RightClickDispatcher::addHandler(RightClickHandler* handler)
{
    if (!handler || isRegistered(handler)) return;
    m_entries.push_back(std::make_shared<Entry>(Entry{handler}));
}

void RightClickDispatcher::removeHandler(RightClickHandler* handler)
{
    for (auto& entry : m_entries)
        if (entry->handler == handler) entry->dead = true;
    if (m_dispatchDepth == 0) sweep();
}

void RightClickDispatcher::removeAllHandlers()
{
    for (auto& entry : m_entries) entry->dead = true;
    if (m_dispatchDepth == 0) m_entries.clear();
}

bool RightClickDispatcher::isRegistered(const RightClickHandler* handler) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](auto& e) { return !e->dead && e->handler == handler; });
}

bool RightClickDispatcher::handleRightClick(const Vec2& screenPixels)
{
    return handleRightClickAtDesign(GLView::shared().convertScreenToDesign(screenPixels));
}

bool RightClickDispatcher::handleRightClickAtDesign(const Vec2& designPoint)
{
    if (Director::shared().isTransitionRunning()) return false;
    ++m_dispatchDepth;
    auto entries = m_entries;   // a handler may open a dialog (a new registration) while it hears the press
    bool taken = false;
    for (auto it = entries.rbegin(); it != entries.rend() && !taken; ++it)
        if (!(*it)->dead) taken = (*it)->handler->rightClicked(designPoint);
    if (--m_dispatchDepth == 0) sweep();
    return taken;
}

void RightClickDispatcher::sweep()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](auto& e) { return e->dead; }),
                    m_entries.end());
}

} // namespace engine
