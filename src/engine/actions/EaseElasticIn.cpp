// Elastic ease-in: a growing spring oscillation around the start, then away to the end.
#include "engine/actions/EaseElasticIn.h"

#include "engine/base/CreateObject.h"

namespace engine {

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    return createObject<EaseElasticIn>(inner, period);
}

EaseElasticIn* EaseElasticIn::clone() const {
    return create(cloneInner(), getPeriod());
}

float EaseElasticIn::ease(float t) const {
    return Easing::elasticIn(t, getPeriod());
}

} // namespace engine
