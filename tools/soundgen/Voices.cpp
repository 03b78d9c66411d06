// Voice rendering: phase is integrated sample by sample so glides stay click-free, and every
// voice ends with a raised-cosine release instead of a cut.
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNoiseReleaseSeconds = 0.006;

// A smooth rise over the attack (sine squared), then an exponential fall.
double envelope(double t, double attack, double decay) {
    // Both branches give 1 at t equal to attack, so the level does not jump there. An attack of 0
    // skips this branch and its division.
    if (t < attack) {
        const double rise = std::sin(0.5 * kPi * t / attack);
        return rise * rise;
    }
    return std::exp(-(t - attack) / decay);
}

// 1 until the last `seconds` of a voice, then down to 0.
double release(double t, double length, double seconds) {
    const double left = length - t;
    if (left >= seconds) {
        return 1.0;
    }
    // With 3 ms left of a 6 ms release the factor is 0.5. The clamp matters because start and end
    // are rounded to whole samples, so t can run slightly past the length, where the cosine would
    // otherwise lift the level again.
    return 0.5 - 0.5 * std::cos(kPi * std::max(0.0, left) / seconds);
}

double glideHz(const Tone& tone, double t) {
    if (tone.endHz <= 0.0 || tone.glideSeconds <= 0.0) {
        return tone.startHz;
    }
    const double progress = std::min(1.0, t / tone.glideSeconds);
    // Equal times cover equal pitch ratios: 480 to 960 Hz over 0.045 s passes about 679 Hz
    // halfway. Once progress reaches 1 the tone holds endHz.
    return tone.startHz * std::pow(tone.endHz / tone.startHz, progress);
}

} // namespace

std::vector<Partial> bellPartials() {
    return {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.6}, {3.0, 0.12, 0.4}, {4.16, 0.07, 0.25}};
}

std::vector<Partial> pluckPartials() {
    return {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.45}, {3.0, 0.15, 0.3}, {4.0, 0.06, 0.2}};
}

std::vector<Partial> sinePartial() {
    // One default Partial: ratio, gain and decay scale all 1.
    return std::vector<Partial>(1);
}

double noteHz(double midiNote) {
    // Twelve notes double the frequency, and fractions such as 59.7 detune; 60 gives about 261.6
    // Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Voices are summed into what the buffer already holds, so overlapping ones may exceed 1 until
// normalize() scales the result.
void addTone(SampleBuffer& buffer, const Tone& tone) {
    const std::size_t first = buffer.indexAt(tone.start);
    const std::size_t last = buffer.indexAt(tone.start + tone.length);
    const double nyquist = SampleBuffer::kSampleRate * 0.5;
    static const std::vector<Partial> kPlainSine = sinePartial();
    const std::vector<Partial>& partials = tone.partials.empty() ? kPlainSine : tone.partials;
    std::vector<double> phases(partials.size(), 0.0);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleBuffer::kSampleRate;
        const double baseHz = glideHz(tone, t);
        double value = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            const double hz = baseHz * partial.ratio;
            // The phase advances even while the partial is muted, so its phase stays in step with
            // the glide.
            phases[p] += 2.0 * kPi * hz / SampleBuffer::kSampleRate;
            // A partial above Nyquist would fold back as a stray whistle.
            if (hz < nyquist * 0.9) {
                // The limit is 19845 Hz, tested per sample because a glide can cross it mid-voice.
                // A bell's 4.16 partial has decay scale 0.25, so with a tone decay of 0.4 s it
                // falls to 1/e in 0.1 s.
                value += partial.gain * std::sin(phases[p]) *
                         envelope(t, tone.attack, tone.decay * partial.decayScale);
            }
        }
        buffer.add(i, tone.gain * value * release(t, tone.length, tone.release));
    }
}

void addNoiseBurst(SampleBuffer& buffer, const NoiseBurst& burst, Noise& noise) {
    // A new filter for each burst, so no state carries over from the previous one.
    StateVariableFilter filter(burst.filter, burst.q);
    const std::size_t first = buffer.indexAt(burst.start);
    const std::size_t last = buffer.indexAt(burst.start + burst.length);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleBuffer::kSampleRate;
        const double progress = std::min(1.0, t / burst.length);
        // The sweep spans the whole burst: 700 to 3200 Hz is at about 1497 Hz halfway. Both
        // frequencies must be above zero for the ratio to work.
        const double corner = burst.startHz * std::pow(burst.endHz / burst.startHz, progress);
        const double filtered = filter.process(noise.bipolar(), corner);
        buffer.add(i, burst.gain * filtered * envelope(t, burst.attack, burst.decay) *
                          release(t, burst.length, kNoiseReleaseSeconds));
    }
}

} // namespace soundgen
