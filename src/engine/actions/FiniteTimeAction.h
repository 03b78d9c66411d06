// An action with a known duration, which sequences and spawns can compose.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    // Whether the action changes nothing over its whole duration (a wait), so that a sequence
    // may let the frame loop sleep through it.
    virtual bool isStill() const { return false; }

    // Tolerance on elapsed time: an action whose time is reached within it ends on that tick,
    // so float frame steps (30 x 1/60 s) end a 0.5 s action on the 30th tick, not the 31st.
    static constexpr double kTimeEpsilon = 1e-5;

    using EaseFunction = float (*)(float);
    // A wrapper that only reshapes time by a fixed curve names the action it drives and that
    // curve, so a sequence can hand the eased progress to the driven action itself: one object
    // and one call less on every tick. Null for every other action.
    virtual FiniteTimeAction* getEasedInner(EaseFunction& /*curve*/) { return nullptr; }

protected:
    FiniteTimeAction() = default;

private:
    float m_duration = 0.0f;
};

} // namespace engine
