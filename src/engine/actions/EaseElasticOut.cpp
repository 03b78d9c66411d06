// Elastic ease-out: shoots to the end and wobbles around it like a spring coming to rest.
#include "engine/actions/EaseElasticOut.h"

#include "engine/base/CreateObject.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return createObject<EaseElasticOut>(inner, period);
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(cloneInner(), getPeriod());
}

float EaseElasticOut::ease(float t) const {
    return Easing::elasticOut(t, getPeriod());
}

} // namespace engine
