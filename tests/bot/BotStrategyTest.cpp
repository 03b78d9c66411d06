// The predictor on small boards, greedy's choice with its tie-breaks, and the casual bot's
// softened greedy choice.
#include "bot/BotStrategy.h"

#include "bot/TurnPredictor.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

Block number(int n) {
    return Block(eBlockTypeNormal, static_cast<EBlockNum>(n));
}

// A piece of the given numbers in slots 0.. at rotation 0.
Group pieceOf(const std::vector<int>& numbers) {
    Group piece;
    int slot = 0;
    for (int n : numbers) {
        piece.setBlockAt(n == 9 ? Block(eBlockTypeGolden, eBlockNumGolden) : number(n), slot++);
    }
    Group sized;
    sized = piece;
    return sized;
}

struct PredictCase {
    const char* what;
    std::vector<std::tuple<int, int, int>> board;
    std::vector<int> piece;
    int column;
    int row;
    int score;
    int freeCells;
};

TEST(TurnPredictorTest, ScoresTheLandingAndTheCascade) {
    const std::vector<PredictCase> cases = {
        {"a lone block", {}, {1}, 0, 0, 1, 35},
        // Three 2s make a 3: one point placed, three cleared; one step, no bonus.
        {"three 2s", {{1, 0, 2}, {2, 0, 2}}, {2}, 0, 0, 4, 35},
        // 2 + two 2s -> 3, which with two 3s -> 4: 1 + 3 + 3 = 7, two steps: bonus 7.
        {"a chain of two", {{1, 0, 2}, {2, 0, 2}, {0, 1, 3}, {0, 2, 3}}, {2}, 0, 0, 14, 35},
        // Five 6s make an M (50) which explodes: 1 + 5 + 50, then the M clears with nothing
        // around it.
        {"an M", {{1, 0, 6}, {2, 0, 6}, {3, 0, 6}, {4, 0, 6}}, {6}, 0, 0, 57, 36},
        // A golden block replaces what it lands on before the combo starts, then goes.
        {"a golden block", {{0, 0, 4}}, {9}, 0, 0, 3, 36},
    };
    for (const PredictCase& test : cases) {
        SCOPED_TRACE(test.what);
        Board board;
        for (const auto& [x, y, n] : test.board) {
            board.addBlockAt(x, y, number(n));
        }
        const Group piece = pieceOf(test.piece);
        const TurnOutcome outcome = TurnPredictor::predict(board, piece, test.column, test.row);
        EXPECT_EQ(outcome.score, test.score);
        EXPECT_EQ(outcome.freeCells, test.freeCells);
    }
}

// The bot foresees the bonuses of the game's balance, not the built-in ones.
TEST(TurnPredictorTest, ScoresWithTheBalancesBonuses) {
    BalanceTable::Scoring scoring;
    scoring.mBonus = 7;
    scoring.comboPercent = 50;
    Board mBoard;
    for (int x = 1; x <= 4; ++x) {
        mBoard.addBlockAt(x, 0, number(6));
    }
    // 1 placed, 5 merged, 7 for the M and 1 when it clears; one step, no combo.
    EXPECT_EQ(TurnPredictor::predict(mBoard, pieceOf({6}), 0, 0, false, scoring).score, 14);
    Board chain;
    chain.addBlockAt(1, 0, number(2));
    chain.addBlockAt(2, 0, number(2));
    chain.addBlockAt(0, 1, number(3));
    chain.addBlockAt(0, 2, number(3));
    // 7 points over two steps: half of 7 more, rounded down.
    EXPECT_EQ(TurnPredictor::predict(chain, pieceOf({2}), 0, 0, false, scoring).score, 7 + 3);
}

TEST(TurnPredictorTest, MergeChancesCountTouchingEqualNumbers) {
    Board board;
    board.addBlockAt(0, 0, number(2));
    board.addBlockAt(1, 0, number(2));
    board.addBlockAt(1, 1, number(2));
    board.addBlockAt(3, 3, number(5));
    board.addBlockAt(3, 4, number(4));
    EXPECT_EQ(TurnPredictor::mergeChances(board), 2);
}

BotPlacement scored(int score, int freeCells, int chances) {
    BotPlacement placement;
    placement.outcome.score = score;
    placement.outcome.freeCells = freeCells;
    placement.outcome.mergeChances = chances;
    return placement;
}

