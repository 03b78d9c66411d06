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

} // namespace engine
