// Cubic Bezier move.
#include "engine/actions/BezierTo.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Evaluates a cubic curve whose end and control points are set at creation, while the start
// arrives with each evaluation, so a clone carries no start of its own.
BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2,
                           const Vec2& end) {
    return createObject<BezierTo>(duration, control1, control2, end);
}

bool BezierTo::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    m_control1 = control1;
    m_control2 = control2;
    m_end = end;
    return initWithDuration(duration);
}

BezierTo* BezierTo::clone() const {
    return create(getDuration(), m_control1, m_control2, m_end);
}

Vec2 BezierTo::pathPoint(float t, const Vec2& start) const {
    // Bernstein form: the weights are exactly (1, 0, 0, 0) at t = 0 and (0, 0, 0, 1) at t = 1.
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125; they sum to 1 for every t.
    return start * (u * u * u) + m_control1 * (3.0f * u * u * t) + m_control2 * (3.0f * u * t * t) +
           m_end * (t * t * t);
}

} // namespace engine
