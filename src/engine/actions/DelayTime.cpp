// Delay.
#include "engine/actions/DelayTime.h"

#include "engine/base/CreateObject.h"

namespace engine {

// clone() comes through here too, passing on only the duration.
DelayTime* DelayTime::create(float duration) {
    return createObject<DelayTime>(duration);
}

} // namespace engine
