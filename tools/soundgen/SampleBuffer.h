// A mono sound being made: 44.1 kHz float samples that voices are mixed into, with the level
// measurements and the final touches (DC removal, tail fade, normalising) every effect gets.
#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;

    // Silence of the given length, rounded to whole samples.
    explicit SampleBuffer(double seconds);

    std::size_t size() const { return m_samples.size(); }
    double seconds() const { return static_cast<double>(m_samples.size()) / kSampleRate; }
    const std::vector<float>& samples() const { return m_samples; }
    std::vector<float>& samples() { return m_samples; }

    // The sample index of a time; times past the end give size().
    std::size_t indexAt(double seconds) const;
    // Adds to one sample; indices past the end are dropped, so voices may ring past the end.
    void add(std::size_t index, double value);

    // Largest absolute sample, and the root mean square over the whole buffer.
    double peak() const;
    double rms() const;

    // Removes any constant offset the voices left (a one-pole high-pass at about 20 Hz).
    void removeDc();
    // For a loop: subtracts the average, which takes the offset away without the filter's
    // start-up, so the end still flows into the start.
    void removeMean();
    // Makes the buffer a loop of `loopSamples`: what rang on past that point (notes and the
    // room's tail) is added onto the start, as it would sound when the loop comes round again,
    // and the rest is dropped.
    void foldInto(std::size_t loopSamples);
    // A raised-cosine fade over the last `seconds`, so the sound always ends in silence.
    void fadeOutTail(double seconds);
    // Scales the whole buffer so that its peak is `target` (0..1).
    void normalize(double target);

private:
    std::vector<float> m_samples;
};

} // namespace soundgen
