// Tests of the shake action: its noise tables and noise values, the damping over time, the
// offset it applies as the node's additional transform and its removal at the end.
#include "effects/Shake.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;

// A case starts with a running scene holding one node at (100, 200). The position is away from
// zero so that a shake writing into it, or an offset left over, shows up. The two pointers are
// plain references into the scene, valid until the director is reset in TearDown.
class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        node->setPosition(100.0f, 200.0f);
        scene->addChild(node);
    }

    void TearDown() override { Director::shared().reset(); }

    // Time passes only through these calls, so a case decides exactly which fraction of an action
    // has elapsed.
    static void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Director::shared().tick(dt);
        }
    }

    // The seed a shake started now will draw: the next uniform real of the shared generator
    // (reseeded to `seed`), times 2000, minus 1000.
    static float seedDrawnAfter(std::uint32_t seed) {
        // The generator is seeded twice: once to read the value, then again to rewind it, so that
        // the shake draws that same value. Nothing else may draw between this call and the start
        // of the shake, or the prediction no longer holds.
        engine::Random::shared().seed(seed);
        const auto value =
            static_cast<float>(engine::Random::shared().uniformReal(0.0, 1.0) * 2000.0 - 1000.0);
        engine::Random::shared().seed(seed);
        return value;
    }

    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

// 2D simplex noise written out from its definition, in double precision: skew by F2 to find
// the cell, unskew by G2, and add the three corners' (0.5 - d^2)^4 (g . d), times 70.
double referenceNoise(double x, double y) {
    // For (0.3, 0.7) the skew is 0.366, so the cell is (0, 1) and t is 0.2113. The distances from
    // the cell's first corner are then x0 = 0.5113 and y0 = -0.0887.
    const double f2 = 0.5 * (std::sqrt(3.0) - 1.0);
    const double g2 = (3.0 - std::sqrt(3.0)) / 6.0;
    const double s = (x + y) * f2;
    // Flooring, rather than a plain cast, keeps the cell right for negative coordinates: -12.25
    // must go down and not toward zero.
    const int i = static_cast<int>(std::floor(x + s));
    const int j = static_cast<int>(std::floor(y + s));
    const double t = (i + j) * g2;
    const double x0 = x - (i - t);
    const double y0 = y - (j - t);
    // The skewed square cell is two triangles. The larger of x0 and y0 tells which one holds the
    // point, and so whether the middle corner is (1, 0) or (0, 1).
    const bool lowerTriangle = x0 > y0;
    const int offsets[3][2] = {{0, 0}, {lowerTriangle ? 1 : 0, lowerTriangle ? 0 : 1}, {1, 1}};
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        // Corner c sits at its grid offset, unskewed by c * G2.
        const double dx = x0 - offsets[c][0] + c * g2;
        const double dy = y0 - offsets[c][1] + c * g2;
        // Masking wraps the cell into 0 to 255, also for negative cells, and the corner offset can
        // raise it to 256. The largest table index is then 256 + 255 = 511, which is why the
        // permutation is stored twice.
        const int ii = (i & 255) + offsets[c][0];
        const int jj = (j & 255) + offsets[c][1];
        const int* g = Shake::grad3[Shake::perm[ii + Shake::perm[jj]] % 12];
        const double falloff = 0.5 - dx * dx - dy * dy;
        // Corners beyond the falloff radius add nothing. Without this test the even power would
        // turn a negative falloff into a positive contribution.
        if (falloff > 0.0) {
            sum += std::pow(falloff, 4) * (g[0] * dx + g[1] * dy);
        }
    }
    return 70.0 * sum;
}

// ---- Tables ----

TEST_F(ShakeTest, PermIsTheReferencePermutationWrittenTwice) {
    // This copy keeps the table order for the head, tail and weighted checks. It is sorted only
    // after them, since sorting destroys the order they test.
    std::vector<int> firstHalf(Shake::perm, Shake::perm + 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Shake::perm[i + 256], Shake::perm[i]) << i;
    }
    const std::vector<int> head(firstHalf.begin(), firstHalf.begin() + 6);
    const std::vector<int> tail(firstHalf.end() - 3, firstHalf.end());
    EXPECT_EQ(head, (std::vector<int>{151, 160, 137, 91, 90, 15}));
    EXPECT_EQ(tail, (std::vector<int>{61, 156, 180}));
    // The sum of i * perm[i] over the published table: any exchange of two entries changes it.
    long weighted = 0;
    // Exchanging entries i and j changes the sum by (i - j) * (perm[j] - perm[i]), which is not
    // zero as long as the entries differ. The sorted check below shows that they do.
    for (int i = 0; i < 256; ++i) {
        weighted += static_cast<long>(i) * firstHalf[static_cast<size_t>(i)];
    }
    EXPECT_EQ(weighted, 4373588L);
    std::sort(firstHalf.begin(), firstHalf.end());
    for (int i = 0; i < 256; ++i) {
        // Once sorted, entry i must equal i, so the 256 values are 0 to 255 with no gap and no
        // duplicate.
        ASSERT_EQ(firstHalf[static_cast<size_t>(i)], i);
    }
}

