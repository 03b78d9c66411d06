// What a player will hear from a written file: decoded again with libmpg123 or libvorbisfile,
// its length, peak level and samples, so that clipping, a wrong length, a level or a seam
// shows up in the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    long frames = 0; // samples per channel
    double peak = 0.0;
    // The first channel, as it will be heard (every sound here is mono).
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }

    // Nullopt (with a message on stderr) when the file cannot be decoded.
    static std::optional<DecodedSound> readMp3(const std::string& path);
    static std::optional<DecodedSound> readOgg(const std::string& path);
};

} // namespace soundgen
