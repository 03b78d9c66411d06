// Board view, after a landing: the merge cascade pass by pass with its combos, M explosions,
// line and golden clears, the continue and whole-board clears, every callback at its time,
// and views that leave the scene while a timer of the board is still waiting.
#include "BoardSceneTest.h"
#include "effects/UIEffect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using boardtest::BoardSceneTest;

constexpr const char* kExplosionSound = "sound res/Sounds/mj.mp3";
constexpr const char* kShake = "msg shake_msg";

// What a cascade must report: a callback, the explosion sound or the shake message, and the
// chain of timers after the trigger that it waits for (empty: at once).
struct Expected {
    std::string what;
    std::vector<double> chain;
};

enum class Trigger { kDrop, kContinueClear, kWholeBoardClear };

struct CascadeCase {
    const char* name;
    std::vector<std::string> before;
    Trigger trigger;
    // For a drop: the piece and the cell under its matrix index 0.
    Group piece;
    int column;
    int row;
    std::vector<Expected> expected;
    std::vector<std::string> after;
};

// Effect durations the cascade waits for: the appear effect of a block made by the first
// merge after a drop (0.6 * 0.6 + 0.35) and by a later one (0.3 * 0.6 + 0.35); a merged block
// at flood-fill step s leaves after (3 - s) * 0.05 plus 0.45 with the first merge's hop, 0.15
// without it.
constexpr double kFirstAppear = 0.71;
constexpr double kLaterAppear = 0.53;
double firstMergeRemoval(int step) {
    return (3 - step) * 0.05 + 0.45;
}
double laterMergeRemoval(int step) {
    return (3 - step) * 0.05 + 0.15;
}
// A line-cleared block: its order in the list, and its distance from the line block.
double lineRemoval(int order, int distance) {
    return order * 0.1 + distance * 0.1 + 0.4;
}
constexpr double kPass = 0.1;
constexpr double kIdle = 0.05;
constexpr double kMCentre = 1.15;
constexpr double kMNeighbour = 1.35;

