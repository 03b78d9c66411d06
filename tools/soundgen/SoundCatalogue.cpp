// The recipes. Pitches are MIDI note numbers (60 is middle C); times and lengths are seconds.
// The game is bright and friendly, so the music lives in C major: the celebrations climb a
// major arpeggio, the "no more moves" motif falls through a minor triad, and the frequent
// sounds (moves, landings, appearing blocks) are short and soft so they never tire the ear.
#include "SoundCatalogue.h"

#include "MusicTrack.h"
#include "Noise.h"
#include "Reverb.h"
#include "Voices.h"

#include <algorithm>
#include <utility>

namespace soundgen {

namespace {

using Mode = StateVariableFilter::Mode;

Tone note(double start, double midiNote, double gain, double decay, double length,
          std::vector<Partial> partials) {
    Tone tone;
    tone.start = start;
    tone.startHz = noteHz(midiNote);
    tone.gain = gain;
    tone.decay = decay;
    tone.length = length;
    tone.partials = std::move(partials);
    return tone;
}

Tone glide(double start, double length, double fromHz, double toHz, double glideSeconds,
           double gain, double attack, double decay, std::vector<Partial> partials) {
    Tone tone;
    tone.start = start;
    tone.length = length;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.glideSeconds = glideSeconds;
    tone.gain = gain;
    tone.attack = attack;
    tone.decay = decay;
    tone.partials = std::move(partials);
    return tone;
}

NoiseBurst burst(double start, double length, double gain, double attack, double decay, Mode filter,
                 double fromHz, double toHz, double q) {
    NoiseBurst noise;
    noise.start = start;
    noise.length = length;
    noise.gain = gain;
    noise.attack = attack;
    noise.decay = decay;
    noise.filter = filter;
    noise.startHz = fromHz;
    noise.endHz = toHz;
    noise.q = q;
    return noise;
}

// Little bell pings on the C major pentatonic between two notes, scattered over a time span;
// `rising` makes later pings higher, a glitter that climbs.
void addSparkles(SampleBuffer& buffer, Noise& noise, int count, double from, double to,
                 double lowNote, double highNote, double gain, bool rising) {
    static constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < count; ++i) {
        const double slot = (static_cast<double>(i) + noise.unit()) / count;
        const double start = from + (to - from) * slot;
        const double height = rising ? slot : noise.unit();
        const double wanted = lowNote + (highNote - lowNote) * height;
        // Snap to the nearest pentatonic note at or below the wanted pitch.
        const int octave = static_cast<int>(wanted) / 12;
        int pitch = octave * 12;
        for (int degree : kPentatonic) {
            if (octave * 12 + degree <= wanted) {
                pitch = octave * 12 + degree;
            }
        }
        const double level = gain * (0.6 + 0.4 * noise.unit()) * (1.0 - 0.5 * slot);
        addTone(buffer, note(start, pitch, level, 0.06, 0.3, bellPartials()));
    }
}

// The pause button, the popup buttons and the switches: a small, dry "tock".
SampleBuffer uiClick() {
    SampleBuffer buffer(0.07);
    Noise noise(11);
    addTone(buffer, glide(0.0, 0.065, 2100.0, 1400.0, 0.012, 0.7, 0.0008, 0.012,
                          {{1.0, 1.0, 1.0}, {2.1, 0.25, 0.5}}));
    addTone(buffer, glide(0.0, 0.06, 820.0, 700.0, 0.02, 0.5, 0.001, 0.016, sinePartial()));
    addNoiseBurst(buffer,
                  burst(0.0, 0.01, 0.35, 0.0003, 0.0025, Mode::eBandPass, 4500.0, 3000.0, 1.2),
                  noise);
    return buffer;
}

// Picking a piece up, dropping it back, blocks sliding into a merge, flying line blocks: a
// soft rising swish with a hint of pitch.
SampleBuffer blockRotateMove() {
    SampleBuffer buffer(0.18);
    Noise noise(23);
    addNoiseBurst(buffer, burst(0.0, 0.17, 1.0, 0.035, 0.05, Mode::eBandPass, 700.0, 3200.0, 1.6),
                  noise);
    addTone(buffer, glide(0.01, 0.12, 520.0, 780.0, 0.08, 0.25, 0.01, 0.04, sinePartial()));
    return buffer;
}

// A piece set down on the board: a round, woody thud.
SampleBuffer blockLanding() {
    SampleBuffer buffer(0.32);
    Noise noise(37);
    addTone(buffer, glide(0.0, 0.3, 170.0, 85.0, 0.07, 1.0, 0.0015, 0.075, sinePartial()));
    addTone(buffer, glide(0.0, 0.12, 640.0, 640.0, 0.0, 0.35, 0.0008, 0.02,
                          {{1.0, 1.0, 1.0}, {2.76, 0.3, 0.5}}));
    addNoiseBurst(buffer, burst(0.0, 0.05, 0.5, 0.0005, 0.008, Mode::eLowPass, 3500.0, 900.0, 0.7),
                  noise);
    return buffer;
}

// A block appearing (a merge result, a landing M): a bubbly upward "bloop" and a small chime.
SampleBuffer itemAppear() {
    SampleBuffer buffer(0.32);
    addTone(buffer, glide(0.0, 0.2, 480.0, 960.0, 0.045, 0.8, 0.003, 0.05,
                          {{1.0, 1.0, 1.0}, {2.0, 0.15, 0.5}}));
    addTone(buffer, note(0.03, 91, 0.28, 0.08, 0.29, bellPartials()));
    return buffer;
}

// Two or more merges from one drop: a quick bright arpeggio up to the top C.
SampleBuffer combo() {
    SampleBuffer buffer(0.75);
    Noise noise(41);
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        addTone(buffer, note(i * 0.05, notes[i], 0.45 + 0.05 * i, 0.16, 0.6, bellPartials()));
    }
    addSparkles(buffer, noise, 3, 0.16, 0.3, 98, 106, 0.12, true);
    Reverb(0.72, 0.35).apply(buffer, 0.25);
    return buffer;
}

