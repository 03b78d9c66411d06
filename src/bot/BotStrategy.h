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

    // A new player's softness, measured to land near half of greedy's mean score. The
    // temperature is in greedy's value, where one merge chance is 1, a free cell 100 and a point
    // 10000: a drop leaving one pair of equal numbers fewer is taken e^-1 as often, so the new
    // player sees points and room but not which numbers should come to touch (which is most of
    // greedy's strength: at 10 the mean falls to about a third). One drop in twenty is not
    // noticed at all, so a merge on offer is now and then missed (at one in ten the mean falls
    // by about a seventh).
    static constexpr double kCasualTemperature = 1.0;
    static constexpr double kCasualOverlookChance = 0.05;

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
    // Greedy's order as one number: points * 10000 + free cells * 100 + merge chances, each
    // rank too small to outweigh one step of the rank above.
    static double greedyValue(const BotPlacement& placement);
    // Each placement is overlooked with `overlookChance` (all of them seen again when every one
    // was), then one of those seen is drawn with weight exp(greedyValue / temperature).
    static int chooseCasual(const std::vector<BotPlacement>& placements, std::mt19937& random,
                            double temperature, double overlookChance);
};
