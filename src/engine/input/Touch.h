// One finger on the screen as the listeners see it: where it is, where it was on the previous
// report and where it first came down, all in design points.
#pragma once

#include "engine/base/Vec2.h"

namespace engine {

class Touch {
public:
    Touch(int id, const Vec2& location);

    // The platform's finger id; the mouse is finger 0.
    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    // The location of the report before this one (the start location at began).
    const Vec2& getPreviousLocation() const { return m_previousLocation; }
    const Vec2& getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // A new report for this finger: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace engine
