// Board view, around the next move: the placement count against a brute-force walk on random
// boards, its normalisation and the single-placement hint, dimming and locking the pieces that
// fit nowhere, the tutorial's drop rule, the drag tip and the game-over gray-out.
#include "BoardSceneTest.h"
#include "engine/base/RefPtr.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdmobHelper.h"
#include "platform/UnityAdsJNINatives.h"
#include "views/PieceFootprint.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using boardtest::BoardSceneTest;
using boardtest::pieceOf;

// A placement: anchor column and row, rotation index.
struct Placement {
    int a;
    int b;
    int k;
};

// The move search walked out in full, straight from the piece's block lookup: every anchor,
// every rotation index, every matrix index of the piece's blocks.
struct BruteForce {
    int count = 0;
    bool hasEmptyPlacement = false;
    Placement firstEmpty{-1, -1, -1};
    // The cells of that first placement, in matrix-index order.
    std::vector<MVec2> firstEmptyCells;
};

BruteForce bruteForce(const Board& board, const UIGroup& piece) {
    BruteForce result;
    const EGroupType type = piece.getGroupData().getGroupType();
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b) {
            for (int k = 0; k < 4; ++k) {
                const int width = static_cast<int>(Group::calculateSize(k, type).first);
                bool fits = true;
                bool fitsOnEmpty = true;
                std::vector<MVec2> cells;
                for (int m = 0; m < piece.matrixSize(); ++m) {
                    const UIBlock* view = piece.getBlockByIdAndRotation(m, -k);
                    if (view == nullptr) {
                        continue;
                    }
                    const int x = a + (width > 0 ? m % width : m);
                    const int y = b + (width > 0 ? m / width : 0);
                    cells.emplace_back(x, y);
                    if (x > 5 || y > 5) {
                        fits = false;
                        fitsOnEmpty = false;
                    } else if (!board.isEmptyAt(x, y)) {
                        fitsOnEmpty = false;
                        fits = fits && view->getBlockInfo().type == eBlockTypeGolden;
                    }
                }
                result.count += fits ? 1 : 0;
                if (fitsOnEmpty && !result.hasEmptyPlacement) {
                    result.hasEmptyPlacement = true;
                    result.firstEmpty = {a, b, k};
                    result.firstEmptyCells = cells;
                }
            }
        }
    }
    return result;
}

int sameCellRotations(int blockCount) {
    return blockCount == 2 ? 2 : (blockCount == 3 ? 1 : 4);
}

std::vector<MVec2> hintCells(const UIBoard& board) {
    std::vector<MVec2> cells;
    for (const UIBlock* ghost : board.getHintBlocks()) {
        const engine::Vec2 cell = board.getColRowByPosition(ghost->getPosition());
        cells.emplace_back(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
    return cells;
}

bool sameCells(const std::vector<MVec2>& a, const std::vector<MVec2>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

class UIBoardMovesTest : public BoardSceneTest {
protected:
    void rewardedVideoReady(bool ready) {
        engine::JavaBridge::shared().registerStaticMethod(
            AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z",
            [ready](const std::vector<engine::JavaValue>&) {
                return engine::JavaValue::ofBool(ready);
            });
    }

    std::vector<UIGroup*> addPieces(const std::vector<Group>& groups) {
        std::vector<UIGroup*> pieces;
        for (const Group& group : groups) {
            pieces.push_back(addPiece(group));
        }
        return pieces;
    }
};

TEST_F(UIBoardMovesTest, PlacementCountAgreesWithABruteForceWalkOnRandomBoards) {
    std::vector<std::string> shapes = {"1",   "G",   "12",  "1G",  "GG",   "1.2",
                                       "G.2", "123", "1G3", "GGG", "1234", "GGGG"};
    std::vector<UIGroup*> pieces;
    for (const std::string& shape : shapes) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            pieces.push_back(addPiece(pieceOf(shape, rotation)));
        }
    }
    std::mt19937 random(20261224u);
    std::uniform_real_distribution<double> fullness(0.0, 1.0);
    std::uniform_int_distribution<int> number(1, 9);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    int hinted = 0;
    int fitNowhere = 0;
    for (int round = 0; round < 3000; ++round) {
        Board model;
        const double full = fullness(random);
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                if (fullness(random) < full) {
                    const int n = number(random);
                    model.addBlockAt(c, r,
                                     n == 9 ? boardtest::blockOf('G')
                                            : Block(eBlockTypeNormal, static_cast<EBlockNum>(n)));
                }
            }
        }
        engine::RefPtr<UIBoard> view(UIBoard::create(model));
        ASSERT_TRUE(view);
        for (int i = 0; i < 4; ++i) {
            UIGroup* piece = pieces[pick(random)];
            const BruteForce expected = bruteForce(model, *piece);
            ASSERT_EQ(view->checkPossibleMove(piece), expected.count)
                << "round " << round << " piece " << piece->getGroupData().rotation;
            // Alone in the search, the piece's normalised count decides. It is an integer
            // division, so a piece mixing golden and normal blocks that fits at one rotation
            // index only counts as no move, though it is left touchable.
            const int distinct = expected.count / sameCellRotations(piece->getBlockCount());
            ASSERT_EQ(view->checkPossibleMoves({piece}), distinct > 0) << round;
            ASSERT_EQ(piece->getIsTouchable(), expected.count > 0) << round;
            if (distinct == 1 && expected.hasEmptyPlacement) {
                ++hinted;
                ASSERT_TRUE(sameCells(hintCells(*view), expected.firstEmptyCells)) << round;
            } else {
                ASSERT_TRUE(view->getHintBlocks().empty()) << round;
            }
            fitNowhere += expected.count == 0 ? 1 : 0;
        }
        if (round % 100 == 0) {
            step();
        }
    }
    // The boards reach both ends: pieces that fit nowhere, and hints.
    EXPECT_GT(hinted, 20);
    EXPECT_GT(fitNowhere, 100);
}

