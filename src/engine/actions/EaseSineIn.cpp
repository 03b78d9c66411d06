// Sine ease-in: a gentle start.
#include "engine/actions/EaseSineIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createObject<EaseSineIn>(inner);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(cloneInner());
}

// Runs behind linear time all the way: halfway through, the inner action is only at 1 - cos(pi/4),
// about 0.293.
float EaseSineIn::ease(float t) const {
    return Easing::sineIn(t);
}

} // namespace engine
