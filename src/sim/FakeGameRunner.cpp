// Made-up games.
#include "sim/FakeGameRunner.h"

#include <algorithm>
#include <random>

// Makes up a game report from the plan's seed and strategy without playing anything. The generator
// is seeded afresh on each call, so a repeated plan gives the same report, and adding or moving a
// draw changes the values drawn after it.
bool FakeGameRunner::play(const SimGamePlan& plan, BotGameReport& report) {
    std::mt19937 random(plan.seed);
    auto below = [&](unsigned limit) { return static_cast<int>(random() % limit); };
    report = BotGameReport();
    report.seed = plan.seed;
    report.turns = 10 + below(plan.strategy == "greedy" ? 150 : 60);
    int score = 0;
    for (int turn = 0; turn < report.turns; ++turn) {
        score += 1 + below(4) + (below(10) == 0 ? 20 : 0);
        report.scoreAfterTurn.push_back(score);
    }
    report.score = score;
    // One more for each 25 turns, up to 7: 60 turns give 4.
    report.highestNumber = std::min(7, 2 + report.turns / 25);
    report.mBlocks = report.highestNumber == 7 ? 1 + below(4) : 0;
    report.gifts = report.turns / 30;
    report.chances = below(3) == 0 ? 1 : 0;
    report.continues = below(2);
    report.finished = below(20) != 0;
    report.endReason = report.finished ? "no move left" : "frame limit";
    report.frames = report.turns * 90LL + below(60);
    return true;
}