// The counts the search must find, and the hint it must show, on boards drawn by hand.
struct CountCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Group> pieces;
    std::vector<int> placements;
    bool anyMove;
    std::vector<MVec2> hint;
};

const std::vector<std::string> kOneHole = {"......", "......", "......", "......", "......", ""};

std::vector<std::string> fullBut(const std::vector<MVec2>& holes) {
    std::vector<std::string> rows(6, std::string(6, '1'));
    for (const MVec2& hole : holes) {
        rows[static_cast<std::size_t>(5 - hole.y)][static_cast<std::size_t>(hole.x)] = '.';
    }
    // Numbers that never make three in a row do not matter here; the search only sees cells.
    return rows;
}

const std::vector<CountCase>& countCases() {
    static const std::vector<CountCase> cases = {
        // One empty cell: a single fits at every rotation index there, which is one placement.
        {"SingleWithOneEmptyCell",
         fullBut({MVec2(3, 2)}),
         {pieceOf("1")},
         {4},
         true,
         {MVec2(3, 2)}},
        // Two empty cells side by side: the domino fits only lying flat (indices 0 and 2).
        {"DominoThatFitsOnlyFlat",
         fullBut({MVec2(1, 4), MVec2(2, 4)}),
         {pieceOf("12")},
         {2},
         true,
         {MVec2(1, 4), MVec2(2, 4)}},
        {"UprightDominoHole",
         fullBut({MVec2(5, 0), MVec2(5, 1)}),
         {pieceOf("12")},
         {2},
         true,
         {MVec2(5, 0), MVec2(5, 1)}},
        // An L-shaped hole takes the triple in one orientation at one anchor.
        {"TripleInOneOrientation",
         fullBut({MVec2(0, 0), MVec2(1, 0), MVec2(1, 1)}),
         {pieceOf("123")},
         {1},
         true,
         {MVec2(0, 0), MVec2(1, 0), MVec2(1, 1)}},
        // With a second piece that fits too, the total passes 1 and no hint shows.
        {"TripleAndASingleBothFit",
         fullBut({MVec2(0, 0), MVec2(1, 0), MVec2(1, 1)}),
         {pieceOf("123"), pieceOf("4")},
         {1, 12},
         true,
         {}},
        // A piece that fits nowhere adds nothing, so the one placement left still shows.
        {"TripleAndASquareThatFitsNowhere",
         fullBut({MVec2(0, 0), MVec2(1, 0), MVec2(1, 1)}),
         {pieceOf("1234"), pieceOf("123")},
         {0, 1},
         true,
         {MVec2(0, 0), MVec2(1, 0), MVec2(1, 1)}},
        {"SquareOnAnEmptyBoard", boardtest::emptyRows(), {pieceOf("1234")}, {100}, true, {}},
        {"DiagonalOnAnEmptyBoard", boardtest::emptyRows(), {pieceOf("1.2")}, {100}, true, {}},
        // Golden pieces fit on any board cells, however full the board.
        {"GoldenPiecesOnAFullBoard",
         fullBut({}),
         {pieceOf("G"), pieceOf("GGG"), pieceOf("GGGG")},
         {144, 100, 100},
         true,
         {}},
        // A golden single counts on full cells, but the hint wants an empty cell.
        {"GoldenSingleAndOneHole",
         fullBut({MVec2(0, 5)}),
         {pieceOf("G"), pieceOf("12")},
         {144, 0},
         true,
         {}},
        {"NothingFitsAFullBoard",
         fullBut({}),
         {pieceOf("1"), pieceOf("12"), pieceOf("123")},
         {0, 0, 0},
         false,
         {}},
    };
    return cases;
}

