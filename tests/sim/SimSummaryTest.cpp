// The summary and the per-game table on a few hand-made games.
#include "sim/SimSummary.h"

#include <gtest/gtest.h>

namespace {

// Builds a small run by hand and compares its summary and its CSV with figures worked out on
// paper. The two lists run in parallel: the plan and the outcome at one position belong to the
// same game, and both are handed together to the code under test. The tests share one set of
// games, so changing a score here changes the expected values in all of them.
struct Made {
    std::vector<SimGamePlan> plans;
    std::vector<GameOutcome> outcomes;
};

Made threeGamesAndAFailure() {
    Made made;
    const std::vector<std::vector<int>> scores = {{2, 5, 9}, {4, 4}, {1, 6, 20, 30}};
    for (std::size_t i = 0; i < 4; ++i) {
        SimGamePlan plan;
        plan.index = static_cast<int>(i);
        plan.seed = 100 + static_cast<std::uint32_t>(i);
        made.plans.push_back(plan);
        GameOutcome outcome;
        if (i < scores.size()) {
            outcome.ok = true;
            outcome.report.scoreAfterTurn = scores[i];
            outcome.report.score = scores[i].back();
            outcome.report.turns = static_cast<int>(scores[i].size());
            // Game 1 is the one that reports without finishing, and the comma in its end reason
            // forces the CSV to quote that field.
            outcome.report.finished = i != 1;
            outcome.report.endReason = i == 1 ? "frame limit, at last" : "no move left";
            outcome.report.highestNumber = 3 + static_cast<int>(i);
        } else {
            // The failed game gets no report values, and ok is left at its default.
            outcome.failure = "killed by signal 11 (Segmentation fault)";
            outcome.signal = 11;
        }
        made.outcomes.push_back(outcome);
    }
    return made;
}

} // namespace

TEST(SimSummaryTest, InputsCountsMeasuresAndReasons) {
    const Made made = threeGamesAndAFailure();
    SimOptions options;
    options.games = 4;
    options.strategy = "random";
    options.seed = 5;
    options.jobs = 12;
    options.runner = "fake";
    const nlohmann::json summary = SimSummary::build(options, made.plans, made.outcomes);
    // A copy, because the balance section is erased before the rest is compared exactly. That
    // comparison also shows that the 12 jobs are not listed among the inputs.
    nlohmann::json inputs = summary["inputs"];
    EXPECT_TRUE(inputs["balance"].is_object()) << "the balance values are an input";
    inputs.erase("balance");
    EXPECT_EQ(inputs, nlohmann::json::parse(R"({"games": 4, "strategy": "random",
        "seed": 5, "generator": "lomir", "ads": "ready", "runner": "fake"})"));
    // The failed game counts as played but not as reported; games 0 and 2 are the finished ones.
    EXPECT_EQ(summary["games"], nlohmann::json::parse(R"({"played": 4, "reported": 3,
        "finished": 2, "failed": 1})"));
    EXPECT_EQ(summary["endReasons"],
              nlohmann::json::parse(R"({"frame limit, at last": 1, "no move left": 2})"));
    EXPECT_EQ(summary["failures"][0]["game"], 3);
    EXPECT_EQ(summary["failures"][0]["signal"], 11);
    const nlohmann::json& score = summary["measures"]["score"];
    EXPECT_EQ(score["count"], 3);
    EXPECT_EQ(score["min"], 4);
    EXPECT_EQ(score["max"], 30);
    EXPECT_EQ(score["median"], 9.0);
    // The final scores are 9, 4 and 30, so the mean is 43 / 3, kept to three decimals.
    EXPECT_EQ(score["mean"], 14.333);
    EXPECT_EQ(summary["measures"]["highestNumber"]["mean"], 4.0);
    EXPECT_EQ(summary["measures"].size(), SimSummary::measureNames().size());
}

TEST(SimSummaryTest, ScoreByTurnIsOverTheGamesStillPlaying) {
    const Made made = threeGamesAndAFailure();
    SimOptions options;
    const nlohmann::json byTurn =
        SimSummary::build(options, made.plans, made.outcomes)["scoreByTurn"];
    EXPECT_EQ(byTurn["turn"], nlohmann::json::parse("[1, 2, 3, 4]"));
    // Game 1 drops out after turn 2 and game 0 after turn 3; the failed game is in no turn.
    EXPECT_EQ(byTurn["games"], nlohmann::json::parse("[3, 3, 2, 1]"));
    // Turn 1: 2, 4, 1; turn 3: 9 and 20; turn 4: 30 alone.
    EXPECT_EQ(byTurn["mean"], nlohmann::json::parse("[2.333, 5.0, 14.5, 30.0]"));
    // Percentiles interpolate between sorted scores: for 1, 2, 4 the 10% point lies at 0.1 * 2 =
    // 0.2, giving 1 + 0.2 * 1 = 1.2.
    EXPECT_EQ(byTurn["p10"][0], 1.2);
    // For 9 and 20 the 90% point is 9 + 0.9 * 11 = 18.9.
    EXPECT_EQ(byTurn["p90"][2], 18.9);
    EXPECT_EQ(byTurn["p10"][3], 30.0);
}

TEST(SimSummaryTest, OneCsvRowPerGameInGameOrder) {
    const Made made = threeGamesAndAFailure();
    // The failed game keeps all 14 columns, with ten left empty between ok and failure, so its row
    // still lines up with the header.
    EXPECT_EQ(SimSummary::gamesCsv(made.plans, made.outcomes),
              "game,seed,ok,finished,endReason,score,turns,highestNumber,mBlocks,gifts,chances,"
              "continues,frames,failure\n"
              "0,100,1,1,no move left,9,3,3,0,0,0,0,0,\n"
              "1,101,1,0,\"frame limit, at last\",4,2,4,0,0,0,0,0,\n"
              "2,102,1,1,no move left,30,4,5,0,0,0,0,0,\n"
              "3,103,0,,,,,,,,,,,killed by signal 11 (Segmentation fault)\n");
    EXPECT_EQ(SimSummary::csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
}
