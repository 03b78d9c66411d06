// Summary figures.
#include "sim/SimStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down to a multiple of width, also below zero.
long long floorTo(long long value, long long width) {
    // Integer division cuts towards zero, so a negative value that is not a multiple needs one
    // step further down: -7 with width 5 gives quotient -1, then -2, and the result -10. 7 gives
    // 5, and -10 stays -10.
    const long long quotient = value / width;
    return (value % width != 0 && value < 0 ? quotient - 1 : quotient) * width;
}

} // namespace

// The values are taken by copy so they can be sorted here without touching the caller's list;
// percentile and histogram both rely on that order.
MeasureStatistics SimStatistics::of(std::vector<long long> values, int mostBins) {
    MeasureStatistics figures;
    if (values.empty()) {
        return figures;
    }
    std::sort(values.begin(), values.end());
    figures.count = static_cast<int>(values.size());
    // Sums in a fixed (sorted) order, so the mean is the same to the last bit on every run.
    long double sum = 0.0L;
    for (long long value : values) {
        sum += static_cast<long double>(value);
    }
    figures.mean = static_cast<double>(sum / static_cast<long double>(values.size()));
    figures.median = percentile(values, 50.0);
    figures.p10 = percentile(values, 10.0);
    figures.p25 = percentile(values, 25.0);
    figures.p75 = percentile(values, 75.0);
    figures.p90 = percentile(values, 90.0);
    figures.p99 = percentile(values, 99.0);
    figures.min = values.front();
    figures.max = values.back();
    figures.histogram = histogram(values, mostBins);
    return figures;
}

double SimStatistics::percentile(const std::vector<long long>& sorted, double percent) {
    if (sorted.empty()) {
        return 0.0;
    }
    // The position counts in steps between the sorted values. For 10, 20, 40, 80 at 25 percent it
    // is 0.25 * 3 = 0.75, so the result lies three quarters of the way from 10 to 20, at 17.5.
    const double position =
        std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At 100 percent `below` is already the last index, and the next one would be past the end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return static_cast<double>(sorted[below]) +
           fraction * static_cast<double>(sorted[above] - sorted[below]);
}

long long SimStatistics::binWidth(long long min, long long max, int mostBins) {
    const int bins = std::max(1, mostBins);
    for (long long power = 1;; power *= 10) {
        for (long long step : {1LL, 2LL, 5LL}) {
            const long long width = step * power;
            // Both ends are floored before counting, because 9 to 11 spans two bins of width 10
            // although the values are only 2 apart. For 3 to 47 in 5 bins, widths 1, 2 and 5 need
            // 45, 23 and 10 bins; width 10 needs 5 and is returned.
            if ((floorTo(max, width) - floorTo(min, width)) / width + 1 <= bins) {
                return width;
            }
        }
    }
}

std::vector<HistogramBin> SimStatistics::histogram(const std::vector<long long>& sorted,
                                                   int mostBins) {
    std::vector<HistogramBin> bins;
    if (sorted.empty()) {
        return bins;
    }
    const long long width = binWidth(sorted.front(), sorted.back(), mostBins);
    const long long first = floorTo(sorted.front(), width);
    const long long count = (floorTo(sorted.back(), width) - first) / width + 1;
    // Bins without values are made too, so the ranges join up without gaps.
    for (long long i = 0; i < count; ++i) {
        bins.push_back({first + i * width, first + (i + 1) * width, 0});
    }
    for (long long value : sorted) {
        // `first` is at or below the smallest value, so the index is never negative: with bins
        // from 0 of width 10, 47 lands in bin 4.
        ++bins[static_cast<std::size_t>((value - first) / width)].count;
    }
    return bins;
}
