// The interval arithmetic of a comparison against values worked out by hand and from tables:
// Student's t, the paired t interval, the delta-method interval of a relative difference, and
// the bootstrap's medians against a plain sort.
#include "sim/PairedStatistics.h"

#include "sim/PairedBootstrap.h"
#include "sim/SimStatistics.h"
#include "sim/StudentT.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Two sides of five games: differences 2, 1, 0, 3, 2 (mean 1.6, sample variance 1.3).
const PairedValues kSmallTable = {{10, 12, 9, 11, 13}, {12, 13, 9, 14, 15}};

} // namespace

// The first argument is a two-sided confidence level, so 0.95 leaves 2.5% in either tail: with 4
// degrees of freedom the answer is 2.7764451, the factor the five-pair intervals below rely on. At
// 1000 degrees the value is already close to the normal distribution's 1.96.
TEST(PairedStatisticsTest, CriticalValuesMatchTheTable) {
    const struct {
        int degrees;
        double value;
    } table[] = {{1, 12.7062047}, {2, 4.3026527},  {4, 2.7764451},
                 {10, 2.2281389}, {30, 2.0422725}, {1000, 1.9623391}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.degrees);
        EXPECT_NEAR(StudentT::criticalValue(0.95, row.degrees), row.value, 1e-6);
    }
    // Student's t is symmetric about zero, so half of the mass lies below 0 for whatever degrees
    // of freedom, and the masses below -t and below t add up to 1.
    EXPECT_DOUBLE_EQ(StudentT::cumulative(0.0, 7), 0.5);
    EXPECT_NEAR(StudentT::cumulative(-2.0, 7) + StudentT::cumulative(2.0, 7), 1.0, 1e-12);
}

TEST(PairedStatisticsTest, PairedTIntervalOfASmallTableWorkedByHand) {
    // 1.6 +- 2.7764451 * sqrt(1.3) / sqrt(5).
    const Interval difference = PairedStatistics::meanDifference(kSmallTable);
    // An assertion that stops the test, since the numbers checked after it mean nothing in an
    // undefined interval.
    ASSERT_TRUE(difference.defined);
    EXPECT_NEAR(difference.value, 1.6, 1e-12);
    EXPECT_NEAR(difference.low, 0.1842852, 1e-6);
    EXPECT_NEAR(difference.high, 3.0157148, 1e-6);
    // The low end, 0.184, is above zero, so zero lies outside the interval.
    EXPECT_FALSE(difference.holdsZero());
}

TEST(PairedStatisticsTest, RelativeIntervalOfASmallTableWorkedByHand) {
    // R = 12.6 / 11; the residuals b - R a have the sample deviation 1.0652; the half width is
    // 2.7764451 * 1.0652 / (sqrt(5) * 11).
    const Interval relative = PairedStatistics::relativeMeanDifference(kSmallTable);
    // The sides' means are 55 / 5 = 11 and 63 / 5 = 12.6, so the value is 12.6 / 11 - 1 = 0.1455.
    // The half width comes to 0.1202, which gives the ends 0.0252 and 0.2657 below.
    ASSERT_TRUE(relative.defined);
    EXPECT_NEAR(relative.value, 1.6 / 11.0, 1e-12);
    EXPECT_NEAR(relative.low, 0.0252132, 1e-6);
    EXPECT_NEAR(relative.high, 0.2656959, 1e-6);
}

// One pair leaves 0 degrees of freedom and no sample variance, so neither interval exists.
TEST(PairedStatisticsTest, NoIntervalFromOnePairOrOverAZeroMean) {
    const PairedValues onePair = {{3}, {5}};
    EXPECT_FALSE(PairedStatistics::meanDifference(onePair).defined);
    EXPECT_FALSE(PairedStatistics::relativeMeanDifference(onePair).defined);
    const PairedValues zeroA = {{0, 0, 0}, {1, 0, 2}};
    // The differences 1, 0 and 2 have an ordinary t interval. The relative one would divide by the
    // mean of a, which is 0 here, and is therefore reported as undefined instead of infinite.
    EXPECT_TRUE(PairedStatistics::meanDifference(zeroA).defined);
    EXPECT_FALSE(PairedStatistics::relativeMeanDifference(zeroA).defined);
}

TEST(PairedStatisticsTest, IdenticalSidesGiveAZeroWidthIntervalAtZero) {
    const PairedValues same = {{4, 8, 15, 16, 23, 42}, {4, 8, 15, 16, 23, 42}};
    for (const Interval& interval :
         {PairedStatistics::meanDifference(same), PairedStatistics::relativeMeanDifference(same)}) {
        // With b equal to a the differences have no spread, so both ends must fall on zero
        // exactly; the checks below allow no rounding tolerance.
        ASSERT_TRUE(interval.defined);
        EXPECT_EQ(interval.low, 0.0);
        EXPECT_EQ(interval.high, 0.0);
        EXPECT_TRUE(interval.holdsZero());
    }
    // medians() takes a list of tables and gives a result per table, hence front() for the single
    // one. Drawing whole pairs gives both sides the same resample, so their medians cannot drift
    // apart.
    const MedianDifference median = PairedBootstrap(1).medians({same}).front();
    EXPECT_EQ(median.difference.low, 0.0);
    EXPECT_EQ(median.difference.high, 0.0);
    EXPECT_EQ(median.relative.low, 0.0);
    EXPECT_EQ(median.relative.high, 0.0);
}

