// Instant actions: one update(1) on the first step.
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) {
    m_done = true;
    update(1.0f);
}

} // namespace engine
