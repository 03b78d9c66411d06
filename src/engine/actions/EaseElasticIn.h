// Elastic ease-in: a growing spring oscillation around the start, then away to the end.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticIn final : public EaseElastic {
public:
    // Null when `inner` is null or `period` is not positive.
    static EaseElasticIn* create(ActionInterval* inner,
                                 float period = Easing::kDefaultElasticPeriod);
    EaseElasticIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
