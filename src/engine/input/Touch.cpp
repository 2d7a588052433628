/*
 * Keeps a touch's start, previous and current points in both spaces.
 */
#include "engine/input/Touch.hpp"

#include "engine/scene/GLView.hpp"

namespace engine {

Touch::Touch(int id, const Vec2& viewPoint) : m_id(id)
{
    m_locationInView = m_previousInView = m_startInView = viewPoint;
    m_location = m_previous = m_start = GLView::shared().convertViewToDesign(viewPoint);
}

void Touch::moveTo(const Vec2& viewPoint)
{
    // Saved before the current points are overwritten, so getDelta covers just the latest move.
    m_previousInView = m_locationInView;
    m_previous = m_location;
    m_locationInView = viewPoint;
    m_location = GLView::shared().convertViewToDesign(viewPoint);
}

} // namespace engine