// The new best score reached in play, and the trophy of the result screen: a short fanfare
// that resolves on a ringing C major chord.
SampleBuffer newScoreFanfare() {
    SampleBuffer buffer(1.35);
    const double runUp[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) {
        addTone(buffer, note(i * 0.085, runUp[i], 0.5, 0.18, 0.4, pluckPartials()));
    }
    addTone(buffer, note(0.27, 91, 0.55, 0.42, 1.0, bellPartials()));
    addTone(buffer, note(0.27, 96, 0.4, 0.42, 1.0, bellPartials()));
    addTone(buffer, note(0.27, 84, 0.35, 0.42, 1.0, bellPartials()));
    for (double pad : {72.0, 76.0, 79.0}) {
        Tone tone = note(0.27, pad, 0.12, 0.5, 1.0, {{1.0, 1.0, 1.0}, {2.0, 0.2, 0.7}});
        tone.attack = 0.06;
        addTone(buffer, tone);
    }
    Reverb(0.78, 0.3).apply(buffer, 0.3);
    return buffer;
}

// The counting score passing the old best on the result screen (with a screen shake): a
// swelling rise with climbing glitter, landing on a bright "ding".
SampleBuffer newScorePassed() {
    SampleBuffer buffer(1.1);
    Noise noise(53);
    addTone(buffer, glide(0.0, 0.34, 700.0, 2100.0, 0.3, 0.22, 0.15, 0.3, sinePartial()));
    addSparkles(buffer, noise, 8, 0.02, 0.3, 96, 108, 0.12, true);
    addTone(buffer, note(0.32, 88, 0.6, 0.32, 0.75, bellPartials()));
    addTone(buffer, note(0.32, 95, 0.35, 0.32, 0.75, bellPartials()));
    addTone(buffer, note(0.32, 100, 0.15, 0.32, 0.75, bellPartials()));
    Reverb(0.75, 0.3).apply(buffer, 0.3);
    return buffer;
}

