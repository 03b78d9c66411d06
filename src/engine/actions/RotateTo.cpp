// Rotate to an angle.
#include "engine/actions/RotateTo.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// Chooses the direction of the turn once, in startWithTarget, after which update is a plain linear
// blend.
RotateTo* RotateTo::create(float duration, float angle) {
    return createObject<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    m_end = angle;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), m_end);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const float start = target != nullptr ? target->getRotation() : m_end;
    // The turn still to do, brought into [-180, 180).
    float turn = std::fmod(m_end - start, 360.0f);
    // fmod keeps the sign of its first operand, so both sides need correcting; a turn of exactly
    // 180 becomes -180.
    if (turn >= 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    // From 350 to 10, fmod gives -340, the turn becomes 20 and m_start -10, so update runs from
    // -10 to 10.
    m_start = m_end - turn;
}

void RotateTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setRotation(m_start * (1.0f - t) + m_end * t);
    }
}

} // namespace engine
