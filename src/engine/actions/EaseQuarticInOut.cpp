// Quartic ease-in-out: slow at both ends.
#include "engine/actions/EaseQuarticInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseQuarticInOut* EaseQuarticInOut::create(ActionInterval* inner) {
    return createObject<EaseQuarticInOut>(inner);
}

EaseQuarticInOut* EaseQuarticInOut::clone() const {
    return create(cloneInner());
}

float EaseQuarticInOut::ease(float t) const {
    return Easing::quarticInOut(t);
}

} // namespace engine
