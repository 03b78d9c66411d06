// Figures of one measure over paired games (game i played under A and under B with the same
// seed): the difference of the means with a paired t interval and the relative difference of
// the means with an interval from the delta method.
#pragma once

#include <vector>

// A figure with its confidence interval; not `defined` when it cannot be given (fewer than two
// pairs, or a relative figure over a zero).
struct Interval {
    bool defined = false;
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;

    bool holdsZero() const { return low <= 0.0 && high >= 0.0; }
};

// The values of one measure, a[i] and b[i] from the same game under A and under B.
struct PairedValues {
    std::vector<long long> a;
    std::vector<long long> b;
};

class PairedStatistics {
public:
    static constexpr double kConfidence = 0.95;

    static double mean(const std::vector<long long>& values);
    // B's mean minus A's, with the paired t interval: mean(d) +- t(n - 1) sd(d) / sqrt(n) over
    // the differences d = b - a.
    static Interval meanDifference(const PairedValues& values);
    // (mean B - mean A) / mean A as a fraction, with the delta method's interval for a ratio of
    // paired means: the spread of b - R a over the pairs, R = mean B / mean A, divided by
    // mean A, times the same t as the difference.
    static Interval relativeMeanDifference(const PairedValues& values);
    // The percentile (0..100) of sorted values, between neighbouring values where it falls
    // between two, as SimStatistics does for whole numbers.
    static double percentile(const std::vector<double>& sorted, double percent);
};
