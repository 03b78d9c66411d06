// Fade out.
#include "engine/actions/FadeOut.h"

#include "engine/base/CreateObject.h"

namespace engine {

// A clone needs only the duration, because init fixes the end opacity at 0.
FadeOut* FadeOut::create(float duration) {
    return createObject<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

} // namespace engine
