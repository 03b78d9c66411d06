// Elastic ease-in-out: wobbles out of the start and into the end.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticInOut final : public EaseElastic {
public:
    // Null when `inner` is null or `period` is not positive.
    static EaseElasticInOut* create(ActionInterval* inner,
                                    float period = Easing::kDefaultElasticPeriod);
    EaseElasticInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