// No piece fits any more: a gentle falling minor triad whose last note droops a little.
SampleBuffer noMoreMove() {
    SampleBuffer buffer(1.35);
    const std::vector<Partial> mellow = {{1.0, 1.0, 1.0}, {2.0, 0.22, 0.6}, {3.0, 0.06, 0.4}};
    Tone first = note(0.0, 67, 0.55, 0.22, 0.5, mellow);
    Tone second = note(0.2, 63, 0.55, 0.22, 0.5, mellow);
    Tone last = note(0.4, 60, 0.55, 0.45, 0.9, mellow);
    last.endHz = noteHz(59.7);
    last.glideSeconds = 0.6;
    for (Tone* tone : {&first, &second, &last}) {
        tone->attack = 0.01;
        addTone(buffer, *tone);
    }
    Tone bass = note(0.4, 48, 0.25, 0.5, 0.9, sinePartial());
    bass.attack = 0.02;
    addTone(buffer, bass);
    Reverb(0.76, 0.4).apply(buffer, 0.28);
    return buffer;
}

// The M block going off: a deep boom with a falling roar, crackles and a magic shimmer on top.
SampleBuffer mExplosion() {
    SampleBuffer buffer(1.2);
    Noise noise(67);
    addTone(buffer, glide(0.0, 1.0, 120.0, 38.0, 0.4, 1.0, 0.002, 0.28,
                          {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.5}}));
    addNoiseBurst(buffer, burst(0.0, 0.9, 0.9, 0.001, 0.16, Mode::eLowPass, 7000.0, 350.0, 0.8),
                  noise);
    addNoiseBurst(buffer, burst(0.02, 1.0, 0.5, 0.02, 0.35, Mode::eLowPass, 500.0, 150.0, 0.9),
                  noise);
    for (int i = 0; i < 30; ++i) {
        // Denser at first, like debris settling.
        const double u = noise.unit();
        const double start = 0.03 + 0.67 * u * u;
        const double level = 0.25 * (1.0 - start / 0.8);
        addNoiseBurst(
            buffer, burst(start, 0.012, level, 0.0002, 0.002, Mode::eHighPass, 2500.0, 2500.0, 0.7),
            noise);
    }
    const double shimmer[] = {96, 100, 103};
    for (int i = 0; i < 3; ++i) {
        addTone(buffer, note(0.04 + 0.03 * i, shimmer[i], 0.1, 0.25, 0.8, bellPartials()));
    }
    Reverb(0.7, 0.45).apply(buffer, 0.2);
    return buffer;
}

// The result screen's counting score, looped while the digits run (and played once per second
// by the continue countdown): six light ticks, a high and a lower one in turn. The file is
// exactly six tick periods long and every tick has died away before the next, so the loop
// point cannot be heard.
SampleBuffer countScoreLoop() {
    constexpr int kTicks = 6;
    constexpr int kPeriodSamples = 2940; // 15 ticks a second
    SampleBuffer buffer(static_cast<double>(kTicks * kPeriodSamples) / SampleBuffer::kSampleRate);
    Noise noise(79);
    for (int i = 0; i < kTicks; ++i) {
        const double start = static_cast<double>(i * kPeriodSamples) / SampleBuffer::kSampleRate;
        const bool high = i % 2 == 0;
        addTone(buffer, glide(start, 0.04, high ? noteHz(100) : noteHz(98), 0.0, 0.0,
                              high ? 1.0 : 0.8, 0.0005, 0.006, {{1.0, 1.0, 1.0}, {0.5, 0.3, 1.5}}));
        addNoiseBurst(
            buffer, burst(start, 0.004, 0.15, 0.0002, 0.001, Mode::eHighPass, 5000.0, 5000.0, 0.7),
            noise);
    }
    return buffer;
}

