// Sample storage and the finishing passes shared by every effect.
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Negative lengths count as zero; 0.07 s gives 3087 samples.
SampleBuffer::SampleBuffer(double seconds)
    : m_samples(static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate)), 0.0f) {
}

// Negative times give 0, so two calls make a half-open range that stays inside the buffer.
std::size_t SampleBuffer::indexAt(double seconds) const {
    const double index = std::round(std::max(0.0, seconds) * kSampleRate);
    return std::min(m_samples.size(), static_cast<std::size_t>(index));
}

void SampleBuffer::add(std::size_t index, double value) {
    if (index < m_samples.size()) {
        m_samples[index] += static_cast<float>(value);
    }
}

double SampleBuffer::peak() const {
    double largest = 0.0;
    for (float sample : m_samples) {
        largest = std::max(largest, std::fabs(static_cast<double>(sample)));
    }
    return largest;
}

double SampleBuffer::rms() const {
    if (m_samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float sample : m_samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(m_samples.size()));
}

// The state starts at zero, so a constant offset is not gone at once but decays: with r about
// 0.99715, a steady 0.5 comes out as 0.5, 0.4986, 0.4972 and so on.
void SampleBuffer::removeDc() {
    // y[n] = x[n] - x[n-1] + r * y[n-1]; r close to 1 puts the corner near 20 Hz.
    const double r = 1.0 - 2.0 * kPi * 20.0 / kSampleRate;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (float& sample : m_samples) {
        const double in = sample;
        const double out = in - previousIn + r * previousOut;
        // Keeps the unfiltered value, since the sample itself is overwritten in place below.
        previousIn = in;
        previousOut = out;
        sample = static_cast<float>(out);
    }
}

void SampleBuffer::removeMean() {
    if (m_samples.empty()) {
        return;
    }
    double sum = 0.0;
    for (float sample : m_samples) {
        sum += sample;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(m_samples.size()));
    for (float& sample : m_samples) {
        sample -= mean;
    }
}

void SampleBuffer::foldInto(std::size_t loopSamples) {
    // A loop length of 0 empties the buffer and must not reach the modulo below; a length past the
    // end pads with silence.
    if (loopSamples == 0 || loopSamples >= m_samples.size()) {
        m_samples.resize(loopSamples, 0.0f);
        return;
    }
    for (std::size_t i = loopSamples; i < m_samples.size(); ++i) {
        // A tail longer than the loop wraps round several times: 1, 2, 3, 4, 5 folded to two
        // samples gives 1+3+5 = 9 and 2+4 = 6.
        m_samples[i % loopSamples] += m_samples[i];
    }
    m_samples.resize(loopSamples);
}

void SampleBuffer::fadeOutTail(double seconds) {
    const std::size_t length =
        std::min(m_samples.size(), static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
    const std::size_t start = m_samples.size() - length;
    for (std::size_t i = 0; i < length; ++i) {
        // Counting from i + 1 makes t exactly 1 on the last sample, where the factor is 0. Four
        // samples get about 0.85, 0.5, 0.15 and 0.
        const double t = static_cast<double>(i + 1) / static_cast<double>(length);
        m_samples[start + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * t));
    }
}

void SampleBuffer::normalize(double target) {
    const double current = peak();
    // Silence has no gain that could reach the target, and dividing by its peak would fail.
    if (current <= 0.0) {
        return;
    }
    // Quiet buffers are raised as well as loud ones lowered: peak 0.8 with target 0.4 gives a gain
    // of 0.5.
    const auto gain = static_cast<float>(target / current);
    for (float& sample : m_samples) {
        sample *= gain;
    }
}

} // namespace soundgen