TEST_F(UIBoardMovesTest, CountsNormalisesAndHintsTheLastPlacement) {
    for (const CountCase& c : countCases()) {
        useBoard(c.rows);
        const std::vector<UIGroup*> pieces = addPieces(c.pieces);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(board->checkPossibleMove(pieces[i]), c.placements[i]) << c.name << " " << i;
        }
        EXPECT_EQ(board->checkPossibleMoves(pieces), c.anyMove) << c.name;
        EXPECT_TRUE(sameCells(hintCells(*board), c.hint)) << c.name;
        for (const UIBlock* ghost : board->getHintBlocks()) {
            EXPECT_EQ(ghost->getBlockInfo(), boardtest::blockOf('H')) << c.name;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->getIsTouchable(), c.placements[i] > 0) << c.name << " " << i;
            pieces[i]->removeFromParent();
        }
    }
}

TEST_F(UIBoardMovesTest, NoPieceHasNoPlacementsAndAnEmptyListHasMoves) {
    EXPECT_EQ(board->checkPossibleMove(nullptr), 0);
    EXPECT_TRUE(board->checkPossibleMoves({}));
}

TEST_F(UIBoardMovesTest, HintGhostsPulseAndLastUntilTheNextSearch) {
    useBoard(fullBut({MVec2(3, 2)}));
    UIGroup* single = addPiece(pieceOf("1"));
    ASSERT_TRUE(board->checkPossibleMoves({single}));
    ASSERT_EQ(board->getHintBlocks().size(), 1u);
    const engine::RefPtr<UIBlock> ghost(board->getHintBlocks()[0]);
    EXPECT_EQ(ghost->getParent(), board);
    EXPECT_EQ(ghost->getPosition(), UIBoard::getPositionByColRow(3, 2));
    EXPECT_EQ(ghost->getOpacity(), 0);
    advance(0.5);
    EXPECT_EQ(ghost->getOpacity(), 255);
    advance(0.5);
    EXPECT_EQ(ghost->getOpacity(), 100);
    advance(0.5);
    EXPECT_EQ(ghost->getOpacity(), 255);

    // The next search takes the ghost away before it looks.
    UIGroup* domino = addPiece(pieceOf("12"));
    EXPECT_TRUE(board->checkPossibleMoves({single, domino}));
    EXPECT_EQ(ghost->getParent(), nullptr);
    ASSERT_EQ(board->getHintBlocks().size(), 1u);
    board->turnOffShowHint();
    EXPECT_TRUE(board->getHintBlocks().empty());
}

// The first placement is found column by column, bottom row first, and at each anchor the
// rotation indices in order, whatever the piece's own rotation.
TEST_F(UIBoardMovesTest, ShowHintGroupShowsTheFirstPlacementInSearchOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Group piece;
        std::vector<MVec2> cells;
    };
    const Case cases[] = {
        {"flat domino first", boardtest::emptyRows(), pieceOf("12", 3), {MVec2(0, 0), MVec2(1, 0)}},
        {"upright at the same anchor before the next row",
         {"......", "......", "......", "......", "......", ".1...."},
         pieceOf("12"),
         {MVec2(0, 0), MVec2(0, 1)}},
        {"up the column before the next one",
         {"......", "......", "......", "......", "1.....", ".1...."},
         pieceOf("12"),
         {MVec2(0, 2), MVec2(1, 2)}},
        {"next column when the first is full",
         {"1.....", "1.....", "1.....", "1.....", "1.....", "1....."},
         pieceOf("123", 1),
         {MVec2(1, 0), MVec2(2, 0), MVec2(2, 1)}},
        {"a later rotation index when the first does not fit",
         {"......", "......", "......", "......", "......", ".1...."},
         pieceOf("123"),
         {MVec2(0, 0), MVec2(0, 1), MVec2(1, 1)}},
    };
    for (const Case& c : cases) {
        useBoard(c.rows);
        board->showHintGroup(addPiece(c.piece));
        EXPECT_TRUE(sameCells(hintCells(*board), c.cells)) << c.name;
    }
}

