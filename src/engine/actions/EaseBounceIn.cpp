// Bounce ease-in: the bounce-out curve played backwards, leaving in growing hops.
#include "engine/actions/EaseBounceIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* inner) {
    return createObject<EaseBounceIn>(inner);
}

EaseBounceIn* EaseBounceIn::clone() const {
    return create(cloneInner());
}

float EaseBounceIn::ease(float t) const {
    return Easing::bounceIn(t);
}

} // namespace engine
