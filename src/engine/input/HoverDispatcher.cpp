/*
 * Takes a resting pointer from the host, turns it into a design point and offers that to the
 * registered handlers until one takes it.
 */
#include "engine/input/HoverDispatcher.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"

namespace engine {

HoverHandler::~HoverHandler() { HoverDispatcher::shared().removeHandler(this); }

HoverDispatcher& HoverDispatcher::shared()
{
    // Never deleted, so handlers destroyed during exit can still unregister from their
    // destructors.
    static HoverDispatcher* instance = new HoverDispatcher();
    return *instance;
}

void HoverDispatcher::addHandler(HoverHandler* handler) { m_handlers.add(handler); }

void HoverDispatcher::removeHandler(HoverHandler* handler) { m_handlers.remove(handler); }

void HoverDispatcher::removeAllHandlers() { m_handlers.removeAll(); }

bool HoverDispatcher::isRegistered(const HoverHandler* handler) const { return m_handlers.contains(handler); }

bool HoverDispatcher::handleHover(const Vec2& screenPixels)
{
    return handleHoverAtDesign(GLView::shared().convertScreenToDesign(screenPixels));
}

bool HoverDispatcher::handleHoverAtDesign(const Vec2& designPoint)
{
    // Checked here because both entry points pass through; false tells the host that nobody took
    // the point.
    if (Director::shared().isTransitionRunning()) return false;
    return m_handlers.untilTaken([&](HoverHandler& handler) { return handler.pointerHovered(designPoint); });
}

} // namespace engine
