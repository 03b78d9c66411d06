// Quartic ease-in: the fourth power of the time, a slow start.
#include "engine/actions/EaseQuarticIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseQuarticIn* EaseQuarticIn::create(ActionInterval* inner) {
    return createObject<EaseQuarticIn>(inner);
}

EaseQuarticIn* EaseQuarticIn::clone() const {
    return create(cloneInner());
}

float EaseQuarticIn::ease(float t) const {
    return Easing::quarticIn(t);
}

} // namespace engine
