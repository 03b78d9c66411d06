// How the bot picks among the legal drops: at random, or the one that scores most this turn.
#pragma once

#include "bot/BotPlacement.h"

#include <random>
#include <string>
#include <vector>

class BotStrategy {
public:
    enum class Kind { eRandom, eGreedy };

    // "random" or "greedy"; false for anything else.
    static bool parse(const std::string& name, Kind& kind);
    static const char* nameOf(Kind kind);

    // The index of the chosen placement, -1 for an empty list. Random: uniform over all.
    // Greedy: most points, then most free cells, then most merge chances, then a uniform pick
    // among the ties. Draws only from `random`.
    static int choose(Kind kind, const std::vector<BotPlacement>& placements, std::mt19937& random);
};