TEST_F(ShakeTest, GradientsAndSkewFactorsAreTheStandardOnes) {
    const int expected[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                 {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                 {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    for (int i = 0; i < 12; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Shake::grad3[i][k], expected[i][k]) << i << "," << k;
        }
    }
    // The factors are (sqrt(3) - 1) / 2 and (3 - sqrt(3)) / 6, the same expressions the reference
    // noise computes in double precision.
    EXPECT_NEAR(Shake::F2, 0.36602540f, 1e-7f);
    EXPECT_NEAR(Shake::G2, 0.21132487f, 1e-7f);
}

// ---- Noise ----

TEST_F(ShakeTest, NoiseIsZeroAtTheOrigin) {
    // At the origin the first corner has distance zero, so its gradient product is zero. The other
    // two lie at a squared distance of about 0.667, beyond the 0.5 limit, which makes the result
    // exactly zero.
    EXPECT_EQ(Shake::noise(0.0f, 0.0f), 0.0f);
}

TEST_F(ShakeTest, NoiseMatchesTheFormulaWorkedOutIndependently) {
    // The first point falls in the lower triangle of its cell and the second in the upper one. The
    // last two have negative coordinates, which exercise the floor and the wrapping of the table
    // index.
    const Vec2 points[] = {{0.3f, 0.7f}, {0.8f, 0.1f}, {-12.25f, 431.5f}, {-999.375f, 0.625f}};
    for (const Vec2& p : points) {
        EXPECT_NEAR(Shake::noise(p.x, p.y), referenceNoise(p.x, p.y), 2e-4) << p.x << ", " << p.y;
    }
}

TEST_F(ShakeTest, NoiseStaysWithinMinusOneAndOneAndVariesSmoothly) {
    float lowest = 0.0f;
    float highest = 0.0f;
    float largestStep = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The samples run from x = -500 to 499.75 along a sloped line, so both coordinates change
        // and many cells are crossed.
        const float x = -500.0f + static_cast<float>(i) * 0.25f;
        const float y = x * 0.37f + 1000.0f;
        const float value = Shake::noise(x, y);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        largestStep = std::max(largestStep, std::fabs(Shake::noise(x + 0.01f, y) - value));
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    // It really moves, yet a small step in the field is a small step in the offset (a slope
    // below 10), unlike a fresh random value per sample.
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    EXPECT_LT(largestStep, 0.1f);
}

// ---- Damping and the offset ----

TEST_F(ShakeTest, DampingIsFullForTheFirstHalfThenFallsStraightToZero) {
    // From the middle on the damping is 2 * (1 - t): t = 0.6 gives 0.8 and t = 0.9 gives 0.2.
    const struct {
        float t;
        float damping;
    } cases[] = {{0.0f, 1.0f},  {0.25f, 1.0f}, {0.5f, 1.0f}, {0.6f, 0.8f},
                 {0.75f, 0.5f}, {0.9f, 0.2f},  {1.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Shake::damping(c.t), c.damping, 1e-6f) << "t = " << c.t;
    }
}

TEST_F(ShakeTest, TheOffsetIsDampedNoiseTimesTheMagnitude) {
    // The seed has to be predicted before the shake starts, because the reference offsets below
    // are computed from it.
    const float seed = seedDrawnAfter(2024u);
    node->runAction(Shake::create(2.0f, 5.0f, 4.0f));
    // Here t is the elapsed fraction of the 2 second duration, so one tick of 0.5 s adds 0.25.
    const struct {
        float dt;
        float t;
        float damping;
    } steps[] = {{0.5f, 0.25f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.5f, 0.75f, 0.5f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.t);
        tick(step.dt);
        // The speed is the distance travelled through the noise over the whole shake, since it
        // multiplies the fraction and not the seconds. The second coordinate lies 1000 further on,
        // and swapping the two for y gives the axes separate noise.
        const float a = seed + 5.0f * step.t;
        const float b = seed + 1000.0f + 5.0f * step.t;
        ASSERT_TRUE(node->hasAdditionalTransform());
        const engine::AffineTransform& offset = node->getAdditionalTransform();
        EXPECT_NEAR(offset.tx, referenceNoise(a, b) * 4.0 * step.damping, 2e-3);
        EXPECT_NEAR(offset.ty, referenceNoise(b, a) * 4.0 * step.damping, 2e-3);
        // A pure translation.
        EXPECT_EQ(offset.a, 1.0f);
        EXPECT_EQ(offset.b, 0.0f);
        EXPECT_EQ(offset.c, 0.0f);
        EXPECT_EQ(offset.d, 1.0f);
    }
}

TEST_F(ShakeTest, TheOffsetIsGoneOnTheTickTheShakeEnds) {
    node->runAction(Shake::create(0.5f, 5.0f, 5.0f));
    // Four ticks reach 0.4 s of 0.5 s, where the damping is still 0.4 and the offset can be seen.
    // The fifth tick ends the shake and must take the offset with it.
    tick(0.1f, 4);
    EXPECT_TRUE(node->hasAdditionalTransform());
    EXPECT_NE(node->getAdditionalTransform().tx, 0.0f);
    tick(0.1f);
    EXPECT_FALSE(node->hasAdditionalTransform());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNodeToParentTransform().tx, 100.0f);
    EXPECT_EQ(node->getNodeToParentTransform().ty, 200.0f);
}

