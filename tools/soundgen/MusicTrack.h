// The game's background music: a calm loop in C major, soft pad chords under a bell-like tune,
// a round bass and a quiet plucked arpeggio, written bar by bar and folded into a seamless loop.
#pragma once

#include "SampleBuffer.h"

#include <cstddef>

namespace soundgen {

class MusicTrack {
public:
    // 80 beats a minute, four beats a bar: a beat is a whole number of samples, so every note
    // starts on an exact sample and the loop's length is exact too.
    static constexpr std::size_t kBeatSamples = 33075;
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kBars = 24;
    static constexpr std::size_t kLoopSamples =
        kBeatSamples * static_cast<std::size_t>(kBeatsPerBar * kBars);

    // The whole loop, kLoopSamples long; its last sample runs on into its first.
    static SampleBuffer compose();
};

} // namespace soundgen