TEST(BotStrategyTest, GreedyTakesTheMostPointsThenFreeCellsThenMergeChances) {
    struct Case {
        const char* what;
        std::vector<BotPlacement> placements;
        std::vector<int> allowed;
    };
    const std::vector<Case> cases = {
        {"most points", {scored(3, 30, 0), scored(9, 20, 0), scored(4, 34, 5)}, {1}},
        {"then free cells", {scored(5, 30, 9), scored(5, 31, 0)}, {1}},
        {"then merge chances", {scored(5, 30, 1), scored(5, 30, 2), scored(5, 29, 7)}, {1}},
        {"then a seeded pick", {scored(5, 30, 2), scored(1, 36, 9), scored(5, 30, 2)}, {0, 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::mt19937 random(1);
        for (int draw = 0; draw < 20; ++draw) {
            const int choice =
                BotStrategy::choose(BotStrategy::Kind::eGreedy, test.placements, random);
            EXPECT_NE(std::find(test.allowed.begin(), test.allowed.end(), choice),
                      test.allowed.end())
                << choice;
        }
    }
}

TEST(BotStrategyTest, TiesAndRandomPicksFollowTheSeed) {
    const std::vector<BotPlacement> ties(6, scored(2, 30, 1));
    for (auto kind : {BotStrategy::Kind::eGreedy, BotStrategy::Kind::eRandom}) {
        std::mt19937 a(42);
        std::mt19937 b(42);
        std::vector<int> seen;
        for (int draw = 0; draw < 30; ++draw) {
            const int first = BotStrategy::choose(kind, ties, a);
            EXPECT_EQ(first, BotStrategy::choose(kind, ties, b));
            seen.push_back(first);
        }
        // Uniform over the ties: more than one of them comes up.
        EXPECT_GT(std::count(seen.begin(), seen.end(), seen[0]), 0);
        EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 30);
    }
    std::mt19937 random(3);
    for (auto kind : {BotStrategy::Kind::eGreedy, BotStrategy::Kind::eRandom,
                      BotStrategy::Kind::eCasual, BotStrategy::Kind::eLookahead}) {
        EXPECT_EQ(BotStrategy::choose(kind, {}, random), -1);
    }
}

TEST(BotStrategyTest, NamesReadBackAsTheirKinds) {
    for (auto kind : {BotStrategy::Kind::eGreedy, BotStrategy::Kind::eRandom,
                      BotStrategy::Kind::eCasual, BotStrategy::Kind::eLookahead}) {
        BotStrategy::Kind parsed = BotStrategy::Kind::eRandom;
        ASSERT_TRUE(BotStrategy::parse(BotStrategy::nameOf(kind), parsed));
        EXPECT_EQ(parsed, kind);
    }
    BotStrategy::Kind untouched = BotStrategy::Kind::eGreedy;
    for (const char* bad : {"", "Greedy", "smart", "casual "}) {
        EXPECT_FALSE(BotStrategy::parse(bad, untouched)) << bad;
    }
}

// Lists of drops without ties, so that greedy's choice is one index whatever the seed.
std::vector<std::vector<BotPlacement>> untiedLists() {
    std::vector<std::vector<BotPlacement>> lists = {
        {scored(3, 30, 0), scored(9, 20, 0), scored(4, 34, 5)},
        {scored(5, 30, 9), scored(5, 31, 0)},
        {scored(5, 30, 1), scored(5, 30, 2), scored(5, 29, 7)},
        {scored(1, 35, 0)},
    };
    std::mt19937 random(99);
    for (int list = 0; list < 20; ++list) {
        std::vector<BotPlacement> drops;
        for (int i = 0; i < 30; ++i) {
            // Distinct free-cell counts break every tie of points.
            drops.push_back(
                scored(static_cast<int>(random() % 12), i, static_cast<int>(random() % 9)));
        }
        lists.push_back(drops);
    }
    return lists;
}

TEST(CasualStrategyTest, WithoutTemperatureOrOverlookItIsGreedy) {
    for (double temperature : {0.0, 1e-3}) {
        for (const std::vector<BotPlacement>& drops : untiedLists()) {
            std::mt19937 greedyDraws(5);
            std::mt19937 casualDraws(6);
            EXPECT_EQ(BotStrategy::chooseCasual(drops, casualDraws, temperature, 0.0),
                      BotStrategy::choose(BotStrategy::Kind::eGreedy, drops, greedyDraws));
        }
    }
}

TEST(CasualStrategyTest, OverlookingEverythingStillPicksADrop) {
    const std::vector<BotPlacement> drops = {scored(2, 30, 0), scored(7, 30, 0)};
    std::mt19937 random(8);
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(BotStrategy::chooseCasual(drops, random, 0.0, 1.0), 1);
    }
}

TEST(CasualStrategyTest, MissesTheBestDropSometimesAndFollowsTheSeed) {
    // Twenty drops alike but for the pairs they leave: one leaves a pair more than the rest.
    std::vector<BotPlacement> drops(20, scored(1, 30, 0));
    drops[13] = scored(1, 30, 1);
    std::mt19937 a(21);
    std::mt19937 b(21);
    int best = 0;
    const int draws = 2000;
    for (int draw = 0; draw < draws; ++draw) {
        const int choice = BotStrategy::choose(BotStrategy::Kind::eCasual, drops, a);
        EXPECT_EQ(choice, BotStrategy::choose(BotStrategy::Kind::eCasual, drops, b));
        ASSERT_GE(choice, 0);
        ASSERT_LT(choice, 20);
        best += choice == 13 ? 1 : 0;
    }
    // Seen 19 times in 20, then weighed e against 19 drops of weight 1 (some overlooked): about
    // 0.95 * e / (e + 18.05) = 0.124 of the draws.
    EXPECT_GT(best, draws * 8 / 100);
    EXPECT_LT(best, draws * 17 / 100);
}

TEST(BotStrategyTest, GreedyValueKeepsGreedysOrder) {
    EXPECT_GT(BotStrategy::greedyValue(scored(5, 0, 0)),
              BotStrategy::greedyValue(scored(4, 36, 60)));
    EXPECT_GT(BotStrategy::greedyValue(scored(4, 1, 0)),
              BotStrategy::greedyValue(scored(4, 0, 60)));
    EXPECT_GT(BotStrategy::greedyValue(scored(4, 1, 1)), BotStrategy::greedyValue(scored(4, 1, 0)));
}

} // namespace
