// Repeats an interval action until stopped; each round starts where the last one's time
// ran out, so a loop keeps its rhythm over uneven ticks. A round that is a sequence of plain
// moves, scales and fades (the common decorative loop) is stepped flat: the repeat runs the
// sequence's timing over a copy of its children's records and leaves the objects unstepped.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/FlatRounds.h"

namespace engine {

// Aligned to a cache line: a flat tick then reads two lines of it (see FlatRounds).
class alignas(64) RepeatForever : public Action {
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
    // A flat round has no wait in it.
    double secondsOfStillness() const override {
        return m_flat.isBuilt() ? 0.0 : m_inner->secondsOfStillness();
    }
    // Whether the rounds are stepped as flat records rather than through the inner action.
    bool isSteppedFlat() const { return m_flat.isBuilt(); }

    ~RepeatForever() override;

private:
    // After a round ends: starts the next, and runs it on with the time the tick had left.
    void startNextRounds();

    // First: what a flat tick reads lies next to the base's fields.
    FlatRounds m_flat;
    ActionInterval* m_inner = nullptr;
};

} // namespace engine
