// Exponential ease-in: almost still at first, then ever faster.
#include "engine/actions/EaseExponentialIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    return createObject<EaseExponentialIn>(inner);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(cloneInner());
}

float EaseExponentialIn::ease(float t) const {
    return Easing::exponentialIn(t);
}

} // namespace engine
