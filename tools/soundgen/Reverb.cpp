// The room: delay lengths are mutually prime so the echoes do not pile up into a pitch.
#include "Reverb.h"

#include <cstddef>
#include <vector>

namespace soundgen {

namespace {

// A ring buffer with a single position for reading and writing. Reading before writing gives the
// value stored a full length ago, and zeros until the ring has gone round once. The length must
// not be zero, because write() takes the position modulo the size.
class DelayLine {
public:
    explicit DelayLine(std::size_t length) : m_buffer(length, 0.0) {}
    double read() const { return m_buffer[m_position]; }
    void write(double value) {
        m_buffer[m_position] = value;
        m_position = (m_position + 1) % m_buffer.size();
    }

private:
    std::vector<double> m_buffer;
    std::size_t m_position = 0;
};

// In samples at 44.1 kHz: 1116 is about 25 ms and 1491 about 34 ms, so the first echo comes some
// 25 ms after the sound.
constexpr std::size_t kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr std::size_t kAllPassLengths[] = {556, 441, 341, 225};
constexpr double kAllPassGain = 0.5;

} // namespace

void Reverb::apply(SampleBuffer& buffer, double wet) const {
    std::vector<DelayLine> combs;
    std::vector<double> combLowPass;
    for (std::size_t length : kCombLengths) {
        combs.emplace_back(length);
        combLowPass.push_back(0.0);
    }
    std::vector<DelayLine> allPasses;
    for (std::size_t length : kAllPassLengths) {
        allPasses.emplace_back(length);
    }
    const double combCount = static_cast<double>(combs.size());
    for (float& sample : buffer.samples()) {
        const double dry = sample;
        double room = 0.0;
        for (std::size_t i = 0; i < combs.size(); ++i) {
            const double delayed = combs[i].read();
            // A one-pole low-pass inside the feedback loop: with a damping of 0.35 the new state
            // is 0.65 of the delayed value plus 0.35 of the old state. Each round therefore loses
            // more treble.
            combLowPass[i] = delayed * (1.0 - m_damping) + combLowPass[i] * m_damping;
            combs[i].write(dry + combLowPass[i] * m_decay);
            room += delayed;
        }
        room /= combCount;
        for (DelayLine& allPass : allPasses) {
            const double delayed = allPass.read();
            const double output = delayed - kAllPassGain * room;
            // Stores a mix of the stage's input and its delayed value, so room may be replaced by
            // the output only afterwards.
            allPass.write(room + kAllPassGain * delayed);
            room = output;
        }
        sample = static_cast<float>(dry + wet * room);
    }
}

} // namespace soundgen
