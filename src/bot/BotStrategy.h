// How the bot picks among the legal drops: at random, the one that scores most this turn, the
// greedy pick blurred as a new player's would be, or the best line of the held pieces.
#pragma once

#include "bot/BotPlacement.h"

#include <random>
#include <string>
#include <vector>

class BotStrategy {
public:
    enum class Kind { eRandom, eGreedy, eLookahead, eCasual };

    // A new player's softness. The temperature is in points of greedy's value: a drop two
    // points worse than the best is taken e^-1 as often, so a single placed block more or less
    // is often missed while a merge (four points or more) is usually seen. One drop in four is
    // not noticed at all, as a new player looks at a few places, not every one.
    static constexpr double kCasualTemperature = 2.0;
    static constexpr double kCasualOverlookChance = 0.25;

    // "random", "greedy", "lookahead" or "casual"; false for anything else.
    static bool parse(const std::string& name, Kind& kind);
    static const char* nameOf(Kind kind);
    // The names, for help texts and errors: "random, greedy, lookahead or casual".
    static const char* namesText();

    // The index of the chosen placement, -1 for an empty list. Random: uniform over all.
    // Greedy: most points, then most free cells, then most merge chances, then a uniform pick
    // among the ties. Casual: chooseCasual with the constants above. Lookahead needs the held
    // pieces (LookaheadSearch); given only the list it picks as greedy does. Draws only from
    // `random`.
    static int choose(Kind kind, const std::vector<BotPlacement>& placements, std::mt19937& random);
    // Greedy's order as one number: the points, then free cells and merge chances as
    // fractions too small to outweigh a point or a cell.
    static double greedyValue(const BotPlacement& placement);
    // Each placement is overlooked with `overlookChance` (all of them seen again when every one
    // was), then one of those seen is drawn with weight exp(greedyValue / temperature).
    static int chooseCasual(const std::vector<BotPlacement>& placements, std::mt19937& random,
                            double temperature, double overlookChance);
};
