// Sine ease-out: a gentle stop.
#include "engine/actions/EaseSineOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createObject<EaseSineOut>(inner);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(cloneInner());
}

// Runs ahead of linear time until the end: halfway through, the inner action is already at
// sin(pi/4), about 0.707.
float EaseSineOut::ease(float t) const {
    return Easing::sineOut(t);
}

} // namespace engine
