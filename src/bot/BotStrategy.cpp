// Bot strategies over the legal drops.
#include "bot/BotStrategy.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The list must not be empty, since the bounds of the final pick would wrap around; choose()
// returns -1 before it gets here.
int chooseGreedy(const std::vector<BotPlacement>& placements, std::mt19937& random) {
    auto rank = [](const BotPlacement& p) {
        // Tuples compare from left to right, so a later field counts only when the earlier ones
        // are equal: (5, 10, 0) beats (4, 30, 9).
        return std::make_tuple(p.outcome.score, p.outcome.freeCells, p.outcome.mergeChances);
    };
    std::vector<int> best;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // All entries of best share one rank, so the first stands for them all; the empty check
        // has to come first because it guards that read.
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

} // namespace

bool BotStrategy::parse(const std::string& name, Kind& kind) {
    // A new kind must be added to this list too, or its name is refused. On failure kind keeps the
    // value the caller gave it.
    for (Kind candidate : {Kind::eRandom, Kind::eGreedy, Kind::eLookahead, Kind::eCasual}) {
        if (name == nameOf(candidate)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

const char* BotStrategy::nameOf(Kind kind) {
    switch (kind) {
    case Kind::eRandom:
        return "random";
    case Kind::eGreedy:
        return "greedy";
    case Kind::eLookahead:
        return "lookahead";
    case Kind::eCasual:
        return "casual";
    }
    return "greedy";
}

const char* BotStrategy::namesText() {
    return "random, greedy, lookahead or casual";
}

// For example, 3 points, 20 free cells and 4 merge chances give 30000 + 2000 + 4 = 32004.
double BotStrategy::greedyValue(const BotPlacement& placement) {
    // At most 36 free cells and 60 pairs, so no step of a lower rank reaches the next one up.
    return placement.outcome.score * 10000.0 + placement.outcome.freeCells * 100.0 +
           placement.outcome.mergeChances;
}

int BotStrategy::chooseCasual(const std::vector<BotPlacement>& placements, std::mt19937& random,
                              double temperature, double overlookChance) {
    if (placements.empty()) {
        return -1;
    }
    std::vector<int> seen;
    std::bernoulli_distribution overlooks(overlookChance);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // One draw is made per placement, in list order, so changing the order or number of draws
        // changes the game a seed produces.
        if (!overlooks(random)) {
            seen.push_back(static_cast<int>(i));
        }
    }
    // Without this refill, seen[0] below would read from an empty vector.
    if (seen.empty()) {
        for (std::size_t i = 0; i < placements.size(); ++i) {
            seen.push_back(static_cast<int>(i));
        }
    }
    double top = greedyValue(placements[static_cast<std::size_t>(seen[0])]);
    for (int i : seen) {
        top = std::max(top, greedyValue(placements[static_cast<std::size_t>(i)]));
    }
    // Weights relative to the best, so a small temperature cannot overflow: the best weighs 1.
    std::vector<double> weights;
    for (int i : seen) {
        const double below = top - greedyValue(placements[static_cast<std::size_t>(i)]);
        // At temperature 1, a drop one merge chance below the best weighs about 0.37, and one a
        // free cell below practically nothing. At zero or less, the division is skipped and only
        // drops equal to the best can be drawn.
        weights.push_back(temperature > 0.0 ? std::exp(-below / temperature)
                                            : (below == 0.0 ? 1.0 : 0.0));
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    // The draw is a position in seen, which has to be mapped back to an index in placements.
    return seen[pick(random)];
}

int BotStrategy::choose(Kind kind, const std::vector<BotPlacement>& placements,
                        std::mt19937& random) {
    if (placements.empty()) {
        return -1;
    }
    switch (kind) {
    case Kind::eRandom: {
        std::uniform_int_distribution<std::size_t> pick(0, placements.size() - 1);
        return static_cast<int>(pick(random));
    }
    case Kind::eCasual:
        return chooseCasual(placements, random, kCasualTemperature, kCasualOverlookChance);
    case Kind::eGreedy:
    case Kind::eLookahead:
        break;
    }
    return chooseGreedy(placements, random);
}
