// fusecell_soundgen OUTPUT_DIR: writes every sound effect of the game into OUTPUT_DIR (the
// game's res/Sounds/), then decodes each file again and prints its length and levels. Exits
// non-zero when a file cannot be written or decoded, runs over its length, or clips.
#include "DecodedSound.h"
#include "Mp3Encoder.h"
#include "OggEncoder.h"
#include "SoundCatalogue.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using soundgen::DecodedSound;
using soundgen::SampleBuffer;
using soundgen::SoundCatalogue;
using soundgen::SoundRecipe;

// Decoded samples above this count as clipping (mp3 and Vorbis may overshoot the synthesized
// peak a little; the targets leave room for that).
constexpr double kClipLevel = 0.99;
constexpr int kMp3Kilobits = 128;
constexpr float kVorbisQuality = 0.5f;

double decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Makes, writes and checks one sound; prints its report line. False on any fault.
bool produce(const SoundRecipe& recipe, const std::filesystem::path& directory) {
    const bool ogg = recipe.container == SoundRecipe::Container::eOgg;
    const SampleBuffer sound = SoundCatalogue::render(recipe);
    const std::vector<unsigned char> bytes =
        ogg ? soundgen::OggEncoder(kVorbisQuality).encode(sound)
            : soundgen::Mp3Encoder(kMp3Kilobits).encode(sound);
    const std::string path = (directory / recipe.fileName).string();
    if (bytes.empty() || !writeFile(path, bytes)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const std::optional<DecodedSound> decoded =
        ogg ? DecodedSound::readOgg(path) : DecodedSound::readMp3(path);
    if (!decoded) {
        return false;
    }
    std::printf("%-26s %5.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %6zu bytes  decoded %5.3f s "
                "peak %6.1f dBFS  (%s)\n",
                recipe.fileName.c_str(), sound.seconds(), decibels(sound.peak()),
                decibels(sound.rms()), bytes.size(), decoded->seconds(), decibels(decoded->peak),
                recipe.moment.c_str());
    bool good = true;
    if (decoded->seconds() > recipe.maxSeconds) {
        std::fprintf(stderr, "soundgen: %s lasts %.3f s, more than %.3f s\n",
                     recipe.fileName.c_str(), decoded->seconds(), recipe.maxSeconds);
        good = false;
    }
    if (decoded->peak >= kClipLevel) {
        std::fprintf(stderr, "soundgen: %s clips (decoded peak %.3f)\n", recipe.fileName.c_str(),
                     decoded->peak);
        good = false;
    }
    return good;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    bool good = true;
    for (const SoundRecipe& recipe : SoundCatalogue::all()) {
        good = produce(recipe, directory) && good;
    }
    return good ? 0 : 1;
}
