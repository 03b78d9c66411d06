// Summary figures on small sets of known values.
#include "sim/SimStatistics.h"

#include <gtest/gtest.h>

// Checks the summary figures, the choice of a bin width and the histogram against values worked
// out by hand. The figures carry a histogram of their own, so the first test also ties the two
// together by adding up the bins. Empty input is covered separately, because it has no smallest or
// largest value to start from.
TEST(SimStatisticsTest, FiguresOfKnownValues) {
    // Percentiles interpolate between neighbours in the sorted values, at position p/100 * (count
    // - 1). For 1, 3, 4, 7, 10 the p10 position is 0.4, giving 1 + 0.4 * 2 = 1.8, and the p90
    // position is 3.6, giving 7 + 0.6 * 3 = 8.8.
    const struct {
        std::vector<long long> values;
        double mean, median, p10, p25, p75, p90;
        long long min, max;
    } cases[] = {
        {{5}, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5, 5},
        {{1, 2}, 1.5, 1.5, 1.1, 1.25, 1.75, 1.9, 1, 2},
        // Out of order on purpose: the figures are of the sorted values.
        {{10, 1, 7, 3, 4}, 5.0, 4.0, 1.8, 3.0, 7.0, 8.8, 1, 10},
        {{0, 0, 0, 100}, 25.0, 0.0, 0.0, 0.0, 25.0, 70.0, 0, 100},
        {{-4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 16}, 6.0, 6.0, -2.0, 1.0, 11.0, 14.0, -4, 16},
    };
    for (const auto& known : cases) {
        const MeasureStatistics figures = SimStatistics::of(known.values);
        SCOPED_TRACE(known.values.size());
        EXPECT_EQ(figures.count, static_cast<int>(known.values.size()));
        EXPECT_DOUBLE_EQ(figures.mean, known.mean);
        EXPECT_DOUBLE_EQ(figures.median, known.median);
        EXPECT_DOUBLE_EQ(figures.p10, known.p10);
        EXPECT_DOUBLE_EQ(figures.p25, known.p25);
        EXPECT_DOUBLE_EQ(figures.p75, known.p75);
        EXPECT_DOUBLE_EQ(figures.p90, known.p90);
        EXPECT_EQ(figures.min, known.min);
        EXPECT_EQ(figures.max, known.max);
        // A value lost between bins or counted in two of them would make this total differ from
        // the count.
        int binned = 0;
        for (const HistogramBin& bin : figures.histogram) {
            binned += bin.count;
        }
        EXPECT_EQ(binned, figures.count);
    }
}

TEST(SimStatisticsTest, NoValuesGiveZerosAndNoBins) {
    const MeasureStatistics figures = SimStatistics::of({});
    EXPECT_EQ(figures.count, 0);
    EXPECT_EQ(figures.mean, 0.0);
    EXPECT_TRUE(figures.histogram.empty());
    EXPECT_EQ(SimStatistics::percentile({}, 50.0), 0.0);
}

TEST(SimStatisticsTest, BinWidthsAreRoundAndFewEnough) {
    // The width is the smallest of 1, 2, 5, 10, 20, 50 and so on whose bins, starting on multiples
    // of it, stay within the limit. For 0..20 width 1 needs 21 bins, one too many, so it is 2; for
    // 0..40 width 2 needs 21 again, so it is 5.
    const struct {
        long long min, max;
        int bins;
        long long width;
    } cases[] = {
        {1, 7, 20, 1},        {0, 19, 20, 1},   {0, 20, 20, 2},       {0, 39, 20, 2},
        {0, 40, 20, 5},       {0, 99, 20, 5},   {0, 100, 20, 10},     {3, 3, 20, 1},
        {120, 4870, 20, 500}, {-15, 15, 20, 2}, {0, 12345, 10, 2000},
    };
    for (const auto& known : cases) {
        EXPECT_EQ(SimStatistics::binWidth(known.min, known.max, known.bins), known.width)
            << known.min << ".." << known.max << " in " << known.bins;
    }
}

TEST(SimStatisticsTest, HistogramBinsStartOnTheirWidthAndCountEveryValue) {
    const std::vector<HistogramBin> bins = SimStatistics::histogram({-3, 0, 4, 5, 9, 10, 10}, 3);
    // Width 5 covers -3..10 in -5..0, 0..5, 5..10 and 10..15: four bins, too many; width 10 does it
    // in -10..0, 0..10, 10..20.
    ASSERT_EQ(bins.size(), 3u);
    const long long lows[] = {-10, 0, 10};
    // The low edge belongs to a bin and the high edge to the next one: 0, 4, 5 and 9 fall in
    // 0..10, while both tens go to 10..20.
    const int counts[] = {1, 4, 2};
    for (std::size_t i = 0; i < bins.size(); ++i) {
        EXPECT_EQ(bins[i].low, lows[i]);
        EXPECT_EQ(bins[i].high, lows[i] + 10);
        EXPECT_EQ(bins[i].count, counts[i]);
    }
}
