// Exponential ease-out: fast at first, then slowing to a near stop well before the end.
#include "engine/actions/EaseExponentialOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createObject<EaseExponentialOut>(inner);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(cloneInner());
}

float EaseExponentialOut::ease(float t) const {
    return Easing::exponentialOut(t);
}

} // namespace engine