// Checks the shortcut that counts copies instead of writing them out. For the values 5, 2, 5 with
// the copies 1, 2, 0, the written-out list is 2, 2, 5 and both ways must give 2.
TEST(PairedBootstrapTest, MedianOfCopiesIsTheMedianOfTheRepeatedValues) {
    // The standard fixes the output of mt19937 for a given seed, and the plain remainders below
    // avoid the library's distributions, whose results may differ between platforms.
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const std::size_t size = 1 + random() % 9;
        std::vector<long long> values(size);
        std::vector<int> copies(size);
        std::vector<long long> repeated;
        for (std::size_t i = 0; i < size; ++i) {
            // Seven possible values for up to nine entries make ties frequent, and a copy count of
            // 0 leaves a value out as a resample does.
            values[i] = static_cast<long long>(random() % 7);
            copies[i] = static_cast<int>(random() % 3);
            repeated.insert(repeated.end(), static_cast<std::size_t>(copies[i]), values[i]);
        }
        // If no value was copied there is no median to compare; with a single value this happens
        // whenever its count is 0.
        if (repeated.empty()) {
            continue;
        }
        std::vector<std::size_t> order(size);
        for (std::size_t i = 0; i < size; ++i) {
            order[i] = i;
        }
        // Sorts indices, not values, so that values and copies stay matched by position. Equal
        // values may come out in either order, which does not change the median.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t l, std::size_t r) { return values[l] < values[r]; });
        std::sort(repeated.begin(), repeated.end());
        SCOPED_TRACE(trial);
        EXPECT_DOUBLE_EQ(PairedBootstrap::medianOfCopies(values, order, copies,
                                                         static_cast<long long>(repeated.size())),
                         SimStatistics::percentile(repeated, 50.0));
    }
}

TEST(PairedBootstrapTest, AShiftOfEveryPairIsTheWholeInterval) {
    // b = a + 5 in every pair: every resample's medians are 5 apart, whichever pairs it draws.
    PairedValues shifted;
    for (long long value : {3, 9, 4, 12, 7, 7, 1, 20, 5}) {
        shifted.a.push_back(value);
        shifted.b.push_back(value + 5);
    }
    const MedianDifference median = PairedBootstrap(11).medians({shifted}).front();
    // Sorted, a is 1, 3, 4, 5, 7, 7, 9, 12, 20, whose fifth of nine values is 7; the shift makes
    // it 12 for b.
    EXPECT_EQ(median.medianA, 7.0);
    EXPECT_EQ(median.medianB, 12.0);
    EXPECT_EQ(median.difference.value, 5.0);
    EXPECT_EQ(median.difference.low, 5.0);
    EXPECT_EQ(median.difference.high, 5.0);
    // The shift stays 5 but the median of a varies between resamples, so the relative interval has
    // a width and just its sign is checked.
    EXPECT_GT(median.relative.low, 0.0);
}

TEST(PairedBootstrapTest, TheSameSeedGivesTheSameIntervalsAndTheyHoldTheObservedValue) {
    std::mt19937 random(8);
    PairedValues noisy;
    for (int game = 0; game < 300; ++game) {
        const long long a = 100 + static_cast<long long>(random() % 400);
        noisy.a.push_back(a);
        // The remainder is 0 to 60, so b - a runs from -20 to 40 and is 10 on average: noise
        // around a real shift.
        noisy.b.push_back(a + static_cast<long long>(random() % 61) - 20);
    }
    // Two fresh objects, not two calls on one, so that both start from the same seed.
    const MedianDifference first = PairedBootstrap(42).medians({noisy}).front();
    const MedianDifference again = PairedBootstrap(42).medians({noisy}).front();
    EXPECT_EQ(first.difference.low, again.difference.low);
    EXPECT_EQ(first.difference.high, again.difference.high);
    EXPECT_EQ(first.relative.low, again.relative.low);
    EXPECT_LT(first.difference.low, first.difference.value);
    EXPECT_GT(first.difference.high, first.difference.value);
    EXPECT_LT(first.difference.low, first.difference.high);
}

TEST(PairedBootstrapTest, ARelativeMedianOverAZeroMedianIsNotGiven) {
    // The sorted sides are 0, 0, 0, 1 and 0, 1, 1, 2, with the medians 0 and 1. Their difference
    // is 1, but a ratio over the median of a would divide by zero.
    const PairedValues mostlyZero = {{0, 0, 0, 1}, {1, 0, 2, 1}};
    const MedianDifference median = PairedBootstrap(5, 200).medians({mostlyZero}).front();
    EXPECT_TRUE(median.difference.defined);
    EXPECT_FALSE(median.relative.defined);
}
