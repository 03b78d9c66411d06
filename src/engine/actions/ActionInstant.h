// An action that happens at once: it applies itself on its first step and is done.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

} // namespace engine
