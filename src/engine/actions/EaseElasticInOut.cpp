// Elastic ease-in-out: wobbles out of the start and into the end.
#include "engine/actions/EaseElasticInOut.h"

#include "engine/base/CreateObject.h"

namespace engine {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* inner, float period) {
    return createObject<EaseElasticInOut>(inner, period);
}

EaseElasticInOut* EaseElasticInOut::clone() const {
    return create(cloneInner(), getPeriod());
}

float EaseElasticInOut::ease(float t) const {
    return Easing::elasticInOut(t, getPeriod());
}

} // namespace engine
