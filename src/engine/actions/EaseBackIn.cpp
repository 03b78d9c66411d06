// Back ease-in: pulls back a little past the start before going.
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    return createObject<EaseBackIn>(inner);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(cloneInner());
}

float EaseBackIn::ease(float t) const {
    return Easing::backIn(t);
}

} // namespace engine
