// The easing wrappers: construction, copies and the one instance of each per curve.
#include "engine/actions/EaseActions.h"

#include "engine/base/CreateObject.h"
#include "engine/services/Log.h"

namespace engine {

template <float (*Curve)(float)>
EaseCurve<Curve>* EaseCurve<Curve>::create(ActionInterval* inner) {
    return createObject<EaseCurve>(inner);
}

// The curve is part of the type, so the inner action is all that a copy has to carry over.
template <float (*Curve)(float)>
EaseCurve<Curve>* EaseCurve<Curve>::clone() const {
    return create(cloneInner());
}

bool EaseElastic::init(ActionInterval* inner, float period) {
    // Negated rather than written as period <= 0 so that NaN is refused too: every comparison with
    // NaN is false.
    if (!(period > 0.0f)) {
        Log::print("EaseElastic: period %f refused, it must be positive",
                   static_cast<double>(period));
        return false;
    }
    // The period alone does not make the wrapper valid: the base init still decides, and returns
    // false for a null inner action.
    m_period = period;
    return ActionEase::init(inner);
}

template <float (*Curve)(float, float)>
EaseElasticCurve<Curve>* EaseElasticCurve<Curve>::create(ActionInterval* inner, float period) {
    return createObject<EaseElasticCurve>(inner, period);
}

// Unlike the curve, the period belongs to the instance and must be handed on; without it, a copy
// of a wrapper with period 0.5 would fall back to the default 0.3.
template <float (*Curve)(float, float)>
EaseElasticCurve<Curve>* EaseElasticCurve<Curve>::clone() const {
    return create(cloneInner(), getPeriod());
}

// Every wrapper the header names, compiled once here.
template class EaseCurve<&Easing::exponentialIn>;
// create() and clone() are defined only in this file, so a new curve alias needs its own line here
// or its callers fail to link.
template class EaseCurve<&Easing::exponentialOut>;
template class EaseCurve<&Easing::exponentialInOut>;
template class EaseCurve<&Easing::sineIn>;
template class EaseCurve<&Easing::sineOut>;
template class EaseCurve<&Easing::sineInOut>;
template class EaseCurve<&Easing::backIn>;
template class EaseCurve<&Easing::backOut>;
template class EaseCurve<&Easing::backInOut>;
template class EaseCurve<&Easing::bounceIn>;
template class EaseCurve<&Easing::bounceOut>;
template class EaseCurve<&Easing::bounceInOut>;
template class EaseCurve<&Easing::quarticIn>;
template class EaseCurve<&Easing::quarticOut>;
template class EaseCurve<&Easing::quarticInOut>;
template class EaseElasticCurve<&Easing::elasticIn>;
template class EaseElasticCurve<&Easing::elasticOut>;
template class EaseElasticCurve<&Easing::elasticInOut>;

} // namespace engine
