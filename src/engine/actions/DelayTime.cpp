// Delay.
#include "engine/actions/DelayTime.h"

#include "engine/base/CreateObject.h"

#include <algorithm>

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createObject<DelayTime>(duration);
}

double DelayTime::secondsOfStillness() const {
    // With 0.5 of 2 seconds elapsed this gives 1.5; the clamp keeps an overrun from turning
    // negative.
    return isDone() ? 0.0 : std::max(0.0, getDuration() - getElapsed());
}

} // namespace engine
