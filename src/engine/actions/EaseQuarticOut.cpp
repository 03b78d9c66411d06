// Quartic ease-out: a fast start and a slow stop.
#include "engine/actions/EaseQuarticOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseQuarticOut* EaseQuarticOut::create(ActionInterval* inner) {
    return createObject<EaseQuarticOut>(inner);
}

EaseQuarticOut* EaseQuarticOut::clone() const {
    return create(cloneInner());
}

float EaseQuarticOut::ease(float t) const {
    return Easing::quarticOut(t);
}

} // namespace engine
