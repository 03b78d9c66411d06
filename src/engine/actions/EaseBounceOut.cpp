// Bounce ease-out: falls onto the end and bounces three times, never past it.
#include "engine/actions/EaseBounceOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return createObject<EaseBounceOut>(inner);
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(cloneInner());
}

float EaseBounceOut::ease(float t) const {
    return Easing::bounceOut(t);
}

} // namespace engine