TEST_F(UIBoardMovesTest, ShowHintGroupShowsNothingWithoutAPlacementOnEmptyCells) {
    useBoard(fullBut({}));
    board->showHintGroup(addPiece(pieceOf("GG")));
    EXPECT_TRUE(board->getHintBlocks().empty());
    board->showHintGroup(nullptr);
    EXPECT_TRUE(board->getHintBlocks().empty());
}

TEST_F(UIBoardMovesTest, PiecesThatFitAgainAreTouchableUnlessTheyAreTheAdsTutorialsPiece) {
    useBoard(fullBut({MVec2(0, 0)}));
    UIGroup* single = addPiece(pieceOf("1"));
    UIGroup* tutorial = addPiece(pieceOf("2"));
    tutorial->setIsAdsTut(true);
    single->setIsTouchable(false);
    tutorial->setIsTouchable(false);
    EXPECT_TRUE(board->checkPossibleMoves({single, tutorial}));
    EXPECT_TRUE(single->getIsTouchable());
    EXPECT_FALSE(tutorial->getIsTouchable());
}

// With nothing fitting, the largest piece (the first of equal ones) may be locked behind a
// video: only when one is ready and the coin flip comes out even.
struct LockCase {
    const char* name;
    bool videoReady;
    bool evenFlip;
    bool locked;
};

TEST_F(UIBoardMovesTest, LocksTheLargestPieceThatFitsNowhereOnlyWithAVideoAndAnEvenFlip) {
    // Seeds whose first rand() is even and odd.
    unsigned evenSeed = 1;
    unsigned oddSeed = 1;
    for (unsigned seed = 1; seed < 100; ++seed) {
        std::srand(seed);
        (std::rand() % 2 == 0 ? evenSeed : oddSeed) = seed;
    }
    const LockCase cases[] = {
        {"ready and even", true, true, true},
        {"ready and odd", true, false, false},
        {"not ready", false, true, false},
    };
    for (const LockCase& c : cases) {
        useBoard(fullBut({}));
        rewardedVideoReady(c.videoReady);
        const std::vector<UIGroup*> pieces =
            addPieces({pieceOf("12"), pieceOf("123"), pieceOf("1.3"), pieceOf("456")});
        std::srand(c.evenFlip ? evenSeed : oddSeed);
        EXPECT_FALSE(board->checkPossibleMoves(pieces)) << c.name;
        for (UIGroup* piece : pieces) {
            EXPECT_FALSE(piece->getIsTouchable()) << c.name;
        }
        EXPECT_EQ(pieces[1]->IsAds(), c.locked) << c.name;
        EXPECT_FALSE(pieces[0]->IsAds()) << c.name;
        EXPECT_FALSE(pieces[2]->IsAds()) << c.name;
        EXPECT_FALSE(pieces[3]->IsAds()) << c.name;
        for (UIGroup* piece : pieces) {
            piece->removeFromParent();
        }
    }
}

TEST_F(UIBoardMovesTest, ALockedPieceIsNotFlippedForAgain) {
    useBoard(fullBut({}));
    rewardedVideoReady(true);
    UIGroup* piece = addPiece(pieceOf("123"));
    piece->setIsTouchable(false);
    piece->setIsAds(true);
    std::srand(7);
    const int next = std::rand();
    std::srand(7);
    EXPECT_FALSE(board->checkPossibleMoves({piece}));
    EXPECT_TRUE(piece->IsAds());
    // The generator was not drawn from.
    EXPECT_EQ(std::rand(), next);
}

// Seeds whose first rand() is even and odd.
struct FlipSeeds {
    unsigned even = 1;
    unsigned odd = 1;
};

