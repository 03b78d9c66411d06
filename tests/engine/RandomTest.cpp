// Tests of the shared random generator: reproducible seeding, separate streams and ranges.
#include "engine/services/Random.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Checks the shared random generator through fixed seeds: a test seeds the one shared instance,
// draws from it, and compares the sequences or bounds it gets. Sequences are collected by this
// helper and rewound by seeding again with the same number. The instance keeps its state from one
// test to the next, so a test whose result depends on the numbers drawn has to seed first.
std::vector<int> drawInts(engine::Random& random, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.uniformInt(0, 1000000));
    }
    return values;
}

class RandomTest : public ::testing::Test {
protected:
    engine::Random& random = engine::Random::shared();
};

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    random.seed(20240611u);
    const std::vector<int> first = drawInts(random, 50);
    // Drawn after the fifty integers in both runs, so equal reals also need the generator to stand
    // at the same point after them.
    const double firstReal = random.uniformReal(0.0, 1.0);

    random.seed(20240611u);
    const std::vector<int> second = drawInts(random, 50);
    const double secondReal = random.uniformReal(0.0, 1.0);

    EXPECT_EQ(first, second);
    EXPECT_EQ(firstReal, secondReal);
}

TEST_F(RandomTest, DifferentSeedsGiveDifferentSequences) {
    random.seed(1u);
    const std::vector<int> first = drawInts(random, 20);
    random.seed(2u);
    EXPECT_NE(drawInts(random, 20), first);
}

TEST_F(RandomTest, ShufflesDoNotShiftTheDrawSequence) {
    random.seed(77u);
    const std::vector<int> undisturbed = drawInts(random, 20);

    random.seed(77u);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) {
        deck[static_cast<size_t>(i)] = i;
    }
    // The shuffle takes its numbers between the seeding and the draws. If it shared a stream with
    // uniformInt, the twenty draws would start further along and differ from the undisturbed ones.
    std::shuffle(deck.begin(), deck.end(), random.shuffleGenerator());

    EXPECT_EQ(drawInts(random, 20), undisturbed);
}

TEST_F(RandomTest, EffectsDrawsDoNotShiftTheDrawSequence) {
    random.seed(77u);
    const std::vector<int> undisturbed = drawInts(random, 20);

    random.seed(77u);
    for (int i = 0; i < 500; ++i) {
        const double spread = random.effectsUniformReal(-1.0, 1.0);
        ASSERT_GE(spread, -1.0);
        ASSERT_LT(spread, 1.0);
    }
    EXPECT_EQ(drawInts(random, 20), undisturbed);
}

TEST_F(RandomTest, SeedResetsTheShuffleGeneratorToItsOwnStream) {
    random.seed(5u);
    const auto shuffleFirst = random.shuffleGenerator()();
    const auto drawFirst = random.generator()();
    // Moves the draw generator far from its seeded state, so the match below can only come from
    // seeding again.
    random.generator().discard(1000);

    random.seed(5u);
    EXPECT_EQ(random.shuffleGenerator()(), shuffleFirst);
    EXPECT_EQ(random.generator()(), drawFirst);
    // Two generators started from the same state would pass the checks above, so the first outputs
    // must also differ.
    EXPECT_NE(shuffleFirst, drawFirst);
}

TEST_F(RandomTest, UniformIntStaysInTheClosedRangeAndReachesBothEnds) {
    struct Range {
        int low;
        int high;
    };
    // The last two ranges touch the ends of int, where a step such as high + 1 would overflow.
    const Range ranges[] = {
        {0, 5}, {-3, 3}, {1, 2}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    random.seed(99u);
    for (const Range& range : ranges) {
        SCOPED_TRACE(std::to_string(range.low) + ".." + std::to_string(range.high));
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int value = random.uniformInt(range.low, range.high);
            ASSERT_GE(value, range.low);
            ASSERT_LE(value, range.high);
            seen.insert(value);
        }
        // With at most 7 values and 5000 draws, missing one has odds below 1 in 10^300.
        EXPECT_EQ(seen.size(), static_cast<size_t>(range.high - range.low + 1));
    }
}

TEST_F(RandomTest, UniformIntOverTheWholeIntRangeIsAccepted) {
    random.seed(3u);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(random.uniformInt(INT_MIN, INT_MAX));
    }
    // Repeats are rare among 100 draws from 2^32 values, while a stuck or badly narrowed range
    // would fall short of 91 distinct ones.
    EXPECT_GT(seen.size(), 90u);
}

TEST_F(RandomTest, DegenerateIntRangesGiveLow) {
    EXPECT_EQ(random.uniformInt(4, 4), 4);
    EXPECT_EQ(random.uniformInt(INT_MIN, INT_MIN), INT_MIN);
    // A reversed range gives its first argument, 9, and not a value between 2 and 9.
    EXPECT_EQ(random.uniformInt(9, 2), 9);
}

TEST_F(RandomTest, UniformRealStaysInTheHalfOpenRange) {
    random.seed(123u);
    // Both starting values lie outside the range, so the first draw replaces them.
    double smallest = 1.0;
    double largest = -1.0;
    for (int i = 0; i < 20000; ++i) {
        const double value = random.uniformReal(-0.5, 0.25);
        ASSERT_GE(value, -0.5);
        ASSERT_LT(value, 0.25);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // The lowest 0.01 is 1/75 of the range's width of 0.75, so about 267 of the 20000 draws should
    // land there.
    EXPECT_LT(smallest, -0.49);
    EXPECT_GT(largest, 0.24);
}

TEST_F(RandomTest, DegenerateRealRangesGiveLow) {
    EXPECT_EQ(random.uniformReal(2.5, 2.5), 2.5);
    EXPECT_EQ(random.uniformReal(3.0, -1.0), 3.0);
}

TEST_F(RandomTest, SharedIsOneInstance) {
    EXPECT_EQ(&engine::Random::shared(), &engine::Random::shared());
}

} // namespace
