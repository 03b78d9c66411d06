// Path actions: the node follows pathPoint, shifted by whatever else moved it.
#include "engine/actions/PathAction.h"

#include "engine/scene/Node.h"

namespace engine {

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target != nullptr ? target->getPosition() : Vec2();
    m_lastPlaced = m_start;
    m_shift = Vec2();
}

void PathAction::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    placeOnPath(*target, pathPoint(t, m_start));
}

void PathAction::placeOnPath(Node& target, const Vec2& point) {
    // Zero when nothing else moved the node, so an undisturbed path ends exactly on its end.
    m_shift += target.getPosition() - m_lastPlaced;
    m_lastPlaced = point + m_shift;
    target.setPosition(m_lastPlaced);
}

} // namespace engine
