// Progress to a percentage.
#include "engine/actions/ProgressTo.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a percentage linearly from the value read at the start to the requested one. The node is
// looked up as a ProgressTarget at the start and again on each update, so no pointer to that
// interface is stored.
ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createObject<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    m_end = percentage;
    return initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(getDuration(), m_end);
}

ProgressTarget* ProgressTo::progressTarget() const {
    // The cast gives null both for a null target and for a node without the interface, so callers
    // need only one check.
    return dynamic_cast<ProgressTarget*>(getTarget());
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (const ProgressTarget* progress = progressTarget()) {
        m_start = progress->getPercentage();
    }
}

void ProgressTo::update(float t) {
    if (ProgressTarget* progress = progressTarget()) {
        progress->setPercentage(m_start * (1.0f - t) + m_end * t);
    }
}

} // namespace engine
