// Bounce ease-in-out: hops away from the start, bounces onto the end.
#include "engine/actions/EaseBounceInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* inner) {
    return createObject<EaseBounceInOut>(inner);
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    return create(cloneInner());
}

float EaseBounceInOut::ease(float t) const {
    return Easing::bounceInOut(t);
}

} // namespace engine
