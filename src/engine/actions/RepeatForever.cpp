// Endless repetition with carried-over time.
#include "engine/actions/RepeatForever.h"

#include "engine/actions/Sequence.h"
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
    const auto* sequence = dynamic_cast<const Sequence*>(inner);
    // A flat round reads nothing but the repeat itself, so there is no inner object to hint.
    setStepHint(sequence != nullptr && m_flat.build(*sequence) ? nullptr : inner);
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
    if (m_flat.isBuilt()) {
        m_flat.restart();
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (m_flat.isBuilt()) {
        m_flat.step(getTarget(), dt);
        return;
    }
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
