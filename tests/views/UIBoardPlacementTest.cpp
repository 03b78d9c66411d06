// Board view, building and landing: views in step with the board, the drop rule at cell
// boundaries and board edges, golden blocks over full cells, landing a piece into its cells,
// single blocks added and removed, clearing, and the depth dump.
#include "BoardSceneTest.h"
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
using boardtest::pieceOf;

// Sounds appear in eventNames() beside the callbacks, so this is a full event entry: the word
// "sound", a space and the path. Tests that compare callbacks alone call eventNames("on"), which
// leaves this entry out.
constexpr const char* kLandingSound = "sound res/Sounds/block_landing.mp3";

// The two helpers are separate because a landed piece has its views in the board's table at once,
// while the views still need time to glide to their cells. Right after a landing call the first
// helper, and the second after advancing the clock.
class UIBoardPlacementTest : public BoardSceneTest {
protected:
    // The invariant between the model and the table, and each view at its cell's centre.
    void expectViewsMatchTheBoard() {
        // The loops compare against one local copy of the model. Positions are not checked here;
        // expectViewsAtTheirCells does that.
        const Board model = board->getBoardData();
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                const UIBlock* view = board->getBlockViewAt(c, r);
                if (model.isEmptyAt(c, r)) {
                    // The check runs in both directions: a view left behind in an emptied cell
                    // fails just as a missing view does.
                    EXPECT_EQ(view, nullptr) << c << "," << r;
                    continue;
                }
                // ASSERT returns from this helper alone, so the null view is not dereferenced
                // below, but the calling test carries on after the failure.
                ASSERT_NE(view, nullptr) << c << "," << r;
                EXPECT_EQ(view->getBlockInfo(), model(c, r)) << c << "," << r;
                EXPECT_EQ(view->getParent(), board);
            }
        }
    }

    // Cells whose views have arrived at their centres.
    void expectViewsAtTheirCells() {
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                // Cells without a view are skipped, so this helper passes on a table with no
                // views. Pair it with expectViewsMatchTheBoard when missing views matter.
                if (const UIBlock* view = board->getBlockViewAt(c, r)) {
                    EXPECT_EQ(view->getPosition(), UIBoard::getPositionByColRow(c, r))
                        << c << "," << r;
                }
            }
        }
    }
};

TEST_F(UIBoardPlacementTest, BuildsOneViewPerOccupiedCellAtItsCentre) {
    useBoard({"1....G", ".....L", "..7...", "......", "....3.", "2....6"});
    expectViewsMatchTheBoard();
    expectViewsAtTheirCells();
    // Seven of the 36 cells are filled above, which leaves 29.
    EXPECT_EQ(board->getFreeBlockCount(), 29);
    // Nothing is reported while building.
    EXPECT_TRUE(eventNames().empty());
}

// Where the piece is held decides the anchor: the cell whose centre is nearest to the centre
// of the piece's matrix index 0, or no cell at all when that point is off the board.
struct DropCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, without spaces.
    const char* name;
    // The top row comes first and the last string is row 0. A block in the fourth string,
    // "...3..", is therefore at column 3, row 5 - 3 = 2.
    std::vector<std::string> rows;
    Group piece;
    // The cell under the piece's matrix index 0, counted from the bottom left. It may lie off the
    // board: the triple with its empty corner outside uses column -1.
    int column;
    int row;
    // Offsets from the cell's centre as a fraction of the cell pitch, positive to the right and
    // up. From column 2, 0.4 gives 2.4, which is still column 2, while 0.5 gives 2.5, which counts
    // as column 3. At the left edge, -0.45 stays in column 0 and -0.55 is off the board.
    float dx;
    float dy;
    bool lands;
};

