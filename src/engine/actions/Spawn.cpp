// Spawn: each child sees the shared time scaled to its own duration.
#include "engine/actions/Spawn.h"

#include "engine/base/CreateObject.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) {
    return createObject<Spawn>(std::move(actions));
}

bool Spawn::init(std::vector<FiniteTimeAction*> actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            continue;
        }
        action->retain();
        m_actions.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    if (m_actions.empty()) {
        return false;
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(std::move(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_actions[i]->stop();
            m_finished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // A call may stop the spawn (the loop then ends on the forgotten target); it stays alive
    // meanwhile, as the action manager holds the action it steps and each action its children.
    const double time = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < m_actions.size() && getTarget() != nullptr; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions[i];
        const double duration = action->getDuration();
        if (time + kTimeEpsilon >= duration) {
            action->update(1.0f);
            action->stop();
            m_finished[i] = true;
        } else {
            action->update(static_cast<float>(time / duration));
        }
    }
}

} // namespace engine
