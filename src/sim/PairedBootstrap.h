// The percentile bootstrap of the difference of medians over paired games: the pairs are drawn
// again with replacement many times, the same draws for every measure, and the interval is the
// middle 95 % of the medians' differences. Seeded, so the same games give the same interval.
#pragma once

#include "sim/PairedStatistics.h"

#include <cstdint>
#include <vector>

struct MedianDifference {
    double medianA = 0.0;
    double medianB = 0.0;
    // B's median minus A's.
    Interval difference;
    // (median B - median A) / median A as a fraction; not defined when a median of A is zero.
    Interval relative;
};

class PairedBootstrap {
public:
    static constexpr int kResamples = 10000;

    PairedBootstrap(std::uint64_t seed, int resamples = kResamples);

    // One result per measure; every measure must hold the same number of pairs.
    std::vector<MedianDifference> medians(const std::vector<PairedValues>& measures) const;

    // The median of values[order[k]] with each index i counted `copies[i]` times; `order` sorts
    // the values and `total` is the sum of the copies.
    static double medianOfCopies(const std::vector<long long>& values,
                                 const std::vector<std::size_t>& order,
                                 const std::vector<int>& copies, long long total);

private:
    // How many times each pair is drawn in one resample.
    void drawCopies(std::uint64_t& state, std::vector<int>& copies) const;

    std::uint64_t m_seed;
    int m_resamples;
};
