// The music's score and its instruments. Three eight-bar phrases: the theme, the theme sung
// higher, and a turn through the minor chords that ends on G, so the loop falls back onto the
// opening C as a resolution. Pitches are MIDI note numbers, times are in beats.
#include "MusicTrack.h"

#include "Reverb.h"
#include "Voices.h"

#include <array>
#include <vector>

namespace soundgen {

namespace {

constexpr double kBeatSeconds =
    static_cast<double>(MusicTrack::kBeatSamples) / SampleBuffer::kSampleRate;
// Long enough for the last notes and the room to die away before they are folded back.
constexpr double kRingSeconds = 6.0;

struct Chord {
    int bass;
    std::array<int, 3> pad;
};

constexpr Chord kC{48, {60, 64, 67}};
constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kEm{40, {55, 59, 64}};
constexpr Chord kDm{38, {57, 62, 65}};

// One chord a bar.
const std::array<Chord, MusicTrack::kBars> kChords = {
    kC,  kAm, kF, kG, kC,  kEm, kF, kG, // the theme
    kC,  kAm, kF, kG, kC,  kEm, kF, kG, // the theme, higher
    kAm, kEm, kF, kC, kDm, kG,  kC, kG, // the turn, back to the start
};

struct MelodyNote {
    int bar;
    double beat;
    int pitch;
    double beats;
};

const std::vector<MelodyNote> kMelody = {
    {0, 0, 76, 1.5},    {0, 1.5, 79, 0.5},  {0, 2, 76, 1},     {0, 3, 74, 1},
    {1, 0, 72, 1.5},    {1, 1.5, 74, 0.5},  {1, 2, 76, 2},     {2, 0, 69, 1},
    {2, 1, 72, 1},      {2, 2, 77, 1.5},    {2, 3.5, 76, 0.5}, {3, 0, 74, 3},
    {3, 3, 71, 1},      {4, 0, 79, 1.5},    {4, 1.5, 76, 0.5}, {4, 2, 72, 1},
    {4, 3, 76, 1},      {5, 0, 79, 2},      {5, 2, 71, 1},     {5, 3, 76, 1},
    {6, 0, 77, 1},      {6, 1, 76, 1},      {6, 2, 72, 1},     {6, 3, 69, 1},
    {7, 0, 71, 2},      {7, 2, 74, 2},

    {8, 0, 84, 2},      {8, 2, 79, 1},      {8, 3, 76, 1},     {9, 0, 81, 2},
    {9, 2, 76, 2},      {10, 0, 77, 1},     {10, 1, 81, 1},    {10, 2, 84, 1.5},
    {10, 3.5, 81, 0.5}, {11, 0, 79, 3},     {11, 3, 74, 1},    {12, 0, 76, 1},
    {12, 1, 79, 1},     {12, 2, 84, 2},     {13, 0, 83, 2},    {13, 2, 79, 2},
    {14, 0, 81, 1.5},   {14, 1.5, 79, 0.5}, {14, 2, 77, 1},    {14, 3, 76, 1},
    {15, 0, 74, 4},

    {16, 0, 69, 1},     {16, 1, 72, 1},     {16, 2, 76, 2},    {17, 0, 71, 1},
    {17, 1, 76, 1},     {17, 2, 79, 2},     {18, 0, 81, 2},    {18, 2, 79, 1},
    {18, 3, 77, 1},     {19, 0, 76, 3},     {19, 3, 72, 1},    {20, 0, 74, 1},
    {20, 1, 77, 1},     {20, 2, 81, 2},     {21, 0, 79, 1.5},  {21, 1.5, 77, 0.5},
    {21, 2, 74, 1},     {21, 3, 71, 1},     {22, 0, 72, 2},    {22, 2, 76, 1},
    {22, 3, 79, 1},     {23, 0, 74, 2},     {23, 3, 71, 1},
};

double beatTime(int bar, double beat) {
    return (bar * MusicTrack::kBeatsPerBar + beat) * kBeatSeconds;
}

Tone voice(double start, int pitch, double gain, double attack, double decay, double length,
           double releaseSeconds, std::vector<Partial> partials) {
    Tone tone;
    tone.start = start;
    tone.startHz = noteHz(pitch);
    tone.gain = gain;
    tone.attack = attack;
    tone.decay = decay;
    tone.length = length;
    tone.release = releaseSeconds;
    tone.partials = std::move(partials);
    return tone;
}

// Each chord swells in and hands over to the next while it fades: two slightly detuned sines
// beat slowly against each other, a warm and moving sound without any vibrato.
void addPads(SampleBuffer& buffer) {
    const std::vector<Partial> warm = {{1.0, 1.0, 1.0}, {1.004, 0.7, 1.0}, {2.0, 0.1, 0.6}};
    for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
        for (int pitch : kChords[bar].pad) {
            addTone(buffer, voice(beatTime(bar, 0), pitch, 0.09, 0.7, 9.0, 4 * kBeatSeconds + 0.9,
                                  1.0, warm));
        }
    }
}

// The root on the first beat, the fifth softly on the third.
void addBass(SampleBuffer& buffer) {
    const std::vector<Partial> round = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.6}, {3.0, 0.05, 0.4}};
    for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
        const int root = kChords[bar].bass;
        addTone(buffer, voice(beatTime(bar, 0), root, 0.34, 0.015, 1.3, 2 * kBeatSeconds + 0.3,
                              0.25, round));
        addTone(buffer, voice(beatTime(bar, 2), root + 7, 0.2, 0.015, 1.0, 2 * kBeatSeconds + 0.3,
                              0.25, round));
    }
}

// Quiet eighths up and down the chord an octave above the pad, lighter off the beat.
void addArpeggio(SampleBuffer& buffer) {
    static constexpr int kOrder[] = {0, 1, 2, 1, 0, 1, 2, 1};
    const std::vector<Partial> soft = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.45}, {3.0, 0.08, 0.3}};
    for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const int pitch = kChords[bar].pad[static_cast<std::size_t>(kOrder[step])] + 12;
            const double gain = step % 2 == 0 ? 0.055 : 0.035;
            addTone(buffer,
                    voice(beatTime(bar, 0.5 * step), pitch, gain, 0.004, 0.28, 0.9, 0.05, soft));
        }
    }
}

// The tune: a soft bell that rings a little past each note.
void addMelody(SampleBuffer& buffer) {
    const std::vector<Partial> bell = {{1.0, 1.0, 1.0}, {2.0, 0.18, 0.5}, {3.0, 0.05, 0.3}};
    for (const MelodyNote& note : kMelody) {
        const double seconds = note.beats * kBeatSeconds;
        addTone(buffer, voice(beatTime(note.bar, note.beat), note.pitch, 0.26, 0.02,
                              0.5 + 0.4 * seconds, seconds + 0.6, 0.3, bell));
    }
}

} // namespace

SampleBuffer MusicTrack::compose() {
    SampleBuffer buffer(static_cast<double>(kLoopSamples) / SampleBuffer::kSampleRate +
                        kRingSeconds);
    addPads(buffer);
    addBass(buffer);
    addArpeggio(buffer);
    addMelody(buffer);
    Reverb(0.8, 0.4).apply(buffer, 0.25);
    buffer.foldInto(kLoopSamples);
    return buffer;
}

} // namespace soundgen
