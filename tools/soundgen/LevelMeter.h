// Levels and seams of a decoded sound: what the generator checks before it accepts a file.
// An effect's level is measured over its sounding part only, so the silence a short effect
// ends in does not make it seem quieter than it is heard.
#pragma once

#include <vector>

namespace soundgen {

class LevelMeter {
public:
    // Windows of 10 ms; those within 30 dB of the loudest window are the sounding part.
    static constexpr double kWindowSeconds = 0.01;
    static constexpr double kSoundingRangeDb = 30.0;

    LevelMeter(const std::vector<float>& samples, int sampleRate)
        : m_samples(samples), m_sampleRate(sampleRate) {}

    // Root mean square over every sample, and over the sounding windows.
    double rms() const;
    double soundingRms() const;
    // The jump from the last sample back to the first, as a loop plays it, and the largest
    // jump between neighbours inside the sound.
    double seamStep() const;
    double largestStep() const;
    // Root mean square of the first and of the last `seconds`.
    double headRms(double seconds) const;
    double tailRms(double seconds) const;

    static double decibels(double level);

private:
    const std::vector<float>& m_samples;
    int m_sampleRate;
};

} // namespace soundgen
