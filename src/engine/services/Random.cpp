// The shared random generator: the draw and shuffle generators and their uniform draws.
#include "engine/services/Random.h"

#include <cmath>

namespace engine {
namespace {

// Until the program seeds explicitly, runs are reproducible from this fixed seed.
constexpr std::uint32_t kDefaultSeed = 5489u;
// Gives the shuffle generator a different stream from the same seed.
constexpr std::uint32_t kShuffleSeedMask = 0x9E3779B9u;
// And the effects generator another one.
constexpr std::uint32_t kEffectsSeedMask = 0x85EBCA6Bu;

double halfOpenReal(std::mt19937& generator, double low, double high) {
    if (!(high > low) || !std::isfinite(high - low)) {
        return low;
    }
    std::uniform_real_distribution<double> distribution(low, high);
    const double value = distribution(generator);
    // Rounding can land exactly on the upper bound, which the half-open range excludes.
    return value < high ? value : std::nextafter(high, low);
}

} // namespace

Random& Random::shared() {
    static Random random;
    return random;
}

Random::Random() {
    seed(kDefaultSeed);
}

void Random::seed(std::uint32_t value) {
    m_generator.seed(value);
    m_shuffleGenerator.seed(value ^ kShuffleSeedMask);
    m_effectsGenerator.seed(value ^ kEffectsSeedMask);
}

double Random::effectsUniformReal(double low, double high) {
    return halfOpenReal(m_effectsGenerator, low, high);
}

int Random::uniformInt(int low, int high) {
    if (high < low) {
        return low;
    }
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(m_generator);
}

double Random::uniformReal(double low, double high) {
    return halfOpenReal(m_generator, low, high);
}

} // namespace engine
