/*
 * Takes a right button press from the host, turns it into a design point and offers that to the
 * registered handlers until one takes it.
 */
#include "engine/input/RightClickDispatcher.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

namespace engine {

RightClickHandler::~RightClickHandler() { RightClickDispatcher::shared().removeHandler(this); }

RightClickDispatcher& RightClickDispatcher::shared()
{
    // Never deleted, so a handler destroyed during exit still finds the registry it has to leave.
    static RightClickDispatcher* instance = new RightClickDispatcher();
    return *instance;
}

void RightClickDispatcher::addHandler(RightClickHandler* handler) { m_handlers.add(handler); }

void RightClickDispatcher::removeHandler(RightClickHandler* handler) { m_handlers.remove(handler); }

void RightClickDispatcher::removeAllHandlers() { m_handlers.removeAll(); }

bool RightClickDispatcher::isRegistered(const RightClickHandler* handler) const { return m_handlers.contains(handler); }

bool RightClickDispatcher::handleRightClick(const Vec2& screenPixels)
{
    return handleRightClickAtDesign(GLView::shared().convertScreenToDesign(screenPixels));
}

bool RightClickDispatcher::handleRightClickAtDesign(const Vec2& designPoint)
{
    // Checked here because both entry points pass through; the host gets the same false as for a
    // press nobody wanted.
    if (Director::shared().isTransitionRunning()) return false;
    return m_handlers.untilTaken([&](RightClickHandler& handler) { return handler.rightClicked(designPoint); });
}

} // namespace engine
