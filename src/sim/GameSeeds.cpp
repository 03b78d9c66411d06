// Per-game seeds.
#include "sim/GameSeeds.h"

namespace {
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;
}

std::uint64_t GameSeeds::mix(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

std::uint32_t GameSeeds::forGame(std::uint64_t runSeed, std::uint64_t index) {
    const std::uint64_t mixed = mix(runSeed + (index + 1) * kGoldenGamma);
    // The high half is the better mixed one; folding in the low half keeps all 64 bits in play.
    return static_cast<std::uint32_t>((mixed >> 32) ^ mixed);
}
