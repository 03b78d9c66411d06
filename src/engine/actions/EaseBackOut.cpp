// Back ease-out: overshoots the end a little and settles back.
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return createObject<EaseBackOut>(inner);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(cloneInner());
}

float EaseBackOut::ease(float t) const {
    return Easing::backOut(t);
}

} // namespace engine
