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
    // Final and inline: a repeat asks its round on every tick, and a sequence keeps its own
    // end in the same flag through setDone.
    bool isDone() const final { return m_done; }
    ActionInterval* clone() const override = 0;

    // Seconds run so far; may pass the duration by the last tick's excess, which sequences
    // and repeats hand on to what follows.
    double getElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;
    // For subclasses that keep their own clock (a sequence), so getElapsed stays truthful.
    void setElapsed(double elapsed) { m_elapsed = elapsed; }
    void setDone(bool done) { m_done = done; }

private:
    double m_elapsed = 0.0;
    bool m_done = false;
};

} // namespace engine
