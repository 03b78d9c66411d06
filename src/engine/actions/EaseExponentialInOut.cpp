// Exponential ease-in-out: slow at both ends, fast through the middle.
#include "engine/actions/EaseExponentialInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    return createObject<EaseExponentialInOut>(inner);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
    return create(cloneInner());
}

float EaseExponentialInOut::ease(float t) const {
    return Easing::exponentialInOut(t);
}

} // namespace engine
