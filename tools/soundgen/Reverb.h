// A small room (parallel damped combs into series all-passes, the classic Schroeder layout):
// a short, soft tail that makes chimes sound played in a space rather than pasted in.
#pragma once

#include "SampleBuffer.h"

namespace soundgen {

class Reverb {
public:
    // `decay` (0..1) sets how long the tail rings, `damping` (0..1) how fast it darkens.
    Reverb(double decay, double damping) : m_decay(decay), m_damping(damping) {}

    // Adds the room's answer to the buffer's own sound, scaled by `wet`.
    void apply(SampleBuffer& buffer, double wet) const;

private:
    double m_decay;
    double m_damping;
};

} // namespace soundgen
