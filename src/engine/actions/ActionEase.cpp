// Easing wrapper: the inner action follows the wrapper's target, start and stop.
#include "engine/actions/ActionEase.h"

namespace engine {

bool ActionEase::init(ActionInterval* inner) {
    if (inner == nullptr || !initWithDuration(inner->getDuration())) {
        return false;
    }
    inner->retain();
    m_inner = inner;
    setStepHint(inner);
    return true;
}

ActionEase::~ActionEase() {
    // Still null when init refused its argument or never ran.
    if (m_inner != nullptr) {
        m_inner->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Drives the inner action by update alone, never its step, so only the wrapper's clock decides
// when both end.
void ActionEase::update(float t) {
    // The target is null once stop() has run, and the inner action was stopped with it.
    if (getTarget() != nullptr) {
        m_inner->update(ease(t));
    }
}

} // namespace engine
