// Moves the node to a position in a number of equal hops: each hop is a parabola rising
// `height` points above the straight line from the start to the end.
#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

class JumpTo final : public PathAction {
public:
    // Null for a negative duration or a negative number of jumps; zero jumps is a plain move.
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;

protected:
    Vec2 pathPoint(float t, const Vec2& start) const override;

private:
    Vec2 m_end;
    float m_height = 0.0f;
    int m_jumps = 1;
};

} // namespace engine
