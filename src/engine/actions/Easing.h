// The easing curves as plain functions of the normalised time t in 0..1. Every curve maps 0 to
// exactly 0 and 1 to exactly 1, so an eased action starts and ends where its plain form does;
// in between some curves leave 0..1 on purpose (back overshoots, elastic oscillates).
#pragma once

namespace engine {

class Easing {
public:
    Easing() = delete;

    // The period an elastic curve uses when the caller gives none.
    static constexpr float kDefaultElasticPeriod = 0.3f;

    // Powers of two: almost still at one end, then fast.
    static float exponentialIn(float t);
    static float exponentialOut(float t);
    static float exponentialInOut(float t);

    // A quarter (or half) of a cosine wave: the gentlest curve.
    static float sineIn(float t);
    static float sineOut(float t);
    static float sineInOut(float t);

    // Pulls back a little before leaving (in) or overshoots a little before settling (out).
    static float backIn(float t);
    static float backOut(float t);
    static float backInOut(float t);

    // Falls onto the end and bounces three times, each bounce smaller; stays within 0..1.
    static float bounceIn(float t);
    static float bounceOut(float t);
    static float bounceInOut(float t);

    // A spring: a decaying sine wave around the start (in) or the end (out); `period` is the
    // length of one oscillation in units of t. A period that is not positive gives the default.
    static float elasticIn(float t, float period = kDefaultElasticPeriod);
    static float elasticOut(float t, float period = kDefaultElasticPeriod);
    static float elasticInOut(float t, float period = kDefaultElasticPeriod);

    // The fourth power of t.
    static float quarticIn(float t);
    static float quarticOut(float t);
    static float quarticInOut(float t);
};

} // namespace engine
