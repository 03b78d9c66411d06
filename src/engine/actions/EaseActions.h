// The easing wrappers: one action per curve of Easing, each running an inner interval action
// with its time reshaped by that curve. They differ only in the curve, so they are one template
// with a readable name per curve.
#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"

namespace engine {

// An easing wrapper over a curve of the normalised time alone.
template <float (*Curve)(float)>
class EaseCurve final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseCurve* create(ActionInterval* inner);
    EaseCurve* clone() const override;
    // The curve called directly rather than through ease(): one virtual call less for every
    // eased action on every tick.
    void update(float t) override {
        if (getTarget() != nullptr) {
            getInnerAction()->update(Curve(t));
        }
    }
    FiniteTimeAction* getEasedInner(EaseFunction& curve) override {
        curve = Curve;
        return getInnerAction();
    }

protected:
    float ease(float t) const override { return Curve(t); }
};

// The base of the elastic easings: an easing wrapper that also carries the spring's period.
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

// An elastic easing wrapper: the curve also takes the spring's period.
template <float (*Curve)(float, float)>
class EaseElasticCurve final : public EaseElastic {
public:
    // Null when `inner` is null or `period` is not positive.
    static EaseElasticCurve* create(ActionInterval* inner,
                                    float period = Easing::kDefaultElasticPeriod);
    EaseElasticCurve* clone() const override;
    void update(float t) override {
        if (getTarget() != nullptr) {
            getInnerAction()->update(Curve(t, getPeriod()));
        }
    }

protected:
    float ease(float t) const override { return Curve(t, getPeriod()); }
};

// Powers of two: almost still at one end, then fast.
using EaseExponentialIn = EaseCurve<&Easing::exponentialIn>;
using EaseExponentialOut = EaseCurve<&Easing::exponentialOut>;
using EaseExponentialInOut = EaseCurve<&Easing::exponentialInOut>;

// A quarter (or half) of a cosine wave: the gentlest curve.
using EaseSineIn = EaseCurve<&Easing::sineIn>;
using EaseSineOut = EaseCurve<&Easing::sineOut>;
using EaseSineInOut = EaseCurve<&Easing::sineInOut>;

// Pulls back a little before leaving (in) or overshoots a little before settling (out).
using EaseBackIn = EaseCurve<&Easing::backIn>;
using EaseBackOut = EaseCurve<&Easing::backOut>;
using EaseBackInOut = EaseCurve<&Easing::backInOut>;

// Falls onto the end and bounces three times, each bounce smaller.
using EaseBounceIn = EaseCurve<&Easing::bounceIn>;
using EaseBounceOut = EaseCurve<&Easing::bounceOut>;
using EaseBounceInOut = EaseCurve<&Easing::bounceInOut>;

// The fourth power of the time.
using EaseQuarticIn = EaseCurve<&Easing::quarticIn>;
using EaseQuarticOut = EaseCurve<&Easing::quarticOut>;
using EaseQuarticInOut = EaseCurve<&Easing::quarticInOut>;

// A spring: a decaying sine wave around the start (in) or the end (out).
using EaseElasticIn = EaseElasticCurve<&Easing::elasticIn>;
using EaseElasticOut = EaseElasticCurve<&Easing::elasticOut>;
using EaseElasticInOut = EaseElasticCurve<&Easing::elasticInOut>;

} // namespace engine
