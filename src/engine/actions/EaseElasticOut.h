// Elastic ease-out: shoots to the end and wobbles around it like a spring coming to rest.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticOut final : public EaseElastic {
public:
    // Null when `inner` is null or `period` is not positive.
    static EaseElasticOut* create(ActionInterval* inner,
                                  float period = Easing::kDefaultElasticPeriod);
    EaseElasticOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
