// Fade in.
#include "engine/actions/FadeIn.h"

#include "engine/base/CreateObject.h"

namespace engine {

// A clone needs only the duration, because init fixes the end opacity at 255.
FadeIn* FadeIn::create(float duration) {
    return createObject<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

} // namespace engine
