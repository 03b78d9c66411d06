// Tests of the easing curves: exact ends, known midpoints and the shape of each family.
#include "engine/actions/Easing.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Easing;

struct Curve {
    std::string name;
    std::function<float(float)> f;
    // Values worked out from the curve's definition, independently of the code.
    float atQuarter;
    float atHalf;
};

const std::vector<Curve>& allCurves() {
    static const std::vector<Curve> curves = {
        // 2^(10 (t - 1)) and its mirror; the in-out halves are the same curves squeezed.
        {"exponentialIn", Easing::exponentialIn, 0.0055243f, 0.03125f},
        {"exponentialOut", Easing::exponentialOut, 0.8232233f, 0.96875f},
        {"exponentialInOut", Easing::exponentialInOut, 0.015625f, 0.5f},
        // 1 - cos(pi t / 2), sin(pi t / 2), (1 - cos(pi t)) / 2.
        {"sineIn", Easing::sineIn, 0.0761205f, 0.2928932f},
        {"sineOut", Easing::sineOut, 0.3826834f, 0.7071068f},
        {"sineInOut", Easing::sineInOut, 0.1464466f, 0.5f},
        // t^2 ((s + 1) t - s) with s = 1.70158; in-out with s * 1.525 on each half.
        {"backIn", Easing::backIn, -0.0641365f, -0.0876975f},
        {"backOut", Easing::backOut, 0.8174097f, 1.0876975f},
        {"backInOut", Easing::backInOut, -0.0996818f, 0.5f},
        // The first bounce lands at t = 1 / 2.75; 0.5 is on the second parabola.
        {"bounceIn", Easing::bounceIn, 0.0273438f, 0.234375f},
        {"bounceOut", Easing::bounceOut, 0.4726563f, 0.765625f},
        {"bounceInOut", Easing::bounceInOut, 0.1171875f, 0.5f},
        // Period 0.3: at t = 0.5 the sine argument is 5 pi / 6 (out) or pi / 6 (in), so the
        // wave is at +-1/2 of its envelope 2^-5.
        {"elasticIn", [](float t) { return Easing::elasticIn(t); }, -0.0055243f, -0.015625f},
        {"elasticOut", [](float t) { return Easing::elasticOut(t); }, 0.9116117f, 1.015625f},
        {"elasticInOut", [](float t) { return Easing::elasticInOut(t); }, -0.0078125f, 0.5f},
        // t^4 and its mirror.
        {"quarticIn", Easing::quarticIn, 0.0039063f, 0.0625f},
        {"quarticOut", Easing::quarticOut, 0.6835938f, 0.9375f},
        {"quarticInOut", Easing::quarticInOut, 0.03125f, 0.5f},
    };
    return curves;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const Curve& curve : allCurves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.f(0.0f), 0.0f);
        EXPECT_EQ(curve.f(1.0f), 1.0f);
    }
}

