// A comparison's verdicts: their words for a clear change either way and for none, and what
// hand-made paired games with a known change or none give.
#include "sim/CompareReport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The leading true marks the figure as present. The verdict cases use a default Interval() for a
// figure that could not be computed.
Interval interval(double value, double low, double high) {
    return {true, value, low, high};
}

// A finished game whose score grows evenly over its turns. The last entry equals the score: 205
// points in 20 turns give 10, 20, 30 and so on up to 205. With no turns the loop does not run, so
// nothing is divided by zero.
GameOutcome game(int score, int turns) {
    GameOutcome outcome;
    outcome.ok = true;
    outcome.report.score = score;
    outcome.report.turns = turns;
    outcome.report.highestNumber = 5;
    outcome.report.endReason = "no move left";
    outcome.report.finished = true;
    for (int turn = 1; turn <= turns; ++turn) {
        // Multiplying first keeps the integer division from cutting early turns to 0 and makes the
        // last turn come out at exactly the score.
        outcome.report.scoreAfterTurn.push_back(score * turn / turns);
    }
    return outcome;
}

// Paired games: B's score is A's times `scoreFactor` plus noise of either sign, B's turns are
// A's reshuffled between the games (the same turns overall, so no change in them).
struct PairedGames {
    // The three lists run in parallel: plan i, A's outcome i and B's outcome i belong to the same
    // game.
    std::vector<SimGamePlan> plans;
    CompareSide a;
    CompareSide b;
};

// Builds the same games on every call. The generator has a fixed seed, and the values are taken
// with a remainder instead of a standard distribution, whose results may differ between library
// implementations.
PairedGames madeUp(double scoreFactor, int games) {
    std::mt19937 random(17);
    PairedGames paired;
    paired.a.path = "a.json";
    paired.b.path = "b.json";
    std::vector<int> turns;
    for (int i = 0; i < games; ++i) {
        turns.push_back(20 + static_cast<int>(random() % 80));
    }
    // B's game i gets the turns of A's game games - 1 - i; with 6 games, B's game 0 takes those of
    // A's game 5. Single pairs differ, but their differences mirror each other around zero, so
    // mean and median show no change.
    std::vector<int> shuffled(turns.rbegin(), turns.rend());
    for (int i = 0; i < games; ++i) {
        SimGamePlan plan;
        plan.index = i;
        plan.seed = static_cast<std::uint32_t>(i);
        paired.plans.push_back(plan);
        const int score = 200 + static_cast<int>(random() % 1000);
        // Noise from -20 to 20. The cast comes before the subtraction because the generator's
        // values are unsigned and would wrap around below zero.
        const int noise = static_cast<int>(random() % 41) - 20;
        paired.a.outcomes.push_back(game(score, turns[static_cast<std::size_t>(i)]));
        // With a factor of 0.9, a score of 1000 becomes 900 plus the noise, so between 880 and
        // 920.
        paired.b.outcomes.push_back(game(static_cast<int>(score * scoreFactor) + noise,
                                         shuffled[static_cast<std::size_t>(i)]));
    }
    return paired;
}

// The paths match those madeUp gives the two sides. The seed is only carried along here: madeUp
// draws from its own generator.
CompareOptions optionsFor(int games) {
    CompareOptions options;
    options.run.games = games;
    options.run.strategy = "greedy";
    options.run.seed = 3;
    options.run.runner = "fake";
    options.balanceA = "a.json";
    options.balanceB = "b.json";
    return options;
}

} // namespace

TEST(CompareReportTest, VerdictWords) {
    // The relative interval is a fraction, printed as a percentage with one decimal; the plain
    // difference is printed with two. The relative one is used when present, the plain one
    // otherwise, and with neither there is no verdict. A change counts as clear when its interval
    // leaves out zero: -0.012 to 0.008 holds zero, -0.148 to -0.101 does not.
    const struct {
        const char* measure;
        Interval relative;
        Interval difference;
        const char* verdict;
    } cases[] = {
        {"turns", interval(0.124, 0.101, 0.148), interval(5, 4, 6),
         "B's games are 12.4 % longer, 95 % CI 10.1-14.8 %"},
        // Shorter: the interval is given as the size of the drop, smaller end first.
        {"turns", interval(-0.124, -0.148, -0.101), interval(-5, -6, -4),
         "B's games are 12.4 % shorter, 95 % CI 10.1-14.8 %"},
        {"score", interval(-0.002, -0.012, 0.008), interval(-1, -9, 7),
         "no clear difference in score (95 % CI -1.2 to 0.8 %)"},
        {"mBlocks", interval(0.5, 0.25, 0.75), interval(1, 0.5, 1.5),
         "B makes 50.0 % more M blocks, 95 % CI 25.0-75.0 %"},
        {"gifts", interval(-0.05, -0.08, -0.02), interval(-1, -2, -0.5),
         "B opens 5.0 % fewer gifts, 95 % CI 2.0-8.0 %"},
        // A's mean is zero: the plain difference a game.
        {"continues", Interval(), interval(0.31, 0.12, 0.5),
         "B takes 0.31 more continues a game, 95 % CI 0.12-0.50 (A's mean is 0)"},
        {"chances", Interval(), interval(0.01, -0.02, 0.04),
         "no clear difference in chances (95 % CI -0.02 to 0.04 a game; A's mean is 0)"},
        {"highestNumber", Interval(), Interval(),
         "no verdict on highest number: fewer than two games reported on both sides"},
    };
    for (const auto& known : cases) {
        EXPECT_EQ(CompareReport::verdict(known.measure, known.relative, known.difference),
                  known.verdict);
    }
}