const std::vector<CascadeCase>& cascadeCases() {
    static const std::vector<CascadeCase> cases = {
        // A domino of 2 and 3 between two 2s and two 3s: the 2s merge first into a 3 in the
        // landed 2's cell, then the four connected 3s into a 4 there, combo 1 then 2.
        {"ChainOfTwoMergesWithACombo",
         {"......", "......", "......", "......", "......", "22..33"},
         Trigger::kDrop,
         boardtest::pieceOf("23"),
         2,
         0,
         {{"onMergeStart", {}},
          {"onCollectBlocks 2", {}},
          {"onMergeNewNumber 3", {kPass}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(0)}},
          {"onComboCount 1", {kPass, firstMergeRemoval(0)}},
          {"onMergeNewNumber 4", {kPass, kFirstAppear}},
          {"onClearBlocks 1", {kPass, kFirstAppear, laterMergeRemoval(3)}},
          {"onClearBlocks 1", {kPass, kFirstAppear, laterMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, kFirstAppear, laterMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, kFirstAppear, laterMergeRemoval(0)}},
          {"onComboCount 2", {kPass, kFirstAppear, laterMergeRemoval(0)}},
          {"onMergeCompleted", {kPass, kFirstAppear, kLaterAppear, kIdle}}},
         {"......", "......", "......", "......", "......", "..4..."}},
        // A diagonal of two 4s closes two separate sets at once: one pass makes two 5s, the
        // combo count is 2 before the blocks leave (so none hops), and each 5 schedules its
        // own pass; both passes complete, but the turn ends once, when the later wait is over.
        {"TwoSetsMergeInOnePass",
         {"......", "......", "...4..", "...4..", "......", "44...."},
         Trigger::kDrop,
         boardtest::pieceOf("4.4"),
         2,
         0,
         {{"onMergeStart", {}},
          {"onCollectBlocks 2", {}},
          {"onMergeNewNumber 5", {kPass}},
          {"onMergeNewNumber 5", {kPass}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(0)}},
          {"onClearBlocks 1", {kPass, laterMergeRemoval(0)}},
          {"onComboCount 2", {kPass, laterMergeRemoval(0)}},
          {"onMergeCompleted", {kPass, kLaterAppear, kIdle}}},
         {"......", "......", "......", "......", "...5..", "..5..."}},
        // Four connected 5s, however long the chain, make one 6; every one of them goes.
        {"FourFivesMakeOneSix",
         {"......", "......", "......", "......", "......", "555..."},
         Trigger::kDrop,
         boardtest::pieceOf("5"),
         3,
         0,
         {{"onMergeStart", {}},
          {"onCollectBlocks 1", {}},
          {"onMergeNewNumber 6", {kPass}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(3)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(0)}},
          {"onComboCount 1", {kPass, firstMergeRemoval(0)}},
          {"onMergeCompleted", {kPass, kFirstAppear, kIdle}}},
         {"......", "......", "......", "......", "......", "...6.."}},
        // Three 6s make an M, whose appear effect shakes the screen; the next pass finds
        // nothing to merge and explodes it with its two neighbours; the screen shakes one
        // second after the explosion starts, and the cascade completes when the slower
        // neighbours are gone.
        {"SixesMakeAnMThatExplodes",
         {"......", "......", "......", "......", "..1...", "66.2.."},
         Trigger::kDrop,
         boardtest::pieceOf("6"),
         2,
         0,
         {{"onMergeStart", {}},
          {"onCollectBlocks 1", {}},
          {"onMergeNewNumber 7", {kPass}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(0)}},
          {"onComboCount 1", {kPass, firstMergeRemoval(0)}},
          {"onMake7", {kPass, kFirstAppear}},
          {kExplosionSound, {kPass, kFirstAppear}},
          // The M's own appear effect: after its wait and its fade-in.
          {kShake, {kPass, 0.6 + 0.14}},
          {kShake, {kPass, kFirstAppear, 1.0}},
          {"onClearBlocks 1", {kPass, kFirstAppear, kMCentre}},
          {"onClearBlocks 1", {kPass, kFirstAppear, kMNeighbour}},
          {"onClearBlocks 1", {kPass, kFirstAppear, kMNeighbour}},
          {"onMergeCompleted", {kPass, kFirstAppear, kMNeighbour}}},
         boardtest::emptyRows()},
        // Two M blocks side by side: each explodes on its own, the second's square no longer
        // holding the first; each explosion completes, and the turn ends once, after both.
        {"TwoMBlocksExplodeSeparately",
         {"......", "......", "......", "......", "......", "77...."},
         Trigger::kDrop,
         boardtest::pieceOf("1"),
         4,
         4,
         {{"onMergeStart", {}},
          {"onCollectBlocks 1", {}},
          {"onMake7", {kPass}},
          {"onMake7", {kPass}},
          {kExplosionSound, {kPass}},
          {kShake, {kPass, 1.0}},
          {"onClearBlocks 1", {kPass, kMCentre}},
          {"onClearBlocks 1", {kPass, kMCentre}},
          {"onMergeCompleted", {kPass, kMCentre}}},
         {"......", "....1.", "......", "......", "......", "......"}},
        // A line block where nothing merges clears its row and column, farthest last; the
        // second line block, off that cross, stays.
        {"LineBlockClearsItsRowAndColumn",
         {"..3...", "....L.", "......", "4....5", "......", "6.1..."},
         Trigger::kDrop,
         boardtest::pieceOf("L"),
         2,
         2,
         {{"onMergeStart", {}},
          {"onCollectBlocks 1", {}},
          {"onClearBlocks 1", {kPass, lineRemoval(0, 0)}},
          {"onClearBlocks 1", {kPass, lineRemoval(1, 2)}},
          {"onClearBlocks 1", {kPass, lineRemoval(2, 2)}},
          {"onClearBlocks 1", {kPass, lineRemoval(3, 3)}},
          {"onClearBlocks 1", {kPass, lineRemoval(4, 3)}},
          {"onMergeCompleted", {kPass, lineRemoval(4, 3)}}},
         {"......", "....L.", "......", "......", "......", "6....."}},
        // A piece of a 2 and two golden blocks: the golden blocks replace the 4 and the 5 at
        // once, the 2 merges first, and only then are the golden blocks cleared.
        {"GoldenLandingClearsTheCellsItCovers",
         {".....1", "......", "......", "......", "...5..", "22.4.."},
         Trigger::kDrop,
         boardtest::pieceOf("2GG"),
         2,
         0,
         {{"onClearBlocks 1", {}},
          {"onClearBlocks 1", {}},
          {"onMergeStart", {}},
          {"onCollectBlocks 3", {}},
          {"onMergeNewNumber 3", {kPass}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(2)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(1)}},
          {"onClearBlocks 1", {kPass, firstMergeRemoval(0)}},
          {"onComboCount 1", {kPass, firstMergeRemoval(0)}},
          {kExplosionSound, {kPass, kFirstAppear}},
          {kShake, {kPass, kFirstAppear, 1.0}},
          {"onClearBlocks 1", {kPass, kFirstAppear, 1.0}},
          {"onClearBlocks 1", {kPass, kFirstAppear, 1.0}},
          {"onMergeCompleted", {kPass, kFirstAppear, 1.0}}},
         {".....1", "......", "......", "......", "......", "..3..."}},
        // The continue clears the fullest 3 x 3 window (corner (3, 3), eight blocks).
        {"ContinueClearsTheFullestWindow",
         {"3.4512", "...4.6", "1..123", "2.....", "..5...", "6....."},
         Trigger::kContinueClear,
         Group(),
         0,
         0,
         {{kExplosionSound, {}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {"onClearBlocks 1", {1.0}},
          {kShake, {1.0}},
          {"onMergeCompleted", {1.0}}},
         {"3.4...", "......", "1.....", "2.....", "..5...", "6....."}},
        // Nothing to shake off: the whole-board clear still waits its full second.
        {"WholeBoardClearOfAnEmptyBoard",
         boardtest::emptyRows(),
         Trigger::kWholeBoardClear,
         Group(),
         0,
         0,
         {{"onMergeCompleted", {1.0}}},
         boardtest::emptyRows()},
    };
    return cases;
}

