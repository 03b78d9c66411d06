// Sequence timing: a cursor over the children's time slots.
#include "engine/actions/Sequence.h"

#include "engine/base/CreateObject.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
    return createObject<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<FiniteTimeAction*> actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            continue;
        }
        action->retain();
        m_actions.push_back(action);
        total += action->getDuration();
    }
    if (m_actions.empty()) {
        return false;
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(std::move(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    m_currentStart = 0.0;
    m_time = 0.0;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
        m_currentStarted = false;
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    m_time += std::max(0.0f, dt);
    // A repeat reads the excess over the duration from here to start its next round.
    setElapsed(m_time);
    // Most ticks only carry the running child on: straight to it, without the cursor loop.
    // An easing child is skipped over: it starts and stops with the action it drives, so the
    // sequence's own target check stands for its one.
    if (m_currentStarted && m_time + kTimeEpsilon < m_currentEnd && getTarget() != nullptr) {
        const auto t = static_cast<float>((m_time - m_currentStart) / m_currentDuration);
        m_currentDriven->update(m_currentCurve != nullptr ? m_currentCurve(t) : t);
        return;
    }
    advanceTo(m_time);
}

void Sequence::update(float t) {
    advanceTo(static_cast<double>(t) * getDuration());
}

double Sequence::secondsOfStillness() const {
    if (isDone() || getTarget() == nullptr) {
        return 0.0;
    }
    // m_currentStart is where the child at m_current begins, started or not.
    double stillEnd = m_currentStart;
    for (std::size_t i = m_current; i < m_actions.size() && m_actions[i]->isStill(); ++i) {
        stillEnd += m_actions[i]->getDuration();
    }
    return std::max(0.0, stillEnd - m_time);
}

void Sequence::startCurrent() {
    FiniteTimeAction* action = m_actions[m_current];
    action->startWithTarget(getTarget());
    m_currentCurve = nullptr;
    m_currentDriven = action->getEasedInner(m_currentCurve);
    if (m_currentDriven == nullptr) {
        m_currentDriven = action;
        m_currentCurve = nullptr;
    }
    setStepHint(m_currentDriven);
    m_currentStarted = true;
    m_currentDuration = action->getDuration();
    m_currentEnd = m_currentStart + m_currentDuration;
}

void Sequence::advanceTo(double time) {
    // A call inside the sequence may stop it (removing the target, stopping all actions): the
    // loop then ends on the forgotten target. The sequence itself stays alive meanwhile, as
    // the action manager holds the action it steps and every action holds its children.
    while (m_current < m_actions.size() && getTarget() != nullptr) {
        if (!m_currentStarted) {
            startCurrent();
        }
        FiniteTimeAction* action = m_actions[m_current];
        if (time + kTimeEpsilon < m_currentEnd) {
            action->update(static_cast<float>((time - m_currentStart) / m_currentDuration));
            break;
        }
        action->update(1.0f);
        action->stop();
        m_currentStarted = false;
        m_currentStart = m_currentEnd;
        ++m_current;
    }
    if (m_current >= m_actions.size()) {
        setDone(true);
    }
}

} // namespace engine
