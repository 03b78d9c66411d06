// Repeats an interval action until stopped; each round starts where the last one's time
// ran out, so a loop keeps its rhythm over uneven ticks.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    bool init(ActionInterval* inner);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float /*t*/) override {}
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner; }
    // The running round's: a wait at the end of a round lets the loop sleep until the next.
    double secondsOfStillness() const override { return m_inner->secondsOfStillness(); }

    ~RepeatForever() override;

private:
    // After a round ends: starts the next, and runs it on with the time the tick had left.
    void startNextRounds();

    ActionInterval* m_inner = nullptr;
};

} // namespace engine
