// Moves the node in a straight line by a vector from where it is when the action starts.
#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

class MoveBy final : public PathAction {
public:
    // Null for a negative duration.
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void update(float t) override;
    const Vec2& getDelta() const { return m_delta; }

protected:
    Vec2 pathPoint(float t, const Vec2& start) const override;

private:
    Vec2 m_delta;
};

} // namespace engine
