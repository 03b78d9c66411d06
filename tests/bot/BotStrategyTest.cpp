// The predictor on small boards and greedy's choice with its tie-breaks.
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
    EXPECT_EQ(BotStrategy::choose(BotStrategy::Kind::eGreedy, {}, random), -1);
}

} // namespace