FlipSeeds flipSeeds() {
    FlipSeeds seeds;
    for (unsigned seed = 1; seed < 100; ++seed) {
        std::srand(seed);
        (std::rand() % 2 == 0 ? seeds.even : seeds.odd) = seed;
    }
    return seeds;
}

// The two networks' ready answers read live from flags, the way the desktop host answers from
// its units; taken back when the test ends so that no later test meets a dangling flag.
class VideoAnswers {
public:
    VideoAnswers() {
        engine::JavaBridge& bridge = engine::JavaBridge::shared();
        bridge.registerStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z",
                                    [this](const std::vector<engine::JavaValue>&) {
                                        return engine::JavaValue::ofBool(admobReady);
                                    });
        bridge.registerStaticMethod(
            UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady", "(Ljava/lang/String;)Z",
            [this](const std::vector<engine::JavaValue>& args) {
                return engine::JavaValue::ofBool(
                    unityReady && args[0].asString() == AdmobHelper::kUnityRewardedPlacement);
            });
    }
    ~VideoAnswers() {
        engine::JavaBridge& bridge = engine::JavaBridge::shared();
        bridge.unregisterStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z");
        bridge.unregisterStaticMethod(UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady",
                                      "(Ljava/lang/String;)Z");
    }
    VideoAnswers(const VideoAnswers&) = delete;
    VideoAnswers& operator=(const VideoAnswers&) = delete;

    bool admobReady = false;
    bool unityReady = false;
};

// A video that comes (loaded) or goes (watched, network lost) between two searches.
struct ReadinessChange {
    const char* name;
    bool admobBefore;
    bool unityBefore;
    bool admobAfter;
    bool unityAfter;
};

TEST_F(UIBoardMovesTest, TheNextSearchSeesAChangeOfVideoReadinessAtOnce) {
    const FlipSeeds seeds = flipSeeds();
    const ReadinessChange changes[] = {
        {"AdMob video loaded", false, false, true, false},
        {"Unity Ads video loaded", false, false, false, true},
        {"AdMob video watched", true, false, false, false},
        {"Unity Ads video watched", false, true, false, false},
        {"network lost with both ready", true, true, false, false},
        {"AdMob gone, Unity Ads still ready", true, true, false, true},
    };
    useBoard(fullBut({}));
    for (const ReadinessChange& change : changes) {
        SCOPED_TRACE(change.name);
        VideoAnswers answers;
        UIGroup* piece = addPiece(pieceOf("123"));
        answers.admobReady = change.admobBefore;
        answers.unityReady = change.unityBefore;
        std::srand(seeds.even);
        EXPECT_FALSE(board->checkPossibleMoves({piece}));
        EXPECT_EQ(piece->IsAds(), change.admobBefore || change.unityBefore);

        // Unlocked again, as when it fits somewhere; the next search flips even again.
        piece->setIsTouchable(true);
        answers.admobReady = change.admobAfter;
        answers.unityReady = change.unityAfter;
        std::srand(seeds.even);
        EXPECT_FALSE(board->checkPossibleMoves({piece}));
        EXPECT_EQ(piece->IsAds(), change.admobAfter || change.unityAfter);
        piece->removeFromParent();
    }
}

// The occupancy the search reads: every cell that is not exactly the empty block, whatever
// half of it is set (a save file may hold anything).
struct OccupancyCase {
    const char* name;
    Block block;
    bool occupied;
};

TEST_F(UIBoardMovesTest, EveryCellThatIsNotTheEmptyBlockIsOccupied) {
    const OccupancyCase cases[] = {
        {"empty", Block(), false},
        {"normal", Block(eBlockTypeNormal, eBlockNum1), true},
        {"golden", Block(eBlockTypeGolden, eBlockNumGolden), true},
        {"kind without number", Block(eBlockTypeNormal, eBlockNumNone), true},
        {"number without kind", Block(eBlockTypeNone, eBlockNum3), true},
    };
    for (const OccupancyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const MVec2 cell : {MVec2(0, 0), MVec2(2, 3), MVec2(5, 5)}) {
            Board data;
            data.blocks[static_cast<std::size_t>(cell.x * Board::kSide + cell.y)] = c.block;
            EXPECT_EQ(PieceFootprint::occupiedCells(data),
                      c.occupied ? PieceFootprint::cellBit(cell.x, cell.y) : 0u);
        }
    }
}