// The gift box opening on its bonus piece: a two-second jingle, a run up into a full C major
// chord over a bass note, with glitter falling through the ring.
SampleBuffer completedQuest() {
    SampleBuffer buffer(2.0);
    Noise noise(97);
    const double runUp[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        addTone(buffer, note(i * 0.08, runUp[i], 0.45, 0.2, 0.5, pluckPartials()));
    }
    const double chord[] = {72, 76, 79, 84};
    const double chordGain[] = {0.35, 0.3, 0.3, 0.4};
    for (int i = 0; i < 4; ++i) {
        addTone(buffer, note(0.34, chord[i], chordGain[i], 0.6, 1.6, bellPartials()));
    }
    Tone bass = note(0.34, 48, 0.35, 0.5, 1.4, {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}});
    bass.attack = 0.01;
    addTone(buffer, bass);
    for (double pad : {60.0, 64.0, 67.0}) {
        Tone tone = note(0.34, pad, 0.1, 0.8, 1.6, {{1.0, 1.0, 1.0}, {2.0, 0.15, 0.8}});
        tone.attack = 0.12;
        addTone(buffer, tone);
    }
    addSparkles(buffer, noise, 14, 0.38, 1.3, 96, 108, 0.09, false);
    Reverb(0.8, 0.3).apply(buffer, 0.3);
    return buffer;
}

// The music sits well under the effects: the game plays it at 0.4 of this, and it has to
// stay clearly below the median effect's level (docs/sounds-and-particles.md gives the figures).
constexpr double kMusicPeak = 0.38;

} // namespace

const std::vector<SoundRecipe>& SoundCatalogue::all() {
    using Container = SoundRecipe::Container;
    using Ending = SoundRecipe::Ending;
    static const std::vector<SoundRecipe> recipes = {
        {"ui_click.mp3", Container::eMp3, Ending::eFadeOut, 0.5, 0.1, "buttons and switches",
         uiClick},
        {"block_rotate_move.mp3", Container::eMp3, Ending::eFadeOut, 0.42, 0.25,
         "piece picked up or dropped back, blocks sliding, bursts", blockRotateMove},
        {"block_landing.mp3", Container::eMp3, Ending::eFadeOut, 0.72, 0.4,
         "piece placed, gift arriving", blockLanding},
        {"item_appear.mp3", Container::eMp3, Ending::eFadeOut, 0.5, 0.4, "a block appears",
         itemAppear},
        {"combo_1.mp3", Container::eMp3, Ending::eFadeOut, 0.6, 1.5,
         "two or more merges from one drop", combo},
        {"new_score_1.mp3", Container::eMp3, Ending::eFadeOut, 0.7, 1.5, "new best score, trophy",
         newScoreFanfare},
        {"new_score_2.mp3", Container::eMp3, Ending::eFadeOut, 0.68, 1.5,
         "counting score passes the best", newScorePassed},
        {"no_more_move.mp3", Container::eMp3, Ending::eFadeOut, 0.6, 1.5, "no piece fits",
         noMoreMove},
        {"mj.mp3", Container::eMp3, Ending::eFadeOut, 0.85, 1.5, "M block explosion", mExplosion},
        {"result_countscore.ogg", Container::eOgg, Ending::eTickLoop, 0.45, 0.5,
         "score counting loop, countdown tick", countScoreLoop},
        {"12- Completed Quest.mp3", Container::eMp3, Ending::eFadeOut, 0.75, 2.2, "gift box opens",
         completedQuest},
        {"music_loop.ogg", Container::eOgg, Ending::eSeamlessLoop, kMusicPeak, 75.0,
         "background music, looped from start-up", MusicTrack::compose},
    };
    return recipes;
}

SampleBuffer SoundCatalogue::render(const SoundRecipe& recipe) {
    SampleBuffer buffer = recipe.compose();
    switch (recipe.ending) {
    case SoundRecipe::Ending::eFadeOut:
        // A one-shot tapers its reverb tail into silence.
        buffer.removeDc();
        buffer.fadeOutTail(std::min(0.25, 0.12 * buffer.seconds()));
        break;
    case SoundRecipe::Ending::eTickLoop:
        // Its last tick is kept whole.
        buffer.removeDc();
        buffer.fadeOutTail(0.01);
        break;
    case SoundRecipe::Ending::eSeamlessLoop:
        buffer.removeMean();
        break;
    }
    buffer.normalize(recipe.targetPeak);
    return buffer;
}

} // namespace soundgen
