// Figures of paired games.
#include "sim/PairedStatistics.h"

#include "sim/StudentT.h"

#include <algorithm>
#include <cmath>

namespace {

// The sample standard deviation (n - 1 below), summed in the pairs' order so that a run's
// figures are the same to the last bit whatever order its games ended in.
double spread(const std::vector<double>& values) {
    long double sum = 0.0L;
    for (double value : values) {
        sum += value;
    }
    const long double mean = sum / static_cast<long double>(values.size());
    long double squares = 0.0L;
    for (double value : values) {
        squares += (value - mean) * (value - mean);
    }
    // Dividing by n - 1 needs at least two values: size() is unsigned, so an empty vector would
    // wrap round, and one value would divide by zero. Both callers return before this for fewer
    // than two pairs.
    return std::sqrt(static_cast<double>(squares / static_cast<long double>(values.size() - 1)));
}

// The degrees of freedom are one less than the pairs, so 10 pairs ask for 9.
double criticalValue(std::size_t pairs) {
    return StudentT::criticalValue(PairedStatistics::kConfidence, static_cast<int>(pairs) - 1);
}

} // namespace

double PairedStatistics::mean(const std::vector<long long>& values) {
    if (values.empty()) {
        return 0.0;
    }
    long double sum = 0.0L;
    for (long long value : values) {
        sum += static_cast<long double>(value);
    }
    return static_cast<double>(sum / static_cast<long double>(values.size()));
}

Interval PairedStatistics::meanDifference(const PairedValues& values) {
    const std::size_t pairs = values.a.size();
    Interval interval;
    // The interval returned here still has `defined` false, so its zeros are not to be read as a
    // measured difference of zero.
    if (pairs < 2 || values.b.size() != pairs) {
        return interval;
    }
    std::vector<double> differences(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        // Subtracting as whole numbers first keeps a small difference between two large values
        // exact; only the result is converted.
        differences[i] = static_cast<double>(values.b[i] - values.a[i]);
    }
    const double half =
        criticalValue(pairs) * spread(differences) / std::sqrt(static_cast<double>(pairs));
    interval.defined = true;
    interval.value = mean(values.b) - mean(values.a);
    interval.low = interval.value - half;
    interval.high = interval.value + half;
    return interval;
}

Interval PairedStatistics::relativeMeanDifference(const PairedValues& values) {
    const std::size_t pairs = values.a.size();
    Interval interval;
    const double meanA = mean(values.a);
    if (pairs < 2 || values.b.size() != pairs || meanA == 0.0) {
        return interval;
    }
    const double ratio = mean(values.b) / meanA;
    std::vector<double> residuals(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        // What is left of b once A's value is scaled by the ratio. With a = 10, 20 and b = 12, 18
        // both means are 15, the ratio is 1 and the residuals are 2 and -2.
        residuals[i] = static_cast<double>(values.b[i]) - ratio * static_cast<double>(values.a[i]);
    }
    // The absolute value keeps `half` from going negative when A's mean is below zero, which would
    // swap low and high.
    const double half = criticalValue(pairs) * spread(residuals) /
                        (std::sqrt(static_cast<double>(pairs)) * std::fabs(meanA));
    interval.defined = true;
    interval.value = ratio - 1.0;
    interval.low = interval.value - half;
    interval.high = interval.value + half;
    return interval;
}

double PairedStatistics::percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) {
        return 0.0;
    }
    const double rank = percent / 100.0 * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(rank));
    // At 100 percent `below` is already the last index, so `above` is held there. For five values,
    // 97.5 percent gives rank 3.9: nine tenths of the way from sorted[3] to sorted[4].
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * share;
}
