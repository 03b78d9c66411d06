// Scale to a value.
#include "engine/actions/ScaleTo.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Exact at both ends.
float lerp(float start, float end, float t) {
    return start * (1.0f - t) + end * t;
}

} // namespace

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createObject<ScaleTo>(duration, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scale) {
    // Storing a uniform scale as two equal axes lets clone use the per-axis create for both forms.
    return init(duration, scale, scale);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    // The end scales are stored before the duration is checked, so the result depends on
    // initWithDuration alone.
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), m_endX, m_endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With no target the start scales keep their earlier values, and update has nothing to set.
    if (target != nullptr) {
        m_startX = target->getScaleX();
        m_startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        // Both axes share t and so finish together: from (1, 2) to (3, 1), t = 0.5 sets (2, 1.5).
        target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
    }
}

} // namespace engine
