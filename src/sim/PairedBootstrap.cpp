// The percentile bootstrap of paired medians.
#include "sim/PairedBootstrap.h"

#include "sim/GameSeeds.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

std::vector<std::size_t> sortingOrder(const std::vector<long long>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return values[left] < values[right];
    });
    return order;
}

Interval middleOf(std::vector<double> resampled, double observed) {
    std::sort(resampled.begin(), resampled.end());
    const double tail = (1.0 - PairedStatistics::kConfidence) / 2.0 * 100.0;
    Interval interval;
    interval.defined = !resampled.empty();
    interval.value = observed;
    interval.low = PairedStatistics::percentile(resampled, tail);
    interval.high = PairedStatistics::percentile(resampled, 100.0 - tail);
    return interval;
}

} // namespace

PairedBootstrap::PairedBootstrap(std::uint64_t seed, int resamples)
    // Its own stream, apart from the games' seeds drawn from the same run seed.
    : m_seed(GameSeeds::mix(seed ^ 0xB0075742A9B1E5ULL)), m_resamples(resamples) {}

void PairedBootstrap::drawCopies(std::uint64_t& state, std::vector<int>& copies) const {
    std::fill(copies.begin(), copies.end(), 0);
    const std::uint64_t pairs = copies.size();
    for (std::uint64_t draw = 0; draw < pairs; ++draw) {
        state += kGolden;
        // A splitmix64 stream and a remainder: defined to the bit on every platform, unlike the
        // standard library's distributions; the remainder's bias is below 2^-40 for any run.
        ++copies[static_cast<std::size_t>(GameSeeds::mix(state) % pairs)];
    }
}

double PairedBootstrap::medianOfCopies(const std::vector<long long>& values,
                                       const std::vector<std::size_t>& order,
                                       const std::vector<int>& copies, long long total) {
    // The values at ranks (total - 1) / 2 and total / 2 of the multiset, as the median of an
    // even count is the mean of its two middle values.
    const long long lowRank = (total - 1) / 2;
    const long long highRank = total / 2;
    long long seen = 0;
    double low = 0.0;
    for (std::size_t index : order) {
        const long long next = seen + copies[index];
        if (lowRank >= seen && lowRank < next) {
            low = static_cast<double>(values[index]);
        }
        if (highRank < next) {
            return (low + static_cast<double>(values[index])) / 2.0;
        }
        seen = next;
    }
    return low;
}

std::vector<MedianDifference>
PairedBootstrap::medians(const std::vector<PairedValues>& measures) const {
    std::vector<MedianDifference> results(measures.size());
    if (measures.empty() || measures.front().a.size() < 2) {
        return results;
    }
    const std::size_t pairs = measures.front().a.size();
    const std::vector<int> once(pairs, 1);
    std::vector<std::vector<std::size_t>> orderA;
    std::vector<std::vector<std::size_t>> orderB;
    for (std::size_t m = 0; m < measures.size(); ++m) {
        orderA.push_back(sortingOrder(measures[m].a));
        orderB.push_back(sortingOrder(measures[m].b));
        results[m].medianA = medianOfCopies(measures[m].a, orderA[m], once, pairs);
        results[m].medianB = medianOfCopies(measures[m].b, orderB[m], once, pairs);
    }
    std::vector<std::vector<double>> differences(measures.size());
    std::vector<std::vector<double>> relatives(measures.size());
    std::vector<bool> relativeDefined(measures.size());
    for (std::size_t m = 0; m < measures.size(); ++m) {
        relativeDefined[m] = results[m].medianA != 0.0;
    }
    std::vector<int> copies(pairs);
    std::uint64_t state = m_seed;
    for (int resample = 0; resample < m_resamples; ++resample) {
        drawCopies(state, copies);
        for (std::size_t m = 0; m < measures.size(); ++m) {
            const double a = medianOfCopies(measures[m].a, orderA[m], copies, pairs);
            const double b = medianOfCopies(measures[m].b, orderB[m], copies, pairs);
            differences[m].push_back(b - a);
            // A resample whose median of A is zero has no relative difference: the interval
            // would leave those draws out and claim more than it knows, so there is none.
            relativeDefined[m] = relativeDefined[m] && a != 0.0;
            if (relativeDefined[m]) {
                relatives[m].push_back((b - a) / a);
            }
        }
    }
    for (std::size_t m = 0; m < measures.size(); ++m) {
        MedianDifference& result = results[m];
        result.difference = middleOf(differences[m], result.medianB - result.medianA);
        if (relativeDefined[m]) {
            result.relative =
                middleOf(relatives[m], (result.medianB - result.medianA) / result.medianA);
        }
    }
    return results;
}
