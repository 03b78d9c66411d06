// Screen shake: its lattice noise, the half-second jitter that calms and ends back at the origin,
// and one shared clock for shakes asked for while one runs.
#include "game/ScreenShake.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class ScreenShakeTest : public testsupport::SceneHarness {
protected:
    void SetUp() override {
        SceneHarness::SetUp();
        target = engine::Node::create();
        scene->addChild(target);
    }

    engine::Node* target = nullptr;
    ScreenShake shake;
};

TEST(ScreenShakeNoiseTest, StaysInItsRangeAndRepeatsItself) {
    // At the origin the lattice value is the formula's constant alone: its low 31 bits over 2^30.
    EXPECT_FLOAT_EQ(ScreenShake::noise(0, 0),
                    static_cast<float>(1.0 - 1376312589.0 / 1073741824.0));
    bool sawPositive = false;
    bool sawNegative = false;
    for (int x = -300; x <= 300; x += 7) {
        for (int y : {0, 1, -1, 999}) {
            const float value = ScreenShake::noise(x, y);
            EXPECT_GT(value, -1.0f) << x << "," << y;
            EXPECT_LE(value, 1.0f) << x << "," << y;
            EXPECT_EQ(value, ScreenShake::noise(x, y));
            sawPositive = sawPositive || value > 0.0f;
            sawNegative = sawNegative || value < 0.0f;
        }
    }
    EXPECT_TRUE(sawPositive);
    EXPECT_TRUE(sawNegative);
    // The two axes read different lattice points.
    EXPECT_NE(ScreenShake::noise(5, 0), ScreenShake::noise(0, 5));
}

TEST_F(ScreenShakeTest, JittersWithinTheMagnitudeThenRestsAtTheOrigin) {
    shake.start(target);
    // Twice the noise less one spans (-3, 1], times the calming magnitude.
    bool moved = false;
    while (shake.isRunning(target)) {
        step();
        ASSERT_LE(now(), ScreenShake::kDuration + kStep);
        EXPECT_LE(std::fabs(target->getPositionX()), 3.0f * ScreenShake::kMagnitude);
        EXPECT_LE(std::fabs(target->getPositionY()), 3.0f * ScreenShake::kMagnitude);
        moved = moved || target->getPosition() != engine::Vec2();
    }
    EXPECT_TRUE(moved);
    // It ends on the tick its clock reaches half a second.
    EXPECT_NEAR(now(), ScreenShake::kDuration, kStep / 2);
    EXPECT_EQ(target->getPosition(), engine::Vec2());
    EXPECT_EQ(shake.getElapsed(), 0.0);
}

TEST_F(ScreenShakeTest, AShakeAskedForWhileOneRunsNeitherAddsNorRestarts) {
    shake.start(target);
    advance(0.25);
    shake.start(target);
    EXPECT_TRUE(shake.isRunning(target));
    while (shake.isRunning(target)) {
        step();
    }
    EXPECT_NEAR(now(), ScreenShake::kDuration, kStep / 2);
    // A later shake starts its own half second.
    shake.start(target);
    const double started = now();
    while (shake.isRunning(target)) {
        step();
    }
    EXPECT_NEAR(now() - started, ScreenShake::kDuration, kStep / 2);
}

TEST_F(ScreenShakeTest, ANullTargetIsIgnored) {
    shake.start(nullptr);
    EXPECT_FALSE(shake.isRunning(nullptr));
    step(40);
    EXPECT_EQ(shake.getElapsed(), 0.0);
}

} // namespace
