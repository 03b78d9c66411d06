// The base of the actions that move a node along a path (move, jump, Bezier). The path is laid
// out from the position the node has when the action starts. When something else moves the
// node while the action runs (another move in a spawn, a re-parent that converts the position),
// the rest of the path shifts by that movement instead of snapping back, so moves add up and
// nothing jumps.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    PathAction() = default;

    // The point of the path at progress t, measured as if the node started at `start`.
    virtual Vec2 pathPoint(float t, const Vec2& start) const = 0;

    // Puts the target on `point` of the path (from pathPoint), shifted by what else moved it;
    // a final subclass's update calls it with its own path point, saving a virtual call.
    void placeOnPath(Node& target, const Vec2& point) {
        // Zero when nothing else moved the node, so an undisturbed path ends exactly on its end.
        m_shift += target.getPosition() - m_lastPlaced;
        m_lastPlaced = point + m_shift;
        target.setPosition(m_lastPlaced);
    }
    const Vec2& getStart() const { return m_start; }

    // Exact at both ends: start at t = 0 and end at t = 1.
    static Vec2 lerp(const Vec2& start, const Vec2& end, float t) {
        return start * (1.0f - t) + end * t;
    }

private:
    Vec2 m_start;
    // Where the last update put the node, and what others have moved it by since the start.
    Vec2 m_lastPlaced;
    Vec2 m_shift;
};

} // namespace engine
