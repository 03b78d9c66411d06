// A small seeded random generator (xorshift32) for noise and sparkles: the same seed gives the
// same samples on every machine, which keeps the generated files byte-identical across runs.
#pragma once

#include <cstdint>

namespace soundgen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

    std::uint32_t nextBits();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [-1, 1).
    double bipolar() { return unit() * 2.0 - 1.0; }
    // Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint32_t m_state;
};

} // namespace soundgen