TEST_F(UIBoardMovesTest, FootprintFollowsThePiecesBlocks) {
    useBoard(fullBut({MVec2(0, 0), MVec2(1, 0)}));
    UIGroup* piece = addPiece(pieceOf("12"));
    EXPECT_EQ(board->checkPossibleMove(piece), 2);
    piece->removeBlockAtIndex(1);
    piece->setGroupData(pieceOf("1"));
    EXPECT_EQ(board->checkPossibleMove(piece), 8);
    piece->clear();
    // A piece without blocks fits at every anchor and rotation index.
    EXPECT_EQ(board->checkPossibleMove(piece), 144);
}

// ---- Tutorial drop rule ----

struct TutorialCase {
    const char* name;
    std::vector<std::string> rows;
    Group piece;
    int column;
    int row;
    std::vector<MVec2> hinted;
    bool lands;
};

TEST_F(UIBoardMovesTest, TutorialDropRuleWantsEveryBlockOnAHintedCell) {
    const std::vector<MVec2> hinted = {MVec2(2, 2), MVec2(3, 2)};
    const TutorialCase cases[] = {
        {"on the hinted cells", boardtest::emptyRows(), pieceOf("12"), 2, 2, hinted, true},
        {"one block beside them", boardtest::emptyRows(), pieceOf("12"), 1, 2, hinted, false},
        {"fits the board but not the hint", boardtest::emptyRows(), pieceOf("12"), 0, 0, hinted,
         false},
        {"upright over one hinted cell", boardtest::emptyRows(), pieceOf("12", 1), 2, 2, hinted,
         false},
        {"a single on one of them", boardtest::emptyRows(), pieceOf("1"), 3, 2, hinted, true},
        {"hinted but full",
         {"......", "......", "......", "...4..", "......", "......"},
         pieceOf("12"),
         2,
         2,
         hinted,
         false},
        {"golden over a full hinted cell",
         {"......", "......", "......", "...4..", "......", "......"},
         pieceOf("GG"),
         2,
         2,
         hinted,
         true},
        {"off the board", boardtest::emptyRows(), pieceOf("12"), 5, 2, {MVec2(5, 2)}, false},
        {"no hinted cells", boardtest::emptyRows(), pieceOf("1"), 3, 2, {}, false},
    };
    for (const TutorialCase& c : cases) {
        useBoard(c.rows);
        UIGroup* piece = addPiece(c.piece);
        holdOver(piece, c.column, c.row);
        EXPECT_EQ(board->canCollectGroupWithHint(piece, c.hinted), c.lands) << c.name;
        EXPECT_TRUE(board->isCountingCombo()) << c.name;
        EXPECT_EQ(board->getComboCount(), 0) << c.name;
        piece->removeFromParent();
    }
    EXPECT_FALSE(board->canCollectGroupWithHint(nullptr, hinted));
}

// ---- Tip ----

TEST_F(UIBoardMovesTest, TipGhostsShowWhereThePieceWouldLandAndHideElsewhere) {
    useBoard({"......", "......", "......", "......", "......", "....3."});
    // Rotation 3: slot 0 top-left, slot 1 bottom-left, slot 2 bottom-right.
    UIGroup* piece = addPiece(pieceOf("123", 3));
    holdOver(piece, 1, 1);
    board->startShowTip(piece);
    const std::vector<UIBlock*> ghosts = board->getTipBlocks();
    ASSERT_EQ(ghosts.size(), 4u);
    EXPECT_EQ(ghosts[3], nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(ghosts[static_cast<std::size_t>(slot)], nullptr);
        const UIBlock* ghost = ghosts[static_cast<std::size_t>(slot)];
        EXPECT_EQ(ghost->getParent(), board);
        EXPECT_EQ(ghost->getOpacity(), 150);
        EXPECT_FALSE(ghost->isVisible());
        EXPECT_EQ(ghost->getBlockInfo(), piece->getBlock(slot)->getBlockInfo());
    }
    // The tip update runs every 0.1 s.
    advance(0.1);
    const MVec2 cells[3] = {MVec2(1, 2), MVec2(1, 1), MVec2(2, 1)};
    for (int slot = 0; slot < 3; ++slot) {
        const UIBlock* ghost = ghosts[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(ghost->isVisible()) << slot;
        EXPECT_EQ(ghost->getPosition(), UIBoard::getPositionByMVec2(cells[slot])) << slot;
    }
    // Over the 3, nothing shows.
    holdOver(piece, 3, 0);
    advance(0.1);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(ghosts[static_cast<std::size_t>(slot)]->isVisible()) << slot;
    }
    // A second start while the tip shows changes nothing.
    board->startShowTip(addPiece(pieceOf("4")));
    EXPECT_EQ(board->getTipGroup(), piece);
    EXPECT_EQ(board->getTipBlocks(), ghosts);

    const engine::RefPtr<UIBlock> kept(ghosts[0]);
    board->turnOffShowTip();
    EXPECT_EQ(board->getTipGroup(), nullptr);
    EXPECT_TRUE(board->getTipBlocks().empty());
    EXPECT_EQ(kept->getParent(), nullptr);
}

