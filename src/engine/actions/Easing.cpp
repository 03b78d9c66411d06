// Easing curve math, computed in double and handed back as float.
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// How far the back curves pull back: about 10 % of the travel.
constexpr double kBackOvershoot = 1.70158;
// The in-out back curve pulls back by about 10 % on each half.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;

// The curves are defined on the open interval; the ends are pinned so that an eased action
// lands exactly where its plain form does, whatever rounding the formula has there.
template <typename Curve>
float pinnedEnds(float t, Curve curve) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(curve(static_cast<double>(t)));
}

// Every in-out curve: the in curve squeezed into the first half, the out curve into the second.
template <typename In, typename Out>
double joinHalves(double t, In in, Out out) {
    return t < 0.5 ? 0.5 * in(2.0 * t) : 0.5 + 0.5 * out(2.0 * t - 1.0);
}

// exp2 rather than pow(2, x): the same powers of two (exact at whole exponents) at a fraction
// of the cost, as these run for every eased sprite on every frame.
double exponentialInCurve(double t) {
    return std::exp2(10.0 * (t - 1.0));
}
double exponentialOutCurve(double t) {
    return 1.0 - std::exp2(-10.0 * t);
}

double sineInCurve(double t) {
    return 1.0 - std::cos(t * kPi / 2.0);
}
double sineOutCurve(double t) {
    return std::sin(t * kPi / 2.0);
}

double backInCurve(double t, double overshoot) {
    return t * t * ((overshoot + 1.0) * t - overshoot);
}
double backOutCurve(double t, double overshoot) {
    const double u = t - 1.0;
    return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
}

// Four parabolas: the fall onto 1 and three bounces of 1/4, 1/16 and 1/64 of the height.
double bounceOutCurve(double t) {
    constexpr double kSteepness = 7.5625;
    constexpr double kSpan = 2.75;
    if (t < 1.0 / kSpan) {
        return kSteepness * t * t;
    }
    if (t < 2.0 / kSpan) {
        const double u = t - 1.5 / kSpan;
        return kSteepness * u * u + 0.75;
    }
    if (t < 2.5 / kSpan) {
        const double u = t - 2.25 / kSpan;
        return kSteepness * u * u + 0.9375;
    }
    const double u = t - 2.625 / kSpan;
    return kSteepness * u * u + 0.984375;
}
double bounceInCurve(double t) {
    return 1.0 - bounceOutCurve(1.0 - t);
}

double validPeriod(float period) {
    return static_cast<double>(period > 0.0f ? period : Easing::kDefaultElasticPeriod);
}

// The sine is shifted by a quarter period so that the wave meets its decaying envelope at the
// far end: the curve is 1 at t = 1 (out) or 0 at t = 0 (in) before the ends are pinned.
double elasticInCurve(double t, double period) {
    const double u = t - 1.0;
    return -std::exp2(10.0 * u) * std::sin((u - period / 4.0) * 2.0 * kPi / period);
}
double elasticOutCurve(double t, double period) {
    return std::exp2(-10.0 * t) * std::sin((t - period / 4.0) * 2.0 * kPi / period) + 1.0;
}

double quarticInCurve(double t) {
    return t * t * t * t;
}
double quarticOutCurve(double t) {
    const double u = t - 1.0;
    return 1.0 - u * u * u * u;
}

} // namespace

float Easing::exponentialIn(float t) {
    return pinnedEnds(t, exponentialInCurve);
}

float Easing::exponentialOut(float t) {
    return pinnedEnds(t, exponentialOutCurve);
}

float Easing::exponentialInOut(float t) {
    return pinnedEnds(
        t, [](double x) { return joinHalves(x, exponentialInCurve, exponentialOutCurve); });
}

float Easing::sineIn(float t) {
    return pinnedEnds(t, sineInCurve);
}

float Easing::sineOut(float t) {
    return pinnedEnds(t, sineOutCurve);
}

float Easing::sineInOut(float t) {
    return pinnedEnds(t, [](double x) { return joinHalves(x, sineInCurve, sineOutCurve); });
}

float Easing::backIn(float t) {
    return pinnedEnds(t, [](double x) { return backInCurve(x, kBackOvershoot); });
}

float Easing::backOut(float t) {
    return pinnedEnds(t, [](double x) { return backOutCurve(x, kBackOvershoot); });
}

float Easing::backInOut(float t) {
    return pinnedEnds(t, [](double x) {
        return joinHalves(
            x, [](double u) { return backInCurve(u, kBackInOutOvershoot); },
            [](double u) { return backOutCurve(u, kBackInOutOvershoot); });
    });
}

float Easing::bounceIn(float t) {
    return pinnedEnds(t, bounceInCurve);
}

float Easing::bounceOut(float t) {
    return pinnedEnds(t, bounceOutCurve);
}

float Easing::bounceInOut(float t) {
    return pinnedEnds(t, [](double x) { return joinHalves(x, bounceInCurve, bounceOutCurve); });
}

float Easing::elasticIn(float t, float period) {
    const double p = validPeriod(period);
    return pinnedEnds(t, [p](double x) { return elasticInCurve(x, p); });
}

float Easing::elasticOut(float t, float period) {
    const double p = validPeriod(period);
    return pinnedEnds(t, [p](double x) { return elasticOutCurve(x, p); });
}

float Easing::elasticInOut(float t, float period) {
    const double p = validPeriod(period);
    return pinnedEnds(t, [p](double x) {
        return joinHalves(
            x, [p](double u) { return elasticInCurve(u, p); },
            [p](double u) { return elasticOutCurve(u, p); });
    });
}

float Easing::quarticIn(float t) {
    return pinnedEnds(t, quarticInCurve);
}

float Easing::quarticOut(float t) {
    return pinnedEnds(t, quarticOutCurve);
}

float Easing::quarticInOut(float t) {
    return pinnedEnds(t, [](double x) { return joinHalves(x, quarticInCurve, quarticOutCurve); });
}

} // namespace engine
