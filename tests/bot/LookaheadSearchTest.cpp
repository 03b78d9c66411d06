// The lookahead bot on hand-made game screens: a drop order greedy cannot see, and the board
// evaluation's counts of what still fits.
#include "bot/LookaheadSearch.h"

#include "bot/BoardEvaluation.h"
#include "bot/BotPlayer.h"
#include "bot/BotStrategy.h"
#include "game/GameLayer.h"
#include "support/GameScreenTest.h"
#include "views/PieceFootprint.h"

#include <gtest/gtest.h>

namespace {

using gametest::Cell;

constexpr int kTurnFrameCap = 60 * 60;

// Two 1s and a 2 on the bottom row, with two empty cells X = (2, 0) and Y = (4, 0) on an
// otherwise full board where nothing merges; the queue holds a 2 and a 1. The 1 into X scores
// at once (four points), so greedy takes it, and the 2 then makes a plain merge (four more).
// The 2 into Y first scores one point, but then the 1 into X makes a 2 that completes the 2s:
// a chain of two steps with its combo bonus, 14 points.
class LookaheadSearchTest : public gametest::GameScreenTest {
protected:
    void startOrderBoard() {
        saveGame(
            gametest::gameOf(gametest::fullBoardWith(
                                 {{0, 0, '1'}, {1, 0, '1'}, {2, 0, '.'}, {3, 0, '2'}, {4, 0, '.'}}),
                             {"2", "1", ""}));
        startGame();
    }

    // The score after the bot's first two turns on the order board.
    int scoreAfterTwoTurns(BotStrategy::Kind strategy) {
        startOrderBoard();
        BotPlayer::Options options;
        options.strategy = strategy;
        options.seed = 7;
        BotPlayer bot(options);
        for (int frame = 0; frame < 2 * kTurnFrameCap && bot.report().turns < 2; ++frame) {
            bot.step();
            step();
        }
        EXPECT_EQ(bot.report().turns, 2);
        return bot.report().score;
    }
};

TEST_F(LookaheadSearchTest, PlacesTheSecondPieceFirstWhenThatMakesTheChain) {
    startOrderBoard();
    const std::vector<BotPlacement> placements = BotPlacements::list(*layer);
    const std::vector<HeldPiece> held = BotPlacements::heldQueuePieces(*layer);
    ASSERT_EQ(held.size(), 2u);
    ASSERT_EQ(placements.size(), 4u);

    std::mt19937 random(1);
    const BotPlacement& greedy = placements[static_cast<std::size_t>(
        BotStrategy::choose(BotStrategy::Kind::eGreedy, placements, random))];
    EXPECT_EQ(greedy.source, 1);
    EXPECT_EQ(greedy.column, 2);

    const int choice = LookaheadSearch::choose(held, placements);
    ASSERT_GE(choice, 0);
    const BotPlacement& lookahead = placements[static_cast<std::size_t>(choice)];
    EXPECT_EQ(lookahead.source, 0);
    EXPECT_EQ(lookahead.column, 4);
    EXPECT_EQ(lookahead.row, 0);
}

TEST_F(LookaheadSearchTest, TheGameScoresTheLineItChose) {
    // Played through the game's input, so the points are the game's own, not the predictor's.
    EXPECT_EQ(scoreAfterTwoTurns(BotStrategy::Kind::eGreedy), 8);
    EXPECT_EQ(scoreAfterTwoTurns(BotStrategy::Kind::eLookahead), 15);
}

TEST_F(LookaheadSearchTest, AnEmptyListHasNoChoice) {
    EXPECT_EQ(LookaheadSearch::choose({}, {}), -1);
}

TEST(BoardEvaluationTest, CountsWhatFitsOnTheFreeCells) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> freeCells;
        BoardEvaluation::Fits expected;
    };
    // Fields: squares, triples, diagonals, dominoes, free cells, isolated cells.
    const std::vector<Case> cases = {
        {"a full board", {}, {0, 0, 0, 0, 0, 0}},
        {"one hole", {{2, 2}}, {0, 0, 0, 0, 1, 1}},
        {"a standing pair", {{5, 4}, {5, 5}}, {0, 0, 0, 1, 2, 0}},
        {"a diagonal pair", {{0, 0}, {1, 1}}, {0, 0, 1, 0, 2, 2}},
        {"an L of three", {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 1, 2, 3, 0}},
        {"a 2 x 2 box", {{3, 3}, {4, 3}, {3, 4}, {4, 4}}, {1, 1, 1, 4, 4, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        uint64_t occupied = PieceFootprint::kAllCells;
        for (const auto& [x, y] : test.freeCells) {
            occupied &= ~PieceFootprint::cellBit(x, y);
        }
        const BoardEvaluation::Fits fits = BoardEvaluation::fitsOn(occupied);
        EXPECT_EQ(fits.squares, test.expected.squares);
        EXPECT_EQ(fits.triples, test.expected.triples);
        EXPECT_EQ(fits.diagonals, test.expected.diagonals);
        EXPECT_EQ(fits.dominoes, test.expected.dominoes);
        EXPECT_EQ(fits.freeCells, test.expected.freeCells);
        EXPECT_EQ(fits.isolatedCells, test.expected.isolatedCells);
    }
    // Every 2 x 2 box of an empty board: 25 squares, 60 dominoes across both directions.
    const BoardEvaluation::Fits empty = BoardEvaluation::fitsOn(0);
    EXPECT_EQ(empty.squares, 25);
    EXPECT_EQ(empty.dominoes, 60);
}

TEST(BoardEvaluationTest, RoomAndWaitingMergesAreWorthMore) {
    Board crowded = testsupport::boardOf(gametest::fullBoardWith({{0, 0, '.'}, {1, 0, '.'}}));
    Board roomy = testsupport::boardOf(
        gametest::fullBoardWith({{0, 0, '.'}, {1, 0, '.'}, {0, 1, '.'}, {1, 1, '.'}}));
    EXPECT_GT(BoardEvaluation::value(roomy), BoardEvaluation::value(crowded));
    Board pair = roomy;
    pair.removeBlockAt(2, 0);
    pair.addBlockAt(2, 0, Block(eBlockTypeNormal, eBlockNum3));
    pair.removeBlockAt(3, 0);
    pair.addBlockAt(3, 0, Block(eBlockTypeNormal, eBlockNum3));
    EXPECT_GT(BoardEvaluation::value(pair), BoardEvaluation::value(roomy));
}

} // namespace