TEST(EasingTest, EveryCurveApproachesItsEndsContinuously) {
    // Catches curves that only reach their ends through the pinning (a formula that ends at
    // 0.999, or one scaled wrongly near the edges).
    for (const Curve& curve : allCurves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(curve.f(1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(curve.f(1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(EasingTest, CurvesMatchHandComputedValues) {
    for (const Curve& curve : allCurves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(curve.f(0.25f), curve.atQuarter, 2e-6f);
        EXPECT_NEAR(curve.f(0.5f), curve.atHalf, 2e-6f);
    }
}

TEST(EasingTest, InAndOutCurvesMirrorEachOther) {
    // out(t) = 1 - in(1 - t) for the families whose out curve is the in curve turned around.
    const struct {
        const char* name;
        float (*in)(float);
        float (*out)(float);
    } pairs[] = {{"exponential", Easing::exponentialIn, Easing::exponentialOut},
                 {"sine", Easing::sineIn, Easing::sineOut},
                 {"back", Easing::backIn, Easing::backOut},
                 {"bounce", Easing::bounceIn, Easing::bounceOut},
                 {"quartic", Easing::quarticIn, Easing::quarticOut}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(pair.out(t), 1.0f - pair.in(1.0f - t), 1e-5f) << "t = " << t;
        }
    }
}

TEST(EasingTest, BackCurvesOvershootByAboutTenPercent) {
    float lowestIn = 0.0f;
    float highestOut = 1.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowestIn = std::min(lowestIn, Easing::backIn(t));
        highestOut = std::max(highestOut, Easing::backOut(t));
    }
    EXPECT_NEAR(lowestIn, -0.1f, 0.002f);
    EXPECT_NEAR(highestOut, 1.1f, 0.002f);
    // The in-out curve pulls back on its first half and overshoots on its second.
    EXPECT_LT(Easing::backInOut(0.1f), 0.0f);
    EXPECT_GT(Easing::backInOut(0.9f), 1.0f);
}

TEST(EasingTest, BounceCurvesStayWithinZeroAndOne) {
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        for (float value : {Easing::bounceIn(t), Easing::bounceOut(t), Easing::bounceInOut(t)}) {
            EXPECT_GE(value, -1e-6f) << "t = " << t;
            EXPECT_LE(value, 1.0f + 1e-6f) << "t = " << t;
        }
    }
}

TEST(EasingTest, BounceOutTouchesTheEndAtEachLanding) {
    // The landings are at 1, 2 and 2.5 parts of 2.75; each bounce before them is lower.
    for (float landing : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        EXPECT_NEAR(Easing::bounceOut(landing), 1.0f, 1e-5f) << landing;
    }
    EXPECT_NEAR(Easing::bounceOut(1.5f / 2.75f), 0.75f, 1e-6f);
    EXPECT_NEAR(Easing::bounceOut(2.25f / 2.75f), 0.9375f, 1e-6f);
    EXPECT_NEAR(Easing::bounceOut(2.625f / 2.75f), 0.984375f, 1e-6f);
}

TEST(EasingTest, ElasticOutCrossesTheEndEveryHalfPeriod) {
    // 2^(-10 t) sin((t - p/4) 2 pi / p) + 1 meets 1 at t = p/4 + k p/2 and swings to
    // alternate sides between crossings.
    for (float period : {0.3f, 0.45f}) {
        SCOPED_TRACE(period);
        float side = 1.0f;
        for (int k = 0; period / 4.0f + static_cast<float>(k) * period / 2.0f < 1.0f; ++k) {
            const float crossing = period / 4.0f + static_cast<float>(k) * period / 2.0f;
            EXPECT_NEAR(Easing::elasticOut(crossing, period), 1.0f, 1e-5f) << "k = " << k;
            const float between = crossing + period / 4.0f;
            if (between < 1.0f) {
                const float swing = Easing::elasticOut(between, period) - 1.0f;
                EXPECT_GT(swing * side, 0.0f) << "k = " << k;
                side = -side;
            }
        }
    }
}

TEST(EasingTest, ElasticInOscillatesAroundTheStartWithTheGivenPeriod) {
    // The mirror image in time: crossings of 0 at t = 1 - p/4 - k p/2 ... counted from the end.
    for (float period : {0.3f, 0.6f}) {
        SCOPED_TRACE(period);
        for (int k = 1; 1.0f + period / 4.0f - static_cast<float>(k) * period / 2.0f > 0.0f; ++k) {
            const float crossing = 1.0f + period / 4.0f - static_cast<float>(k) * period / 2.0f;
            EXPECT_NEAR(Easing::elasticIn(crossing, period), 0.0f, 1e-5f) << "k = " << k;
        }
    }
}

TEST(EasingTest, ElasticPeriodThatIsNotPositiveFallsBackToTheDefault) {
    EXPECT_EQ(Easing::elasticOut(0.4f, 0.0f), Easing::elasticOut(0.4f));
    EXPECT_EQ(Easing::elasticIn(0.4f, -1.0f), Easing::elasticIn(0.4f));
}

} // namespace
