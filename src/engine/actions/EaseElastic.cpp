// Elastic easing base.
#include "engine/actions/EaseElastic.h"

#include "engine/Log.h"

namespace engine {

bool EaseElastic::init(ActionInterval* inner, float period) {
    // The negated test also catches NaN, which period <= 0 would let through into the sine of the
    // elastic curves.
    if (!(period > 0.0f)) {
        Log::print("EaseElastic: period %f refused, it must be positive",
                   static_cast<double>(period));
        return false;
    }
    m_period = period;
    return ActionEase::init(inner);
}

} // namespace engine
