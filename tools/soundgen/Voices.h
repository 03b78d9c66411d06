// The voices every effect is built from: a tone of sine partials with a glide and a
// percussive envelope, and a burst of filtered noise. Each is described by a plain record and
// mixed into a buffer at its start time.
#pragma once

#include "Noise.h"
#include "SampleBuffer.h"
#include "StateVariableFilter.h"

#include <vector>

namespace soundgen {

// One sine of a tone: its frequency as a multiple of the tone's, its level, and how much
// faster (below 1) or slower it dies than the tone's own decay.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decayScale = 1.0;
};

struct Tone {
    double start = 0.0;  // seconds into the buffer
    double length = 0.5; // seconds until the voice is cut, with a short release
    double startHz = 440.0;
    // Glides exponentially from startHz to endHz over glideSeconds; 0 keeps startHz.
    double endHz = 0.0;
    double glideSeconds = 0.0;
    double gain = 1.0;
    double attack = 0.002; // seconds, a smooth rise
    double decay = 0.2;    // seconds for the level to fall to 1/e after the attack
    // Seconds of the raised-cosine fade that ends the voice; pads and held notes of the music
    // let go slowly, the effects' voices are cut short.
    double release = 0.006;
    // Empty means one plain sine.
    std::vector<Partial> partials;
};

struct NoiseBurst {
    double start = 0.0;
    double length = 0.1;
    double gain = 1.0;
    double attack = 0.001;
    double decay = 0.03;
    StateVariableFilter::Mode filter = StateVariableFilter::Mode::eLowPass;
    // The filter corner moves exponentially from startHz to endHz over the burst's length.
    double startHz = 4000.0;
    double endHz = 4000.0;
    double q = 0.7;
};

// A few partial sets that recur: a glassy bell, a soft marimba-like pluck, a plain sine.
std::vector<Partial> bellPartials();
std::vector<Partial> pluckPartials();
std::vector<Partial> sinePartial();

// The frequency of a MIDI note number (69 is A4, 440 Hz).
double noteHz(double midiNote);

void addTone(SampleBuffer& buffer, const Tone& tone);
void addNoiseBurst(SampleBuffer& buffer, const NoiseBurst& burst, Noise& noise);

} // namespace soundgen
