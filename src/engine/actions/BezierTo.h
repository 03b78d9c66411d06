// Moves the node along a cubic Bezier curve from where it is when the action starts to an end
// point, bent towards two control points.
#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

class BezierTo final : public PathAction {
public:
    // Null for a negative duration.
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2,
                            const Vec2& end);
    bool init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    BezierTo* clone() const override;

protected:
    Vec2 pathPoint(float t, const Vec2& start) const override;

private:
    Vec2 m_control1;
    Vec2 m_control2;
    Vec2 m_end;
};

} // namespace engine
