// Bot strategies over the legal drops.
#include "bot/BotStrategy.h"

#include <tuple>

// The match is exact, upper and lower case included. On false `kind` keeps its value, so a
// caller's default survives.
bool BotStrategy::parse(const std::string& name, Kind& kind) {
    if (name == "random") {
        kind = Kind::eRandom;
        return true;
    }
    if (name == "greedy") {
        kind = Kind::eGreedy;
        return true;
    }
    return false;
}

const char* BotStrategy::nameOf(Kind kind) {
    return kind == Kind::eRandom ? "random" : "greedy";
}

int BotStrategy::choose(Kind kind, const std::vector<BotPlacement>& placements,
                        std::mt19937& random) {
    // Must come first: size() - 1 below would wrap round on an empty list.
    if (placements.empty()) {
        return -1;
    }
    if (kind == Kind::eRandom) {
        std::uniform_int_distribution<std::size_t> pick(0, placements.size() - 1);
        return static_cast<int>(pick(random));
    }
    // Tuples compare from left to right, so 12 points with 20 free cells beat 11 points with 30.
    auto rank = [](const BotPlacement& p) {
        return std::make_tuple(p.outcome.score, p.outcome.freeCells, p.outcome.mergeChances);
    };
    // Holds all the drops tied for best; a better one replaces the list, an equal one joins it.
    std::vector<int> best;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        if (best.empty() ||
            rank(placements[i]) > rank(placements[static_cast<std::size_t>(best[0])])) {
            best.assign(1, static_cast<int>(i));
        } else if (rank(placements[i]) == rank(placements[static_cast<std::size_t>(best[0])])) {
            best.push_back(static_cast<int>(i));
        }
    }
    std::uniform_int_distribution<std::size_t> pick(0, best.size() - 1);
    return best[pick(random)];
}