// A still window sleeps until the director's next due time: the tip update wakes it only while a
// tip is shown, on its own tenth of a second.
TEST_F(UIBoardMovesTest, TheTipUpdateWakesAStillWindowOnlyWhileATipIsShown) {
    useBoard({"......", "......", "......", "......", "......", "....3."});
    UIGroup* piece = addPiece(pieceOf("1"));
    holdOver(piece, 1, 1);
    advance(1.0);
    const auto due = [] { return engine::Director::shared().secondsUntilNextTimedCallback(); };
    EXPECT_TRUE(std::isinf(due())) << "no tip: its update has nothing to do";
    board->startShowTip(piece);
    const double wait = due();
    EXPECT_LE(wait, 0.1 + 1e-6);
    advance(wait);
    ASSERT_NE(board->getTipBlocks().at(0), nullptr);
    EXPECT_TRUE(board->getTipBlocks()[0]->isVisible());
    board->turnOffShowTip();
    EXPECT_TRUE(std::isinf(due()));
}

TEST_F(UIBoardMovesTest, WhileAPieceIsDraggedTheComboCountIsResetEveryTenthOfASecond) {
    // The chain of two merges of the cascade tests, with the next piece dragged meanwhile:
    // the second merge counts from 0 again, and each report reads the count as the tip has
    // just left it.
    useBoard({"......", "......", "......", "......", "......", "22..33"});
    ASSERT_TRUE(drop(addPiece(pieceOf("23")), 2, 0));
    advance(0.15);
    ASSERT_EQ(board->getComboCount(), 1);
    UIGroup* next = addPiece(pieceOf("5"));
    holdOver(next, 0, 5);
    board->startShowTip(next);
    advance(0.1);
    EXPECT_EQ(board->getComboCount(), 0);
    log.clear();
    settle();
    EXPECT_EQ(log.count("=== combo 1"), 1);
    EXPECT_EQ(log.count("=== combo 2"), 0);
    EXPECT_EQ(eventNames("onComboCount"),
              (std::vector<std::string>{"onComboCount 0", "onComboCount 0"}));
    EXPECT_EQ(boardRows()[5], "..4...");
    // The tip's drop tests keep the counting armed after the completion.
    EXPECT_TRUE(board->isCountingCombo());
    board->turnOffShowTip();
}

// ---- Gray-out ----

TEST_F(UIBoardMovesTest, GrayOutCallsBackAQuarterSecondAfterTheLastCell) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        double lastCell;
    };
    const Case cases[] = {
        {"full board", fullBut({}), 70.0 / 36.0},
        {"lower left only",
         {"......", "......", "......", "......", "2.....", "1....."},
         12.0 / 36.0},
        {"empty board", boardtest::emptyRows(), 0.0},
    };
    for (const Case& c : cases) {
        useBoard(c.rows);
        clearEvents();
        const double expected = afterChain({c.lastCell + 0.25});
        board->turnBoardToGray(recorder("gray done"));
        advance(3.0);
        EXPECT_EQ(eventNames(),
                  (std::vector<std::string>{"sound res/Sounds/no_more_move.mp3", "gray done"}))
            << c.name;
        EXPECT_NEAR(timeOf("gray done"), expected, 1e-6) << c.name;
        for (int col = 0; col < 6; ++col) {
            for (int row = 0; row < 6; ++row) {
                if (const UIBlock* view = board->getBlockViewAt(col, row)) {
                    EXPECT_TRUE(view->getSpriteFace()->isGrayscale()) << c.name;
                }
            }
        }
    }
    // Without a callback only the sound and the sweep.
    board->turnBoardToGray(nullptr);
    advance(1.0);
}

} // namespace
