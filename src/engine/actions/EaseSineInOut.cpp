// Sine ease-in-out: gentle at both ends.
#include "engine/actions/EaseSineInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createObject<EaseSineInOut>(inner);
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(cloneInner());
}

// Behind linear time in the first half and ahead in the second: 0.25 gives about 0.146, 0.75 about
// 0.854.
float EaseSineInOut::ease(float t) const {
    return Easing::sineInOut(t);
}

} // namespace engine