class UIBoardCascadeTest : public BoardSceneTest,
                           public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(UIBoardCascadeTest, ReportsEveryStepAtItsTime) {
    const CascadeCase& c = GetParam();
    useBoard(c.before);
    UIGroup* piece = c.trigger == Trigger::kDrop ? addPiece(c.piece) : nullptr;
    clearEvents();
    std::vector<double> expectedTimes;
    for (const Expected& e : c.expected) {
        expectedTimes.push_back(afterChain(e.chain));
    }
    switch (c.trigger) {
    case Trigger::kDrop:
        ASSERT_TRUE(drop(piece, c.column, c.row));
        break;
    case Trigger::kContinueClear:
        board->clearPlayOnWithEffect();
        break;
    case Trigger::kWholeBoardClear:
        board->clearAllBoardWithShakeEffect();
        break;
    }
    settle();

    std::vector<testsupport::TimedEvent> reported;
    for (const testsupport::TimedEvent& event : events()) {
        if (event.what.rfind("on", 0) == 0 || event.what.rfind("msg ", 0) == 0 ||
            event.what == kExplosionSound) {
            reported.push_back(event);
        }
    }
    std::vector<std::string> names;
    for (const testsupport::TimedEvent& event : reported) {
        names.push_back(event.what);
    }
    std::vector<std::string> expectedNames;
    for (const Expected& e : c.expected) {
        expectedNames.push_back(e.what);
    }
    ASSERT_EQ(names, expectedNames);
    for (std::size_t i = 0; i < reported.size(); ++i) {
        EXPECT_NEAR(reported[i].time, expectedTimes[i], 1e-6) << i << " " << reported[i].what;
    }
    EXPECT_EQ(boardRows(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cascades, UIBoardCascadeTest, ::testing::ValuesIn(cascadeCases()),
                         [](const ::testing::TestParamInfo<CascadeCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

using UIBoardCascadeRulesTest = BoardSceneTest;

TEST_F(UIBoardCascadeRulesTest, APendingCellThatChangedFormsNoMergeAndIsDropped) {
    useBoard({"......", "......", "......", "......", "......", "11...."});
    ASSERT_TRUE(board->addBlockAt(boardtest::blockOf('1'), 2, 0, true, true));
    // Before its pass, the cell changes to a number that does not merge.
    board->removeBlockAt(2, 0);
    ASSERT_TRUE(board->addBlockAt(boardtest::blockOf('2'), 2, 0, false, false));
    clearEvents();
    const double completion = afterChain({0.71, 0.05});
    settle();
    EXPECT_EQ(eventNames("on"), std::vector<std::string>{"onMergeCompleted"});
    EXPECT_NEAR(timeOf("onMergeCompleted"), completion, 1e-6);
    EXPECT_TRUE(board->getPendingCells().empty());
    EXPECT_EQ(boardRows()[5], "112...");
}

TEST_F(UIBoardCascadeRulesTest, APassWithNothingPendingCompletesOnItsOwn) {
    clearEvents();
    const double completion = afterChain({0.05});
    board->fuseCells();
    settle();
    EXPECT_EQ(eventNames("on"), std::vector<std::string>{"onMergeCompleted"});
    EXPECT_NEAR(timeOf("onMergeCompleted"), completion, 1e-6);
    EXPECT_TRUE(log.contains("=== total combo 0"));
    EXPECT_FALSE(board->isCountingCombo());
}

TEST_F(UIBoardCascadeRulesTest, WithoutOnMake7NoMBlockExplodesAndNothingCompletes) {
    useBoard({"......", "......", "......", "......", "......", "7....."});
    board->setOnMake7(nullptr);
    clearEvents();
    ASSERT_TRUE(drop(addPiece(boardtest::pieceOf("1")), 3, 3));
    settle();
    EXPECT_EQ(countOf("onMergeCompleted"), 0);
    EXPECT_EQ(countOf(kExplosionSound), 1);
    EXPECT_EQ(countOf(kShake), 1);
    EXPECT_EQ(boardRows()[5], "7.....");
}

// The COMBO and M texts are placed in world space: with the board away from the origin, both
// reports carry the world centre of the made block's cell, not its board-space position.
TEST_F(UIBoardCascadeRulesTest, ComboAndMReportsCarryTheCellsWorldCentre) {
    useBoard({"......", "......", "......", "......", "......", "66...."});
    ASSERT_TRUE(drop(addPiece(boardtest::pieceOf("6")), 2, 0));
    settle();
    const engine::Vec2 inBoard = UIBoard::getPositionByColRow(2, 0);
    const engine::Vec2 inWorld = board->convertToWorldSpace(inBoard);
    ASSERT_NE(inWorld, inBoard);
    EXPECT_EQ(comboPositions, std::vector<engine::Vec2>{inWorld});
    EXPECT_EQ(make7Positions, std::vector<engine::Vec2>{inWorld});
}

// An explosion pass empties the pending cells, also of a landed block out of the square's
// reach, so that nothing of this landing is left over for the next one.
TEST_F(UIBoardCascadeRulesTest, AnExplosionPassLeavesNothingPending) {
    useBoard({"......", "......", "......", "......", "......", "7....."});
    ASSERT_TRUE(drop(addPiece(boardtest::pieceOf("1")), 4, 4));
    settle();
    EXPECT_EQ(countOf("onMake7"), 1);
    EXPECT_TRUE(board->getPendingCells().empty());
    EXPECT_EQ(boardRows()[1], "....1.");
    EXPECT_EQ(boardRows()[5], "......");
}

TEST_F(UIBoardCascadeRulesTest, WholeBoardClearReportsNoBlockAndWaitsForTheSlowestFall) {
    useBoard({"123456", "654321", "1.3.5.", "GL7...", "......", "....12"});
    std::vector<engine::RefPtr<UIBlock>> views;
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            if (UIBlock* view = board->getBlockViewAt(c, r)) {
                views.emplace_back(view);
            }
        }
    }
    clearEvents();
    const double start = now();
    board->clearAllBoardWithShakeEffect();
    EXPECT_EQ(board->getFreeBlockCount(), 36);
    settle();
    EXPECT_EQ(eventNames("on"), std::vector<std::string>{"onMergeCompleted"});
    // The falls wait between 0.5 and 1.5 s before they drop; completion never comes before 1.
    const double completion = timeOf("onMergeCompleted") - start;
    EXPECT_GE(completion, 1.0 - 1e-6);
    EXPECT_LE(completion, 1.5 + 1.0 / 60.0);
    for (const engine::RefPtr<UIBlock>& view : views) {
        EXPECT_EQ(view->getParent(), nullptr);
    }
}

TEST_F(UIBoardCascadeRulesTest, TheReportingShakeOffReportsEveryBlockAsItFalls) {
    useBoard({"......", "......", "......", "......", "......", "12.45."});
    clearEvents();
    board->clearMWithShakeEffect();
    settle();
    EXPECT_EQ(countOf("onClearBlocks 1"), 4);
    EXPECT_EQ(countOf("onMergeCompleted"), 1);
    EXPECT_EQ(eventNames("on").back(), "onMergeCompleted");
}

// ---- Views that go while a timer of the board waits ----

TEST_F(UIBoardCascadeRulesTest, ATippedPieceThatLeavesTheSceneIsLetGo) {
    UIGroup* piece = addPiece(boardtest::pieceOf("12"));
    holdOver(piece, 1, 1);
    board->startShowTip(piece);
    advance(0.1);
    const engine::RefPtr<UIBlock> ghost(board->getTipBlocks()[0]);
    ASSERT_TRUE(ghost->isVisible());
    // The area frees the piece; the board must not keep showing its ghosts.
    piece->removeFromParent();
    advance(0.1);
    EXPECT_EQ(board->getTipGroup(), nullptr);
    EXPECT_EQ(ghost->getParent(), nullptr);
    // A new drag can start its tip.
    UIGroup* next = addPiece(boardtest::pieceOf("3"));
    board->startShowTip(next);
    EXPECT_EQ(board->getTipGroup(), next);
}

TEST_F(UIBoardCascadeRulesTest, ALandedTippedPieceShowsNoGhosts) {
    UIGroup* piece = addPiece(boardtest::pieceOf("12"));
    holdOver(piece, 1, 1);
    board->startShowTip(piece);
    advance(0.1);
    ASSERT_TRUE(drop(piece, 1, 1));
    piece->removeFromParent();
    piece = nullptr;
    settle();
    EXPECT_EQ(board->getTipGroup(), nullptr);
    EXPECT_EQ(boardRows()[4], ".12...");
}

TEST_F(UIBoardCascadeRulesTest, ABoardRemovedDuringItsCascadeStopsReporting) {
    struct Case {
        const char* name;
        double removedAfter;
    };
    // Before the first pass, while the removal effects and the combo report wait, and while
    // the made block's appear effect runs.
    const Case cases[] = {{"before the first pass", 0.05},
                          {"during the combo wait", 0.3},
                          {"during the appear effect", 0.75}};
    for (const Case& c : cases) {
        useBoard({"......", "......", "......", "......", "......", "22..33"});
        ASSERT_TRUE(drop(addPiece(boardtest::pieceOf("23")), 2, 0)) << c.name;
        advance(c.removedAfter);
        clearEvents();
        board->removeFromParent();
        board = nullptr;
        advance(3.0);
        EXPECT_TRUE(eventNames("on").empty()) << c.name;
        useBoard(boardtest::emptyRows());
    }
}

TEST_F(UIBoardCascadeRulesTest, ARestartDuringACascadeLeavesTheLatePassesNothingToDo) {
    useBoard({"......", "......", "......", "......", "......", "22..33"});
    ASSERT_TRUE(drop(addPiece(boardtest::pieceOf("23")), 2, 0));
    advance(0.3);
    board->clearAllBoardWithShakeEffect();
    clearEvents();
    settle();
    EXPECT_EQ(countOf("onMergeNewNumber 4"), 0);
    EXPECT_GE(countOf("onMergeCompleted"), 1);
    EXPECT_EQ(board->getFreeBlockCount(), 36);
}

} // namespace
