// Level and seam measurements over plain float samples.
#include "LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace soundgen {

namespace {

// Covers `from` up to but not including `to`; the sum is not yet divided by the sample count.
double sumOfSquares(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return sum;
}

// An empty range yields 0.0 rather than a division by zero.
double rmsOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    return to > from ? std::sqrt(sumOfSquares(samples, from, to) / static_cast<double>(to - from))
                     : 0.0;
}

} // namespace

double LevelMeter::rms() const {
    return rmsOf(m_samples, 0, m_samples.size());
}

double LevelMeter::soundingRms() const {
    // At 44100 Hz a window is 441 samples. The minimum of 1 keeps the loop below advancing at very
    // low rates.
    const auto window = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(kWindowSeconds * m_sampleRate)));
    std::vector<double> windowSums;
    for (std::size_t from = 0; from < m_samples.size(); from += window) {
        windowSums.push_back(
            sumOfSquares(m_samples, from, std::min(m_samples.size(), from + window)));
    }
    if (windowSums.empty()) {
        return 0.0;
    }
    const double loudest = *std::max_element(windowSums.begin(), windowSums.end());
    // The sums are energies, so decibels are divided by 10, not 20: 30 dB down is a thousandth of
    // the loudest sum.
    const double floor = loudest * std::pow(10.0, -kSoundingRangeDb / 10.0);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < windowSums.size(); ++i) {
        // In total silence the floor is 0 and every window reaches it; the second test keeps them
        // out, so `count` stays 0.
        if (windowSums[i] >= floor && windowSums[i] > 0.0) {
            sum += windowSums[i];
            // The last window may be short: of 1000 samples in windows of 441, the third holds
            // 118.
            count += std::min(window, m_samples.size() - i * window);
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

double LevelMeter::seamStep() const {
    return m_samples.empty() ? 0.0
                             : std::fabs(static_cast<double>(m_samples.back()) - m_samples.front());
}

// Fewer than two samples have no neighbours and give 0.0.
double LevelMeter::largestStep() const {
    double largest = 0.0;
    for (std::size_t i = 1; i < m_samples.size(); ++i) {
        largest =
            std::max(largest, std::fabs(static_cast<double>(m_samples[i]) - m_samples[i - 1]));
    }
    return largest;
}

double LevelMeter::headRms(double seconds) const {
    const auto count = std::min(m_samples.size(), static_cast<std::size_t>(seconds * m_sampleRate));
    return rmsOf(m_samples, 0, count);
}

// Capping `count` at the sound's length keeps the unsigned start index from wrapping below zero.
double LevelMeter::tailRms(double seconds) const {
    const auto count = std::min(m_samples.size(), static_cast<std::size_t>(seconds * m_sampleRate));
    return rmsOf(m_samples, m_samples.size() - count, m_samples.size());
}

// Amplitude scale: 1.0 is 0 dB and 0.5 about -6 dB. Zero has no logarithm, so it is reported as
// -120.
double LevelMeter::decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

} // namespace soundgen