TEST(CompareReportTest, AKnownChangeGivesItsSignAndNoChangeHoldsZero) {
    for (double factor : {1.1, 0.9}) {
        SCOPED_TRACE(factor);
        const PairedGames paired = madeUp(factor, 400);
        const nlohmann::json report =
            CompareReport::build(optionsFor(400), paired.plans, paired.a, paired.b);
        const nlohmann::json& score = report["measures"]["score"];
        const double sign = factor > 1.0 ? 1.0 : -1.0;
        // The figures with Percent in their name hold percentages, so they are compared with 10
        // further down, while verdict() takes fractions such as 0.124.
        for (const char* figure : {"meanDifference", "relativeMeanDifferencePercent",
                                   "medianDifference", "relativeMedianDifferencePercent"}) {
            SCOPED_TRACE(figure);
            // Multiplying by the sign lets one check serve both directions. An interval from -11
            // to -9 turns into 11 and 9, both above zero, which means that the interval leaves
            // zero out.
            EXPECT_GT(sign * score[figure]["low"].get<double>(), 0.0);
            EXPECT_GT(sign * score[figure]["high"].get<double>(), 0.0);
        }
        // About 10 % either way; the interval holds it.
        EXPECT_LT(score["relativeMeanDifferencePercent"]["low"].get<double>(), sign * 10.0);
        EXPECT_GT(score["relativeMeanDifferencePercent"]["high"].get<double>(), sign * 10.0);
        const std::string verdict = score["verdict"].get<std::string>();
        // Searching backwards from position 0 can match only at the very start, so this tests how
        // the sentence begins.
        EXPECT_EQ(verdict.rfind("B scores ", 0), 0u) << verdict;
        EXPECT_NE(verdict.find(factor > 1.0 ? " % higher, 95 % CI " : " % lower, 95 % CI "),
                  std::string::npos)
            << verdict;
        // The turns are the same games' turns dealt out again: no clear difference.
        const nlohmann::json& turns = report["measures"]["turns"];
        for (const char* figure : {"meanDifference", "medianDifference"}) {
            SCOPED_TRACE(figure);
            // An end that lies exactly on zero still counts as holding zero.
            EXPECT_LE(turns[figure]["low"].get<double>(), 0.0);
            EXPECT_GE(turns[figure]["high"].get<double>(), 0.0);
        }
        EXPECT_EQ(
            turns["verdict"].get<std::string>().rfind("no clear difference in game length", 0), 0u);
    }
}

TEST(CompareReportTest, AGameThatFailedOnOneSideLeavesItsPairOut) {
    PairedGames paired = madeUp(1.0, 6);
    // The failures hit different games on different sides, so games 1 and 4 both drop out and 0,
    // 2, 3 and 5 remain.
    paired.a.outcomes[1].ok = false;
    paired.b.outcomes[4].ok = false;
    const std::vector<PairedValues> values =
        CompareReport::pairedValues(paired.a.outcomes, paired.b.outcomes);
    const std::vector<long long> expectedA = {
        paired.a.outcomes[0].report.score, paired.a.outcomes[2].report.score,
        paired.a.outcomes[3].report.score, paired.a.outcomes[5].report.score};
    // The first measure is the score. B has four values as well, although its game 1 succeeded: a
    // value without its partner is dropped, so that equal positions in both lists stay the same
    // game.
    EXPECT_EQ(values.front().a, expectedA);
    EXPECT_EQ(values.front().b.size(), 4u);
    const nlohmann::json report =
        CompareReport::build(optionsFor(6), paired.plans, paired.a, paired.b);
    EXPECT_EQ(report["pairs"]["paired"], 4);
    EXPECT_EQ(report["pairs"]["failedA"], 1);
    EXPECT_EQ(report["pairs"]["failedB"], 1);
    // A side's summary counts that side's own failures, so B's failed game 4 does not appear here.
    EXPECT_EQ(report["summaryA"]["games"]["failed"], 1);
}
