// Runs actions one after another on the same target. Time left over when one ends goes to
// the next within the same tick, and instant actions (calls) run when the time reaches them,
// in the order given.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; no actions at all gives null.
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(std::vector<FiniteTimeAction*> actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    // The waits from the running child on, back to back, less the time already spent in them.
    double secondsOfStillness() const override;
    // The children in the order they run.
    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

    ~Sequence() override;

private:
    // Brings every child up to `time` seconds from the start of the sequence.
    void advanceTo(double time);
    // Makes the child at m_current the running one: started on the target, its time slot kept.
    void startCurrent();

    // What every tick reads comes first, next to the base's fields.
    double m_time = 0.0;
    double m_currentStart = 0.0;
    // The running child's slot, worked out when it starts rather than on every tick.
    double m_currentEnd = 0.0;
    double m_currentDuration = 0.0;
    // The running child, or for an easing over a fixed curve the action it drives and the
    // curve, which the sequence then applies itself.
    FiniteTimeAction* m_currentDriven = nullptr;
    EaseFunction m_currentCurve = nullptr;
    bool m_currentStarted = false;
    std::size_t m_current = 0;
    std::vector<FiniteTimeAction*> m_actions;
};

} // namespace engine
