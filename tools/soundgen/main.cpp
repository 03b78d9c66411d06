// fusecell_soundgen OUTPUT_DIR: writes every sound effect and the music of the game into
// OUTPUT_DIR (the game's res/Sounds/), then decodes each file again and prints its length and
// levels. Exits non-zero when a file cannot be written or decoded, runs over its length, clips,
// when the music's loop has a seam, or when the music is not clearly quieter than the effects.
#include "DecodedSound.h"
#include "LevelMeter.h"
#include "Mp3Encoder.h"
#include "OggEncoder.h"
#include "SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using soundgen::DecodedSound;
using soundgen::LevelMeter;
using soundgen::SampleBuffer;
using soundgen::SoundCatalogue;
using soundgen::SoundRecipe;

// Decoded samples above this count as clipping (mp3 and Vorbis may overshoot the synthesized
// peak a little; the targets leave room for that).
constexpr double kClipLevel = 0.99;
constexpr int kMp3Kilobits = 128;
constexpr float kVorbisQuality = 0.5f;
// The game turns the music down to this (GameManager), and the music at that volume must stay
// at least this far under the median effect.
constexpr double kMusicVolume = 0.4;
constexpr double kMusicMarginDb = 10.0;
// A loop's ends must be sounding: no more than this far under the whole loop's level.
constexpr double kLoopEndRangeDb = 20.0;
constexpr double kLoopEndSeconds = 0.05;

double decibels(double level) {
    return LevelMeter::decibels(level);
}

// What the summary needs of each file.
struct Measured {
    bool music = false;
    double level = 0.0; // sounding RMS of an effect, RMS of the whole music loop
};

// The music's loop as decoded: the jump from its end back to its start is no larger than the
// jumps inside it, and neither end is quiet.
bool checkSeam(const std::string& fileName, const LevelMeter& meter) {
    const double seam = meter.seamStep();
    const double largest = meter.largestStep();
    const double head = decibels(meter.headRms(kLoopEndSeconds));
    const double tail = decibels(meter.tailRms(kLoopEndSeconds));
    const double whole = decibels(meter.rms());
    std::printf("%-26s seam step %.4f, largest step inside %.4f, first and last 50 ms at %.1f "
                "and %.1f dBFS\n",
                fileName.c_str(), seam, largest, head, tail);
    if (seam > largest || head < whole - kLoopEndRangeDb || tail < whole - kLoopEndRangeDb) {
        std::fprintf(stderr, "soundgen: %s does not loop seamlessly\n", fileName.c_str());
        return false;
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The music at the game's volume against the effects' median level.
bool checkMusicLevel(const std::vector<Measured>& measured) {
    std::vector<double> effects;
    bool good = true;
    for (const Measured& one : measured) {
        if (!one.music) {
            effects.push_back(decibels(one.level));
        }
    }
    for (const Measured& one : measured) {
        if (!one.music || effects.empty()) {
            continue;
        }
        const double played = decibels(one.level * kMusicVolume);
        const double middle = median(effects);
        std::printf("music at volume %.1f: rms %.1f dBFS; effects' sounding rms: median %.1f dBFS "
                    "(%.1f to %.1f); the music is %.1f dB under the median\n",
                    kMusicVolume, played, middle, *std::min_element(effects.begin(), effects.end()),
                    *std::max_element(effects.begin(), effects.end()), middle - played);
        if (middle - played < kMusicMarginDb) {
            std::fprintf(stderr, "soundgen: the music is less than %.0f dB under the effects\n",
                         kMusicMarginDb);
            good = false;
        }
    }
    return good;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Makes, writes and checks one sound; prints its report line. Nullopt on any fault.
std::optional<Measured> produce(const SoundRecipe& recipe, const std::filesystem::path& directory) {
    const bool ogg = recipe.container == SoundRecipe::Container::eOgg;
    const SampleBuffer sound = SoundCatalogue::render(recipe);
    const std::vector<unsigned char> bytes =
        ogg ? soundgen::OggEncoder(kVorbisQuality).encode(sound)
            : soundgen::Mp3Encoder(kMp3Kilobits).encode(sound);
    const std::string path = (directory / recipe.fileName).string();
    if (bytes.empty() || !writeFile(path, bytes)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return std::nullopt;
    }
    const std::optional<DecodedSound> decoded =
        ogg ? DecodedSound::readOgg(path) : DecodedSound::readMp3(path);
    if (!decoded) {
        return std::nullopt;
    }
    const LevelMeter meter(decoded->samples, decoded->sampleRate);
    const bool music = recipe.ending == SoundRecipe::Ending::eSeamlessLoop;
    std::printf("%-26s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %6zu bytes  decoded %6.3f s "
                "peak %6.1f dBFS  sounding rms %6.1f dBFS  (%s)\n",
                recipe.fileName.c_str(), sound.seconds(), decibels(sound.peak()),
                decibels(sound.rms()), bytes.size(), decoded->seconds(), decibels(decoded->peak),
                decibels(meter.soundingRms()), recipe.moment.c_str());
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
    if (music && !checkSeam(recipe.fileName, meter)) {
        good = false;
    }
    if (!good) {
        return std::nullopt;
    }
    return Measured{music, music ? meter.rms() : meter.soundingRms()};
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
    std::vector<Measured> measured;
    for (const SoundRecipe& recipe : SoundCatalogue::all()) {
        const std::optional<Measured> one = produce(recipe, directory);
        if (one) {
            measured.push_back(*one);
        }
        good = one.has_value() && good;
    }
    good = checkMusicLevel(measured) && good;
    return good ? 0 : 1;
}
