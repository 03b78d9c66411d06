// Back ease-in-out: pulls back at the start and overshoots at the end.
#include "engine/actions/EaseBackInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    return createObject<EaseBackInOut>(inner);
}

EaseBackInOut* EaseBackInOut::clone() const {
    return create(cloneInner());
}

float EaseBackInOut::ease(float t) const {
    return Easing::backInOut(t);
}

} // namespace engine
