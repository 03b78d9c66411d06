// The shared random generator: one MT19937 for the whole game, seedable for reproducible runs.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    // Reseeds the draw, shuffle and effects generators from one seed.
    void seed(std::uint32_t value);

    // A uniform integer in the closed range [low, high]; low when high < low.
    int uniformInt(int low, int high);
    // A uniform real in [low, high).
    double uniformReal(double low, double high);

    // The generator behind uniformInt and uniformReal.
    std::mt19937& generator() { return m_generator; }
    // A separate generator for shuffles, so shuffles never shift the draw sequence.
    std::mt19937& shuffleGenerator() { return m_shuffleGenerator; }
    // A separate generator for purely visual randomness (particles), so how many particles
    // happen to live never shifts the draws that decide the game.
    std::mt19937& effectsGenerator() { return m_effectsGenerator; }
    // A uniform real in [low, high) from the effects generator.
    double effectsUniformReal(double low, double high);

private:
    Random();

    std::mt19937 m_generator;
    std::mt19937 m_shuffleGenerator;
    std::mt19937 m_effectsGenerator;
};

} // namespace engine