TEST_F(ShakeTest, TheOffsetIsGoneWhenTheShakeEndsInsideASequence) {
    node->runAction(
        engine::Sequence::create(Shake::create(0.3f, 5.0f, 5.0f), engine::DelayTime::create(1.0f)));
    tick(0.2f);
    EXPECT_TRUE(node->hasAdditionalTransform());
    // The second tick reaches 0.4 s, past the shake's 0.3 s and into the delay. The sequence is
    // still running on the node, so the offset must go when the shake ends and not when the node
    // drops its action.
    tick(0.2f);
    EXPECT_FALSE(node->hasAdditionalTransform());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ShakeTest, AShakeStoppedEarlyLeavesTheNodeUndisplaced) {
    engine::Action* shake = node->runAction(Shake::create(1.0f, 5.0f, 5.0f));
    tick(0.2f);
    ASSERT_TRUE(node->hasAdditionalTransform());
    // Stopping skips the final step at t = 1, so the offset has to be cleared by the stop itself.
    node->stopAction(shake);
    EXPECT_FALSE(node->hasAdditionalTransform());
}

TEST_F(ShakeTest, AShakeLeavesThePositionToOtherActions) {
    node->runAction(Shake::create(1.0f, 5.0f, 5.0f));
    node->runAction(engine::MoveBy::create(1.0f, Vec2(40.0f, 0.0f)));
    tick(0.5f);
    // Halfway, the move has added 20 of its 40 units and the position shows that alone. The jitter
    // appears only in the node's transform, as position plus offset, so the two actions do not
    // disturb each other.
    EXPECT_EQ(node->getPosition(), Vec2(120.0f, 200.0f));
    const engine::AffineTransform& offset = node->getAdditionalTransform();
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().tx, 120.0f + offset.tx);
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().ty, 200.0f + offset.ty);
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(140.0f, 200.0f));
    EXPECT_FALSE(node->hasAdditionalTransform());
}

TEST_F(ShakeTest, TwoShakesStartedTogetherJitterDifferently) {
    Node* other = Node::create();
    scene->addChild(other);
    Shake* first = Shake::create(1.0f, 5.0f, 5.0f);
    Shake* second = Shake::create(1.0f, 5.0f, 5.0f);
    node->runAction(first);
    other->runAction(second);
    // The seeds are read after both shakes were started, because starting is when a shake draws
    // its seed. A uniform value from 0 up to but not including 1 maps to -1000 up to but not
    // including 1000.
    EXPECT_NE(first->getSeed(), second->getSeed());
    EXPECT_GE(first->getSeed(), -1000.0f);
    EXPECT_LT(first->getSeed(), 1000.0f);
    tick(0.25f);
    EXPECT_NE(node->getAdditionalTransform().tx, other->getAdditionalTransform().tx);
    EXPECT_NE(node->getAdditionalTransform().ty, other->getAdditionalTransform().ty);
}

// ---- Construction ----

TEST_F(ShakeTest, CreateRefusesANegativeDurationAndKeepsItsParameters) {
    // A negative duration gives null instead of an action, while a duration of zero is accepted,
    // as the last case of this group shows.
    EXPECT_EQ(Shake::create(-0.5f, 5.0f, 5.0f), nullptr);
    Shake* shake = Shake::create(0.65f, 5.0f, 3.0f);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->getDuration(), 0.65f);
    EXPECT_EQ(shake->getSpeed(), 5.0f);
    EXPECT_EQ(shake->getMagnitude(), 3.0f);
}

TEST_F(ShakeTest, ACloneHasTheSameParametersAndDrawsItsOwnSeed) {
    Shake* shake = Shake::create(1.5f, 4.0f, 6.0f);
    node->runAction(shake);
    Shake* copy = shake->clone();
    EXPECT_EQ(copy->getDuration(), 1.5f);
    EXPECT_EQ(copy->getSpeed(), 4.0f);
    EXPECT_EQ(copy->getMagnitude(), 6.0f);
    // The generator is rewound after the clone was made and before it runs. The match below
    // therefore shows that the seed is drawn at the start and is not copied from the original.
    const float expectedSeed = seedDrawnAfter(99u);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(copy);
    EXPECT_EQ(copy->getSeed(), expectedSeed);
    EXPECT_NE(copy->getSeed(), shake->getSeed());
}

TEST_F(ShakeTest, AZeroLengthShakeLeavesNothingBehind) {
    node->runAction(Shake::create(0.0f, 5.0f, 5.0f));
    // One ordinary frame is enough to finish a shake without length, and neither an offset nor an
    // action may remain.
    tick(1.0f / 60.0f);
    EXPECT_FALSE(node->hasAdditionalTransform());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
