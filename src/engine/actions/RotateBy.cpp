// Rotate by an angle.
#include "engine/actions/RotateBy.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

// Sets the rotation to the captured start plus a fraction of the delta, so an update overwrites
// rotation changes made by others since the start.
RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createObject<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
    m_delta = deltaAngle;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), m_delta);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target != nullptr ? target->getRotation() : 0.0f;
}

void RotateBy::update(float t) {
    if (Node* target = getTarget()) {
        // From 30 with a delta of 720, t = 0.5 gives 390; the angle is not wrapped here.
        target->setRotation(m_start + m_delta * t);
    }
}

} // namespace engine
