// The committed music as the game hears it: every sound decoded by the mixer on the dummy
// driver, exactly as the SDL backend loads it. The loop's end flows into its start, and the
// music at the game's volume sits clearly under the effects; the figures are printed.
#include "common/GameManager.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "res" / "Sounds";

// The music's volume in the game (GameManager turns the track down to it).
constexpr double kMusicVolume = 0.4;
constexpr double kMusicMarginDb = 10.0;
// Effects are measured over their sounding part: the 10 ms windows within 30 dB of the loudest.
constexpr double kWindowSeconds = 0.01;
constexpr double kSoundingRangeDb = 30.0;

const char* const kEffects[] = {
    "ui_click.mp3", "block_rotate_move.mp3", "block_landing.mp3",       "item_appear.mp3",
    "combo_1.mp3",  "new_score_1.mp3",       "new_score_2.mp3",         "no_more_move.mp3",
    "mj.mp3",       "result_countscore.ogg", "12- Completed Quest.mp3",
};

double decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

double rmsOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double soundingRms(const std::vector<float>& samples, int rate) {
    const auto window = static_cast<std::size_t>(std::lround(kWindowSeconds * rate));
    std::vector<double> levels;
    for (std::size_t from = 0; from < samples.size(); from += window) {
        levels.push_back(rmsOf(samples, from, std::min(samples.size(), from + window)));
    }
    const double loudest = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    const double floor = loudest * std::pow(10.0, -kSoundingRangeDb / 20.0);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t length = std::min(window, samples.size() - i * window);
        if (levels[i] > 0.0 && levels[i] >= floor) {
            sum += levels[i] * levels[i] * static_cast<double>(length);
            count += length;
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

double largestStep(const std::vector<float>& samples) {
    double largest = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(static_cast<double>(samples[i]) - samples[i - 1]));
    }
    return largest;
}

// The mixer opened on the dummy driver, and the files it decodes into its own format.
class MusicTrackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        s_open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }

    static void TearDownTestSuite() {
        if (s_open) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_open = false;
    }

    void SetUp() override {
        int format = 0;
        int channels = 0;
        if (!s_open || Mix_QuerySpec(&m_rate, reinterpret_cast<Uint16*>(&format), &channels) == 0 ||
            static_cast<Uint16>(format) != AUDIO_S16SYS) {
            GTEST_SKIP() << "no dummy audio driver with 16-bit samples in this SDL build";
        }
        m_channels = channels;
    }

    // The first channel of a file as the mixer plays it (every sound is mono, so both are one).
    std::vector<float> decode(const char* file) const {
        const std::string path = (kSounds / file).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        std::vector<float> samples;
        if (chunk == nullptr) {
            return samples;
        }
        const auto* values = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(Sint16);
        for (std::size_t i = 0; i < count; i += static_cast<std::size_t>(m_channels)) {
            samples.push_back(static_cast<float>(values[i]) / 32768.0f);
        }
        Mix_FreeChunk(chunk);
        return samples;
    }

    int m_rate = 0;
    int m_channels = 1;

private:
    static bool s_open;
};

bool MusicTrackTest::s_open = false;

std::string musicFile() {
    return std::filesystem::path(GameManager::kMusicTrack).filename().string();
}

// The loop is one or two minutes long, and where it comes round the last sample steps into the
// first no further than neighbours step anywhere inside it, with music, not silence, on both
// sides of the join.
TEST_F(MusicTrackTest, TheLoopComesRoundWithoutAClickOrAGap) {
    const std::vector<float> music = decode(musicFile().c_str());
    ASSERT_FALSE(music.empty());
    const double seconds = static_cast<double>(music.size()) / m_rate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);

    const double seam = std::fabs(static_cast<double>(music.back()) - music.front());
    const double inside = largestStep(music);
    // The neighbourhood of the join: 5 ms on either side.
    const auto near = static_cast<std::size_t>(0.005 * m_rate);
    std::vector<float> join(music.end() - static_cast<std::ptrdiff_t>(near), music.end());
    join.insert(join.end(), music.begin(), music.begin() + static_cast<std::ptrdiff_t>(near));
    const double whole = decibels(rmsOf(music, 0, music.size()));
    const auto edge = static_cast<std::size_t>(0.05 * m_rate);
    const double head = decibels(rmsOf(music, 0, edge));
    const double tail = decibels(rmsOf(music, music.size() - edge, music.size()));
    std::printf("music loop: %.3f s, seam step %.5f, largest step inside %.5f, largest step "
                "within 5 ms of the seam %.5f; first and last 50 ms at %.1f and %.1f dBFS (whole "
                "loop %.1f dBFS)\n",
                seconds, seam, inside, largestStep(join), head, tail, whole);

    EXPECT_LE(seam, inside);
    // Stricter: the join is no rougher than the music right around it.
    EXPECT_LE(seam, 2.0 * std::max(largestStep({join.begin(), join.begin() + near}),
                                   largestStep({join.begin() + near, join.end()})));
    EXPECT_GT(head, whole - 20.0);
    EXPECT_GT(tail, whole - 20.0);
}

// At the game's music volume the track is at least 10 dB under the median effect.
TEST_F(MusicTrackTest, TheMusicIsClearlyQuieterThanTheEffects) {
    std::vector<double> effects;
    for (const char* file : kEffects) {
        const std::vector<float> samples = decode(file);
        ASSERT_FALSE(samples.empty()) << file;
        effects.push_back(decibels(soundingRms(samples, m_rate)));
        std::printf("%-24s sounding rms %6.1f dBFS\n", file, effects.back());
    }
    const std::vector<float> music = decode(musicFile().c_str());
    ASSERT_FALSE(music.empty());
    const double played = decibels(kMusicVolume * rmsOf(music, 0, music.size()));
    std::sort(effects.begin(), effects.end());
    const double median = effects[effects.size() / 2];
    std::printf("music at volume %.1f: rms %.1f dBFS; median effect %.1f dBFS (%.1f to %.1f); "
                "%.1f dB under the median\n",
                kMusicVolume, played, median, effects.front(), effects.back(), median - played);

    EXPECT_GE(median - played, kMusicMarginDb);
}

} // namespace
