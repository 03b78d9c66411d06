// Moves the node in a straight line from where it is when the action starts to a position.
#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

class MoveTo final : public PathAction {
public:
    // Null for a negative duration.
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;

protected:
    Vec2 pathPoint(float t, const Vec2& start) const override;

private:
    Vec2 m_end;
};

} // namespace engine
