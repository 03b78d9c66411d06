// A finger's locations across its reports.
#include "engine/input/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location)
    : m_id(id), m_location(location), m_previousLocation(location), m_startLocation(location) {}

void Touch::moveTo(const Vec2& location) {
    m_previousLocation = m_location;
    m_location = location;
}

} // namespace engine
