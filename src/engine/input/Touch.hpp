// Touch: one finger (or the mouse) from down to up. Locations are kept in design points (origin
// bottom left, y up) and in view space (design points from the top left, y down), converted
// through GLView when the event arrives, so a design resolution change applies from the next event.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& viewPoint);

    int getId() const { return m_id; }
    // Design space.
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    // View space, y down.
    Vec2 getLocationInView() const { return m_locationInView; }
    Vec2 getPreviousLocationInView() const { return m_previousInView; }
    Vec2 getStartLocationInView() const { return m_startInView; }

    // The dispatcher moves the touch to a new view point.
    void moveTo(const Vec2& viewPoint);

private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
    Vec2 m_locationInView, m_previousInView, m_startInView;
};

} // namespace engine
