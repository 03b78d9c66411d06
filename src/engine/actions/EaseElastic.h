// The base of the elastic easings: an easing wrapper that also carries the spring's period.
#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"

namespace engine {

class EaseElastic : public ActionEase {
public:
    // False for a null action or a period that is not positive.
    bool init(ActionInterval* inner, float period);

    // The length of one oscillation in units of the normalised time.
    float getPeriod() const { return m_period; }

protected:
    EaseElastic() = default;

private:
    float m_period = Easing::kDefaultElasticPeriod;
};

} // namespace engine
