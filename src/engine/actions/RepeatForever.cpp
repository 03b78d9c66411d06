// Endless repetition with carried-over time.
#include "engine/actions/RepeatForever.h"

#include "engine/base/CreateObject.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    return createObject<RepeatForever>(inner);
}

bool RepeatForever::init(ActionInterval* inner) {
    if (inner == nullptr) {
        return false;
    }
    inner->retain();
    m_inner = inner;
    setStepHint(inner);
    setEndless();
    return true;
}

RepeatForever::~RepeatForever() {
    if (m_inner != nullptr) {
        m_inner->release();
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // No retain of its own: the action manager holds the action it steps for the whole step.
    m_inner->step(dt);
    if (m_inner->isDone()) {
        startNextRounds();
    }
}

void RepeatForever::startNextRounds() {
    // A round shorter than the tick may end several times in one step; a zero-length round
    // ends once per tick so the loop cannot spin.
    int rounds = 0;
    while (m_inner->isDone() && getTarget() != nullptr && rounds++ < 1000) {
        const double duration = m_inner->getDuration();
        const double leftover = m_inner->getElapsed() - duration;
        m_inner->stop();
        m_inner->startWithTarget(getTarget());
        if (duration <= FiniteTimeAction::kTimeEpsilon || leftover <= 0.0) {
            break;
        }
        m_inner->step(static_cast<float>(leftover));
    }
}

} // namespace engine
