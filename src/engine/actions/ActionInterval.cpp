// Interval action timing.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

// Turns ticks into progress from 0 to 1; a negative or NaN duration is refused, and each start
// rewinds the clock.
bool ActionInterval::initWithDuration(float duration) {
    if (!(duration >= 0.0f)) {
        return false;
    }
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_done = false;
}

void ActionInterval::step(float dt) {
    m_elapsed += std::max(0.0f, dt);
    const double duration = getDuration();
    // Also true at once for a zero duration, so the division below never sees it.
    if (m_elapsed + kTimeEpsilon >= duration) {
        m_done = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(m_elapsed / duration));
}

} // namespace engine