// Several cases come in pairs that differ in one step, one on each side of a limit, such as the
// flat domino at columns 4 and 5. When the rule changes, move both halves of a pair together, or
// the limit is no longer pinned down.
const std::vector<DropCase>& dropCases() {
    // Built once, on the first call, so pieceOf and emptyRows run at that moment rather than
    // during static initialisation. Later calls return the same vector.
    static const std::vector<DropCase> cases = {
        {"SingleOnAnEmptyCell", boardtest::emptyRows(), pieceOf("1"), 2, 2, 0.0f, 0.0f, true},
        // With the cell to the right full, 0.4 of a pitch right still means this cell...
        {"SingleFourTenthsRightKeepsItsCell",
         {"......", "......", "......", "...3..", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.4f,
         0.0f,
         true},
        // ...and 0.5 means the next one.
        {"SingleHalfAPitchRightMeetsTheNextCell",
         {"......", "......", "......", "...3..", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.5f,
         0.0f,
         false},
        {"SingleHalfAPitchRightLandsInTheNextCell",
         {"......", "......", "......", "..3...", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.5f,
         0.0f,
         true},
        {"SingleFourTenthsUpKeepsItsCell",
         {"......", "......", "..3...", "......", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.0f,
         0.4f,
         true},
        {"SingleHalfAPitchUpMeetsTheCellAbove",
         {"......", "......", "..3...", "......", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.0f,
         0.5f,
         false},
        {"SingleOnAFullCell",
         {"......", "......", "......", "..3...", "......", "......"},
         pieceOf("1"),
         2,
         2,
         0.0f,
         0.0f,
         false},
        {"SingleOffTheLeftEdge", boardtest::emptyRows(), pieceOf("1"), 0, 2, -0.55f, 0.0f, false},
        {"SingleJustInsideTheLeftEdge", boardtest::emptyRows(), pieceOf("1"), 0, 2, -0.45f, 0.0f,
         true},
        // A flat domino whose left block is over column 5 has its right block off the board.
        {"FlatDominoAtColumnFive", boardtest::emptyRows(), pieceOf("12"), 5, 3, 0.0f, 0.0f, false},
        {"FlatDominoAtColumnFour", boardtest::emptyRows(), pieceOf("12"), 4, 3, 0.0f, 0.0f, true},
        {"UprightDominoAtTheTopRow", boardtest::emptyRows(), pieceOf("12", 1), 3, 5, 0.0f, 0.0f,
         false},
        {"UprightDominoBelowTheTopRow", boardtest::emptyRows(), pieceOf("12", 1), 3, 4, 0.0f, 0.0f,
         true},
        // A triple at rotation 1 has its empty corner at matrix index 0: held off the board,
        // the anchor is no cell and the piece cannot land...
        {"TripleWithItsEmptyCornerOffTheBoard", boardtest::emptyRows(), pieceOf("123", 1), -1, 2,
         0.0f, 0.0f, false},
        {"TripleWithItsEmptyCornerJustOffTheBottom", boardtest::emptyRows(), pieceOf("123", 1), 2,
         0, 0.0f, -0.55f, false},
        // ...while the empty corner over a full cell does not matter.
        {"TripleWithItsEmptyCornerOverAFullCell",
         {"......", "......", "......", "......", "......", "5....."},
         pieceOf("123", 1),
         0,
         0,
         0.0f,
         0.0f,
         true},
        {"SquareInTheTopRightCorner", boardtest::emptyRows(), pieceOf("1234"), 4, 4, 0.0f, 0.0f,
         true},
        {"SquareOverTheTopRightCorner", boardtest::emptyRows(), pieceOf("1234"), 5, 4, 0.0f, 0.0f,
         false},
        {"SquareWithOneFullCell",
         {"......", "......", "......", "...1..", "......", "......"},
         pieceOf("1234"),
         2,
         1,
         0.0f,
         0.0f,
         false},
        // Golden blocks may land on full cells, but never off the board.
        {"GoldenDominoOverFullCells",
         {"......", "......", "......", "......", "......", "34...."},
         pieceOf("GG"),
         0,
         0,
         0.0f,
         0.0f,
         true},
        {"GoldenDominoHalfOffTheBoard",
         {"......", "......", "......", "......", "......", ".....4"},
         pieceOf("GG"),
         5,
         0,
         0.0f,
         0.0f,
         false},
        {"MixedPieceWithItsNormalBlockOverAFullCell",
         {"......", "......", "......", "......", "......", "34...."},
         pieceOf("2G"),
         0,
         0,
         0.0f,
         0.0f,
         false},
        {"MixedPieceWithItsGoldenBlockOverAFullCell",
         {"......", "......", "......", "......", "......", ".4...."},
         pieceOf("2G"),
         0,
         0,
         0.0f,
         0.0f,
         true},
    };
    return cases;
}

// TEST_P needs a fixture that supplies GetParam, so the drop cases have their own suite. It
// derives from BoardSceneTest directly and does not have the view helpers of UIBoardPlacementTest.
class UIBoardDropRuleTest : public BoardSceneTest,
                            public ::testing::WithParamInterface<DropCase> {};

TEST_P(UIBoardDropRuleTest, AcceptsOnlyWhereEveryBlockFits) {
    const DropCase& c = GetParam();
    useBoard(c.rows);
    UIGroup* piece = addPiece(c.piece);
    ASSERT_NE(piece, nullptr);
    holdOver(piece, c.column, c.row, c.dx, c.dy);
    // The answer covers the whole piece: one block that does not fit refuses all of them. "2G"
    // over "34...." is refused for its 2, although the golden block could cover the 4.
    EXPECT_EQ(board->canCollectGroup(piece), c.lands);
    // Asking has a side effect whatever the answer: combo counting is switched on and the count is
    // zero. Both are expected for refused cases as well as accepted ones.
    EXPECT_TRUE(board->isCountingCombo());
    EXPECT_EQ(board->getComboCount(), 0);
    // The test only looks.
    EXPECT_EQ(board->getBoardData().blocks, boardtest::boardOf(c.rows).blocks);
    // The blocks stay with the piece even after a yes; moving them is the work of collectGroup.
    EXPECT_EQ(piece->getBlockCount(), c.piece.getBlockCount());
}

INSTANTIATE_TEST_SUITE_P(Holds, UIBoardDropRuleTest, ::testing::ValuesIn(dropCases()),
                         [](const ::testing::TestParamInfo<DropCase>& paramInfo) {
                             // GoogleTest puts this text after the suite and test name, so a
                             // failing case can be found and filtered by its name instead of an
                             // index.
                             return std::string(paramInfo.param.name);
                         });

// The piece is put in place while it still has its block and is emptied afterwards, so the second
// refusal comes from a piece that exists but holds nothing.
TEST_F(UIBoardPlacementTest, DropRuleRefusesNoPieceAndAnEmptyOne) {
    EXPECT_FALSE(board->canCollectGroup(nullptr));
    UIGroup* piece = addPiece(pieceOf("1"));
    holdOver(piece, 2, 2);
    piece->clear();
    EXPECT_FALSE(board->canCollectGroup(piece));
}

TEST_F(UIBoardPlacementTest, DropRuleLogsHowManyBlocksFit) {
    useBoard({"......", "......", "......", "......", "......", ".4...."});
    UIGroup* piece = addPiece(pieceOf("123"));
    holdOver(piece, 0, 0);
    // The comparison below takes the log to be exactly one line, so anything written during set-up
    // has to go first.
    log.clear();
    EXPECT_FALSE(board->canCollectGroup(piece));
    // One of the three blocks is over the full cell (1, 0), so two fit. The count is logged
    // although the piece is refused.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"collected count 2"});
}

TEST_F(UIBoardPlacementTest, AFailedDropTestStillResetsTheComboCount) {
    useBoard({"......", "......", "......", "......", "......", "11...."});
    UIGroup* first = addPiece(pieceOf("1"));
    ASSERT_TRUE(drop(first, 2, 0));
    // The dropped 1 completes three in a row with the two on the board, and 0.2 seconds is enough
    // for that merge to raise the combo count to 1.
    advance(0.2);
    ASSERT_EQ(board->getComboCount(), 1);
    settle();
    EXPECT_FALSE(board->isCountingCombo());

    UIGroup* second = addPiece(pieceOf("12"));
    // At column 5 the domino's right block would need column 6, so the drop is sure to be refused.
    holdOver(second, 5, 0);
    EXPECT_FALSE(board->canCollectGroup(second));
    // canCollectGroup is not a plain query: even a refusal sets the count to 0 and starts counting
    // again. An extra call while a combo is being counted would lose the count.
    EXPECT_EQ(board->getComboCount(), 0);
    EXPECT_TRUE(board->isCountingCombo());
}

TEST_F(UIBoardPlacementTest, SingleBlockTest) {
    useBoard({"......", "......", "......", "......", "......", "3....."});
    UIBlock* normal = UIBlock::create(boardtest::blockOf('2'));
    UIBlock* golden = UIBlock::create(boardtest::blockOf('G'));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(golden, nullptr);
    struct Case {
        UIBlock* view;
        int c;
        int r;
        bool fits;
    };
    // The only full cell is (0, 0). The normal block is refused there and the golden one accepted,
    // while both are refused outside columns and rows 0 to 5. A null view is refused even over an
    // empty cell.
    const Case cases[] = {
        {nullptr, 1, 0, false}, {normal, 1, 0, true},  {normal, 0, 0, false},
        {golden, 0, 0, true},   {golden, 1, 0, true},  {golden, 6, 0, false},
        {golden, -1, 2, false}, {normal, 0, 6, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->canCollectBlock(c.view, c.c, c.r), c.fits) << c.c << "," << c.r;
    }
}

TEST_F(UIBoardPlacementTest, LandingMovesTheBlocksIntoTheirCellsInMatrixOrder) {
    useBoard({"......", "......", "......", "......", "......", "5....."});
    // Rotation 3: slot 0 top-left, slot 1 bottom-left, slot 2 bottom-right.
    UIGroup* piece = addPiece(pieceOf("123", 3));
    // The piece is empty after landing, so its first block has to be fetched now. The reference
    // also keeps the block alive for the identity check further down.
    const engine::RefPtr<UIBlock> slot0(piece->getBlock(0));
    holdOver(piece, 2, 1);
    ASSERT_TRUE(board->canCollectGroup(piece));
    clearEvents();
    // With false as the second argument the landing is recorded but no merge pass follows, so the
    // pending cells can be inspected.
    board->collectGroup(piece, false);

    // The order matters as well as the content: the start is reported before the blocks are
    // collected, and the sound comes last.
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"onMergeStart", "onCollectBlocks 3", kLandingSound}));
    // Matrix index 0 (bottom-left) holds slot 1, index 1 slot 2, index 2 (top-left) slot 0.
    const std::vector<MVec2>& pending = board->getPendingCells();
    ASSERT_EQ(pending.size(), 3u);
    // Each row is column, row and number. With the anchor at (2, 1), matrix index 0 is (2, 1) with
    // the 2, index 1 is (3, 1) with the 3, and index 2 is one row up at (2, 2) with the 1.
    const int expected[3][3] = {{2, 1, 2}, {3, 1, 3}, {2, 2, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pending[i].x, expected[i][0]) << i;
        EXPECT_EQ(pending[i].y, expected[i][1]) << i;
        EXPECT_EQ(pending[i].num, expected[i][2]) << i;
        EXPECT_EQ(pending[i].step, -1);
        EXPECT_EQ(pending[i].fromX, -1);
    }
    EXPECT_EQ(boardRows(), (std::vector<std::string>{"......", "......", "......", "..1...",
                                                     "..23..", "5....."}));
    // Landing hands over the same view object instead of creating a new one, which is why it can
    // glide from where it was held.
    EXPECT_EQ(board->getBlockViewAt(2, 2), slot0.get());
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_EQ(piece->getBlockCount(), 0);
    expectViewsMatchTheBoard();

    // The views glide in from where the piece held them, and nothing merges without runMerge.
    advance(0.2);
    expectViewsAtTheirCells();
    advance(1.0);
    EXPECT_EQ(eventNames("on"), (std::vector<std::string>{"onMergeStart", "onCollectBlocks 3"}));
}

TEST_F(UIBoardPlacementTest, AGoldenLandingRemovesTheCoveredBlocksBeforeItStarts) {
    useBoard({"......", "......", "......", "......", "......", "34...."});
    UIGroup* piece = addPiece(pieceOf("GG"));
    // Landing takes this view off the board, so the test holds its own reference in order to ask
    // for its parent afterwards.
    const engine::RefPtr<UIBlock> covered(board->getBlockViewAt(0, 0));
    holdOver(piece, 0, 0);
    ASSERT_TRUE(board->canCollectGroup(piece));
    clearEvents();
    board->collectGroup(piece, false);
    // Each covered block is reported on its own, giving two events of 1 rather than one of 2, and
    // both come before onMergeStart.
    EXPECT_EQ(eventNames("on"), (std::vector<std::string>{"onClearBlocks 1", "onClearBlocks 1",
                                                          "onMergeStart", "onCollectBlocks 2"}));
    EXPECT_EQ(covered->getParent(), nullptr);
    EXPECT_EQ(boardRows()[5], "GG....");
    expectViewsMatchTheBoard();
}

TEST_F(UIBoardPlacementTest, LandingRemovesTheHintGhosts) {
    board->showHintBlock(MVec2(4, 4), boardtest::blockOf('H'));
    ASSERT_EQ(board->getHintBlocks().size(), 1u);
    const engine::RefPtr<UIBlock> ghost(board->getHintBlocks()[0]);
    // The piece lands at (0, 0), far from the ghost at (4, 4), so the ghost goes because of the
    // landing itself and not because its cell was taken.
    ASSERT_TRUE(drop(addPiece(pieceOf("1")), 0, 0));
    EXPECT_TRUE(board->getHintBlocks().empty());
    EXPECT_EQ(ghost->getParent(), nullptr);
}

TEST_F(UIBoardPlacementTest, CollectBlockRefusesWhatDoesNotFit) {
    useBoard({"......", "......", "......", "......", "......", "3....."});
    UIGroup* piece = addPiece(pieceOf("12"));
    UIBlock* view = piece->getBlock(0);
    const MVec2 none = MVec2();
    // One full cell, one past the right edge and one below the bottom. Each refusal returns a
    // default MVec2 and leaves the view in its piece.
    for (const MVec2& cell : {MVec2(0, 0), MVec2(6, 0), MVec2(0, -1)}) {
        const MVec2 result = board->collectBlock(view, cell.x, cell.y);
        EXPECT_EQ(result.x, none.x);
        EXPECT_EQ(result.num, none.num);
        EXPECT_EQ(view->getParent(), piece);
    }
    EXPECT_EQ(board->collectBlock(nullptr, 1, 0).x, -1);
    // On success the result carries the landed cell and its number, and the view changes parent
    // from the piece to the board. The pending list stays empty, so a caller that wants the cell
    // in a later merge must use the returned value.
    const MVec2 landed = board->collectBlock(view, 1, 0);
    EXPECT_EQ(landed.x, 1);
    EXPECT_EQ(landed.y, 0);
    EXPECT_EQ(landed.num, 1);
    EXPECT_EQ(landed.step, -1);
    EXPECT_EQ(view->getParent(), board);
    EXPECT_TRUE(board->getPendingCells().empty());
}

// A block added by the game: golden blocks replace, everything else needs an empty board cell.
struct AddCase {
    // Printed with failures and not used as a test name, so spaces are fine here.
    const char* name;
    char block;
    int c;
    int r;
    bool added;
    // How many "onClearBlocks 1" events the call should cause: 1 when a golden block replaces a
    // full cell, otherwise 0.
    int cleared;
};

TEST_F(UIBoardPlacementTest, AddBlockAtNeedsAnEmptyBoardCellExceptForGoldenBlocks) {
    const AddCase cases[] = {
        {"normal on an empty cell", '2', 1, 0, true, 0},
        {"normal on a full cell", '2', 0, 0, false, 0},
        {"normal off the board", '2', 6, 0, false, 0},
        {"the empty block", '.', 1, 0, false, 0},
        {"golden on a full cell", 'G', 0, 0, true, 1},
        {"golden off the board", 'G', 0, -1, false, 0},
    };
    for (const AddCase& c : cases) {
        // An accepted block changes the board, so each case starts again from the same single 3.
        // Events are then cleared so that the counts belong to this one call.
        useBoard({"......", "......", "......", "......", "......", "3....."});
        clearEvents();
        // The two flags turn off the animation and the merge. That is why the new view must
        // already be at its cell and nothing may be pending.
        EXPECT_EQ(board->addBlockAt(boardtest::blockOf(c.block), c.c, c.r, false, false), c.added)
            << c.name;
        EXPECT_EQ(countOf("onClearBlocks 1"), c.cleared) << c.name;
        EXPECT_TRUE(board->getPendingCells().empty()) << c.name;
        expectViewsMatchTheBoard();
        expectViewsAtTheirCells();
        if (c.added) {
            EXPECT_EQ(board->getBoardData()(c.c, c.r), boardtest::blockOf(c.block)) << c.name;
        } else {
            EXPECT_EQ(boardRows()[5], "3.....") << c.name;
        }
    }
}

TEST_F(UIBoardPlacementTest, AddedBlockWithoutAnimationMergesAtOnce) {
    useBoard({"......", "......", "......", "......", "......", "11...."});
    clearEvents();
    ASSERT_TRUE(board->addBlockAt(boardtest::blockOf('1'), 2, 0, false, true));
    // The pass ran inside the call.
    EXPECT_EQ(eventNames("on"), std::vector<std::string>{"onMergeNewNumber 2"});
    EXPECT_EQ(boardRows()[5], "..2...");
    settle();
    EXPECT_EQ(countOf("onClearBlocks 1"), 3);
    EXPECT_EQ(countOf("onMergeCompleted"), 1);
}

TEST_F(UIBoardPlacementTest, AddedBlockWithAnimationWaitsForItsAppearEffect) {
    useBoard({"......", "......", "......", "......", "......", "11...."});
    clearEvents();
    // The expected time is worked out before the call, so it starts from the same clock reading as
    // the effect. The merge pass is due once the 0.71 second step has run.
    const double passTime = afterChain({0.71});
    ASSERT_TRUE(board->addBlockAt(boardtest::blockOf('1'), 2, 0, true, true));
    // The cell waits in the pending list until the appear effect ends, unlike the call without
    // animation, which merges before it returns.
    EXPECT_EQ(board->getPendingCells().size(), 1u);
    settle();
    EXPECT_NEAR(timeOf("onMergeNewNumber 2"), passTime, 1e-6);
}

TEST_F(UIBoardPlacementTest, RemoveBlockAtTakesTheViewAtOnceAndReportsIt) {
    useBoard({"......", "......", "......", "......", "......", "3....."});
    const engine::RefPtr<UIBlock> view(board->getBlockViewAt(0, 0));
    clearEvents();
    // An empty cell and two cells off the board, through both overloads: each call does nothing
    // and reports nothing.
    board->removeBlockAt(1, 0);
    board->removeBlockAt(6, 0);
    board->removeBlockAt(MVec2(-1, 3));
    EXPECT_TRUE(eventNames().empty());
    board->removeBlockAt(MVec2(0, 0));
    EXPECT_EQ(eventNames(), std::vector<std::string>{"onClearBlocks 1"});
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(board->getFreeBlockCount(), 36);
    expectViewsMatchTheBoard();
}

TEST_F(UIBoardPlacementTest, ClearEmptiesTheBoardButKeepsPendingCellsAndGhosts) {
    useBoard({"1....G", ".....L", "..7...", "......", "....3.", "2....6"});
    board->showHintBlock(MVec2(3, 3), boardtest::blockOf('H'));
    UIGroup* piece = addPiece(pieceOf("1"));
    holdOver(piece, 3, 2);
    board->startShowTip(piece);
    ASSERT_TRUE(board->addBlockAt(boardtest::blockOf('4'), 3, 3, false, false));
    // The piece lands at (3, 2) without a merge pass, which puts the one cell in the pending list
    // that has to outlast clear().
    board->collectGroup(piece, false);
    // Set-up events are dropped here so that the empty list below speaks for clear() alone. Unlike
    // removeBlockAt, it takes the blocks away without calling onClearBlocks.
    clearEvents();
    board->clear();
    EXPECT_EQ(board->getFreeBlockCount(), 36);
    expectViewsMatchTheBoard();
    EXPECT_TRUE(eventNames().empty());
    // clear() resets the cells and their views but not the pending list, so the landed cell is
    // still listed although the board is now empty.
    EXPECT_EQ(board->getPendingCells().size(), 1u);
    // The tip keeps four entries even for a piece with a single block, and they stay children of
    // the board.
    EXPECT_EQ(board->getTipBlocks().size(), 4u);
    EXPECT_EQ(board->getTipBlocks()[0]->getParent(), board);
    EXPECT_TRUE(log.contains("--- log matrix ---"));
}

TEST_F(UIBoardPlacementTest, CallbacksCanBeReadBackAndAreSkippedWhenUnset) {
    int cleared = 0;
    // This replaces the fixture's callback, and the 2 passed through the getter below shows that
    // the stored function is the one handed back.
    board->setOnClearBlocks([&cleared](int n) { cleared += n; });
    ASSERT_TRUE(static_cast<bool>(board->getOnClearBlocks()));
    board->getOnClearBlocks()(2);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(board->getEffectNode(), effects);
    EXPECT_TRUE(static_cast<bool>(board->getOnMake7()));

    // A second board, created directly, has none of the callbacks or the effect node that the
    // fixture gives its own. It must be added to the scene as well, so that the clock drives it.
    UIBoard* bare = UIBoard::create(
        boardtest::boardOf({"......", "......", "......", "......", "......", "11...."}));
    ASSERT_NE(bare, nullptr);
    bare->setPosition(kBoardOrigin);
    scene->addChild(bare);
    EXPECT_FALSE(static_cast<bool>(bare->getOnMergeCompleted()));
    EXPECT_EQ(bare->getEffectNode(), nullptr);
    // No callbacks and no effect node: the cascade still runs, the blocks go at once.
    ASSERT_TRUE(bare->addBlockAt(boardtest::blockOf('1'), 2, 0, true, true));
    // Animation is requested, yet 0.1 seconds is enough here: without an effect node the merge
    // does not wait the 0.71 seconds seen on the fixture's board.
    advance(0.1);
    EXPECT_EQ(boardtest::rowsOf(bare->getBoardData())[5], "..2...");
    // The one child left is the merged 2, so the views of the three 1s have gone from the scene
    // tree as well as from the table.
    EXPECT_EQ(bare->getChildrenCount(), 1u);
}

TEST_F(UIBoardPlacementTest, ResetZOrderFollowsEachViewsHeight) {
    useBoard({"1.....", "......", "......", "......", "......", "2....."});
    UIBlock* top = board->getBlockViewAt(0, 5);
    UIBlock* bottom = board->getBlockViewAt(0, 0);
    // Both depths are forced to the same wrong value first, so the checks below can pass only if
    // resetZOrder computes them anew.
    top->setLocalZOrder(0);
    bottom->setLocalZOrder(0);
    board->resetZOrder();
    // Depth follows the view's height in world space, not its row number, so the expected value is
    // computed from the world position of the view's own origin.
    EXPECT_EQ(top->getLocalZOrder(),
              UIBlock::getZOrderByPosition(top->convertToWorldSpace(engine::Vec2())));
    // Lower views get the larger order and are drawn in front of those above them.
    EXPECT_GT(bottom->getLocalZOrder(), top->getLocalZOrder());
}

TEST_F(UIBoardPlacementTest, LogZOrderWritesOneLinePerRowFromTheTop) {
    useBoard({"1.....", "......", "......", "......", "......", ".....2"});
    log.clear();
    board->logZOrder();
    // The lines are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(log.lines().size(), 6u);
    // Depths are read from the views because they depend on where the board stands; the test fixes
    // the layout of the dump, not the numbers.
    const int topZ = board->getBlockViewAt(0, 5)->getLocalZOrder();
    const int bottomZ = board->getBlockViewAt(5, 0)->getLocalZOrder();
    EXPECT_EQ(log.lines()[0], "\t\t" + std::to_string(topZ) + "\t-\t-\t-\t-\t-");
    EXPECT_EQ(log.lines()[1], "\t\t-\t-\t-\t-\t-\t-");
    EXPECT_EQ(log.lines()[5], "\t\t-\t-\t-\t-\t-\t" + std::to_string(bottomZ));
}

} // namespace
