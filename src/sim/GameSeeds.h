// Per-game seeds drawn from the run's seed, so a game's seed depends on its index alone.
#pragma once

#include <cstdint>

class GameSeeds {
public:
    // The splitmix64 finaliser: every input bit reaches every output bit.
    static std::uint64_t mix(std::uint64_t value);
    // The seed of game `index` of a run seeded with `runSeed`: the index-th output of a
    // splitmix64 stream started at the run seed, folded to 32 bits.
    static std::uint32_t forGame(std::uint64_t runSeed, std::uint64_t index);
};
