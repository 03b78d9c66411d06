// An action spread over its duration: each tick adds to the elapsed time and applies the
// progress elapsed / duration. It ends on the tick where the elapsed time reaches the duration.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;

    // Seconds run so far; may pass the duration by the last tick's excess, which sequences
    // and repeats hand on to what follows.
    double getElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;
    // For subclasses that keep their own clock (a sequence), so getElapsed stays truthful.
    void setElapsed(double elapsed) { m_elapsed = elapsed; }

private:
    double m_elapsed = 0.0;
    bool m_done = false;
};

} // namespace engine
