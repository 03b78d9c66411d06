// Board cell geometry: cell centres, the nearest-cell rule with its halves, round trips on
// every cell of every screen, off-board points and blocks inside scaled pieces.
#include "ViewTestSupport.h"
#include "engine/base/CreateObject.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"

#include <vector>

namespace {

// Checks the mapping between board cells and points in both directions: column and row to a
// centre, and a board point, world point or block view back to a cell. The fixture puts one board
// in the scene, moved and scaled, so a lookup that mixed up world and board space would miss its
// cell. Tests pick a screen first, since the pitch is 97.5 times that screen's ratio, and then
// compare results with worked-out numbers or a round trip. World lookups answer (-1, -1) for
// points off the board, whereas board-space and block lookups return the out-of-range indices
// themselves.
const engine::Vec2 kNoCell(-1.0f, -1.0f);

// Lookups return their indices as floats; small whole numbers are exact in a float, so the tests
// can compare with plain equality.
engine::Vec2 cell(int c, int r) {
    return {static_cast<float>(c), static_cast<float>(r)};
}

class UIBoardGeometryTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        board = engine::createObject<UIBoard>();
        // A fatal failure here also keeps the test body from running, so no test dereferences a
        // null board.
        ASSERT_NE(board, nullptr);
        // Somewhere on screen, as the game layer puts it, and scaled so that world and board
        // space really differ.
        board->setPosition(320.0f, 480.0f);
        board->setScale(1.25f);
        scene->addChild(board);
    }

    // Call this before asking for positions, because centres depend on the current screen: column
    // 0 is at -243 on the standard screen but at -199 on the tall phone.
    void useScreen(const viewtest::Screen& screen) {
        viewtest::useScreen(screen.pixelWidth, screen.pixelHeight);
    }

    UIBoard* board = nullptr;
};

// The centre is (index - 2.5) * pitch with the fraction cut towards zero, not rounded: column 0 at
// pitch 97.5 gives -243.75, hence -243, and column 5 gives 243.
TEST_F(UIBoardGeometryTest, CellCentresAreTruncatedPitchMultiples) {
    struct Case {
        viewtest::Screen screen;
        float centres[6];
    };
    const Case cases[] = {
        {viewtest::kStandardScreen, {-243, -146, -48, 48, 146, 243}},
        {viewtest::kNarrowWindow, {-195, -117, -39, 39, 117, 195}},
        {viewtest::kTallPhone, {-199, -119, -39, 39, 119, 199}},
    };
    for (const Case& c : cases) {
        useScreen(c.screen);
        for (int i = 0; i < 6; ++i) {
            // One table serves both axes. Pairing i with 5 - i gives the two coordinates opposite
            // signs, so swapped axes would fail: cell (0, 5) must be at (-243, 243).
            EXPECT_EQ(UIBoard::getPositionByColRow(i, 5 - i),
                      engine::Vec2(c.centres[i], c.centres[5 - i]))
                << c.screen.name << " cell " << i;
        }
    }
}

// Indices are not clamped: column 6 is 3.5 * 97.5 = 341.25, cut to 341, and row 7 is 4.5 * 97.5 =
// 438.75, cut to 438.
TEST_F(UIBoardGeometryTest, PositionsOffTheBoardFollowTheSamePitch) {
    EXPECT_EQ(UIBoard::getPositionByColRow(6, 0), engine::Vec2(341.0f, -243.0f));
    EXPECT_EQ(UIBoard::getPositionByColRow(-1, 7), engine::Vec2(-341.0f, 438.0f));
}

TEST_F(UIBoardGeometryTest, PositionOfAnMVec2UsesOnlyItsCell) {
    useScreen(viewtest::kTallPhone);
    const MVec2 found(4, 1, 7, 3, 2, 2);
    EXPECT_EQ(UIBoard::getPositionByMVec2(found), UIBoard::getPositionByColRow(4, 1));
}

// Truncation moves a centre by less than one unit, far below half a pitch (39 at the smallest), so
// the nearest-cell rule still recovers the index.
TEST_F(UIBoardGeometryTest, EveryCellCentreMapsBackToItsCell) {
    for (const viewtest::Screen& screen :
         {viewtest::kStandardScreen, viewtest::kTallPhone, viewtest::kNarrowWindow}) {
        useScreen(screen);
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                const engine::Vec2 centre = UIBoard::getPositionByColRow(c, r);
                EXPECT_EQ(board->getColRowByPosition(centre), cell(c, r)) << screen.name;
                EXPECT_EQ(board->getColRowByWorldPosition(board->convertToWorldSpace(centre)),
                          cell(c, r))
                    << screen.name << " " << c << "," << r;
            }
        }
    }
}

TEST_F(UIBoardGeometryTest, PointsNearerThanHalfAPitchBelongToTheCell) {
    useScreen(viewtest::kTallPhone);
    const float pitch = 97.5f * 0.8192f;
    const float nearEdge = pitch / 2.0f - 0.01f;
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            // The untruncated centre is needed here. On this screen column 0 is at -199.68;
            // starting from the truncated -199 and adding nearEdge (39.926) would give -159.074,
            // past the boundary at -159.744 and so in column 1.
            const engine::Vec2 exact((c - 2.5f) * pitch, (r - 2.5f) * pitch);
            for (const engine::Vec2& shift :
                 {engine::Vec2(nearEdge, nearEdge), engine::Vec2(-nearEdge, -nearEdge),
                  engine::Vec2(nearEdge, -nearEdge)}) {
                EXPECT_EQ(
                    board->getColRowByWorldPosition(board->convertToWorldSpace(exact + shift)),
                    cell(c, r))
                    << c << "," << r;
            }
        }
    }
}

// Halves round away from zero after the 2.5 offset is added, so 0.5 becomes 1 while -0.5 becomes
// -1. The axis held at 0 is itself a half, 2.5, which is why its expected index is 3.
TEST_F(UIBoardGeometryTest, HalvesGoToTheLargerIndexOnTheBoardAndDownBeyondIt) {
    struct Case {
        float x;
        float column;
    };
    // With a pitch of 97.5: x / P + 2.5 is 0.5 at -195, 3.5 at 97.5, -0.5 at -292.5.
    const Case cases[] = {
        {0.0f, 3},     {-195.0f, 1}, {97.5f, 4},  {-292.4f, 0},
        {-292.5f, -1}, {292.4f, 5},  {292.5f, 6}, {500.0f, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->getColRowByPosition({c.x, 0.0f}), engine::Vec2(c.column, 3)) << c.x;
        EXPECT_EQ(board->getColRowByPosition({0.0f, c.x}), engine::Vec2(3, c.column)) << c.x;
    }
}

TEST_F(UIBoardGeometryTest, WorldPointsOffTheBoardGiveNoCell) {
    for (const viewtest::Screen& screen :
         {viewtest::kStandardScreen, viewtest::kTallPhone, viewtest::kNarrowWindow}) {
        useScreen(screen);
        const float pitch = 97.5f * screen.scaleRatio;
        // Three pitches from the middle is the outer border of the edge cells. The 0.01 added
        // below keeps the points clear of the exact half, where float error in the world
        // conversion could decide the result.
        const float edge = 3.0f * pitch;
        std::vector<engine::Vec2> outside = {
            {-edge - 0.01f, 0.0f}, {edge + 0.01f, 0.0f},          {0.0f, -edge - 0.01f},
            {0.0f, edge + 0.01f},  {-edge - 0.01f, edge + 0.01f}, {edge + 40.0f, -edge - 40.0f},
        };
        // The neighbours of every edge cell, one cell beyond the board.
        for (int i = 0; i < 6; ++i) {
            // These centres are cut towards the board but stay outside it: on the standard screen
            // column 6 is at 341, beyond the edge at 292.5.
            outside.push_back(UIBoard::getPositionByColRow(-1, i));
            outside.push_back(UIBoard::getPositionByColRow(6, i));
            outside.push_back(UIBoard::getPositionByColRow(i, -1));
            outside.push_back(UIBoard::getPositionByColRow(i, 6));
        }
        for (const engine::Vec2& p : outside) {
            EXPECT_EQ(board->getColRowByWorldPosition(board->convertToWorldSpace(p)), kNoCell)
                << screen.name << " (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(UIBoardGeometryTest, ExactHalvesAtTheBoardEdgesInWorldSpace) {
    // At scale 1 an offset in world space equals the same offset on the board, and 320 - 292.5 =
    // 27.5 is exact in a float, so the halves can be tested without a margin.
    board->setScale(1.0f);
    const engine::Vec2 origin = board->getPosition();
    EXPECT_EQ(board->getColRowByWorldPosition(origin), cell(3, 3));
    EXPECT_EQ(board->getColRowByWorldPosition(origin + engine::Vec2(-292.4f, 0.0f)), cell(0, 3));
    // The index is -0.5, which rounds to -1 and is rejected; rounding halves upwards would give 0
    // and accept the border point.
    EXPECT_EQ(board->getColRowByWorldPosition(origin + engine::Vec2(-292.5f, 0.0f)), kNoCell);
    EXPECT_EQ(board->getColRowByWorldPosition(origin + engine::Vec2(0.0f, -292.5f)), kNoCell);
    EXPECT_EQ(board->getColRowByWorldPosition(origin + engine::Vec2(292.4f, 292.4f)), cell(5, 5));
    EXPECT_EQ(board->getColRowByWorldPosition(origin + engine::Vec2(292.5f, 0.0f)), kNoCell);
}

TEST_F(UIBoardGeometryTest, BlockOfNoViewIsNoCell) {
    EXPECT_EQ(board->getColRowOfBlock(nullptr), kNoCell);
}

TEST_F(UIBoardGeometryTest, BlockOnTheBoardIsInItsCell) {
    loadBlockSheet();
    useScreen(viewtest::kTallPhone);
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum2));
    ASSERT_NE(view, nullptr);
    // As a direct child of the board, the view has its position in board space already, so the
    // centres can be assigned unchanged.
    board->addChild(view);
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) {
            view->setPosition(UIBoard::getPositionByColRow(c, r));
            EXPECT_EQ(board->getColRowOfBlock(view), cell(c, r));
        }
    }
    // No range check here.
    view->setPosition(UIBoard::getPositionByColRow(7, -2));
    EXPECT_EQ(board->getColRowOfBlock(view), cell(7, -2));
}

TEST_F(UIBoardGeometryTest, BlockInsideAScaledPieceIsFoundThroughWorldSpace) {
    loadBlockSheet();
    // A piece being dragged: scaled down and rotated, elsewhere in the scene.
    engine::Node* piece = engine::Node::create();
    piece->setScale(0.5f);
    piece->setRotation(90.0f);
    scene->addChild(piece);
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum5));
    ASSERT_NE(view, nullptr);
    piece->addChild(view);
    view->setPosition(97.5f, 0.0f);

    const engine::Vec2 target = board->convertToWorldSpace(UIBoard::getPositionByColRow(4, 2));
    // Measured while the piece is still at the origin, this is the block's offset after the
    // piece's scale and rotation; subtracting it from the target puts the block, not the piece,
    // over cell (4, 2).
    const engine::Vec2 blockInPiece = piece->convertToWorldSpace(view->getPosition());
    piece->setPosition(target - blockInPiece);
    EXPECT_EQ(board->getColRowOfBlock(view), cell(4, 2));

    // Shifting the piece by one board pitch (in world space) moves the block one column.
    piece->setPosition(piece->getPosition() + engine::Vec2(97.5f * 1.25f, 0.0f));
    // The board's own scale makes one pitch 121.875 world units. The block started at the
    // truncated 146, so it is now at 243.5 on the board, which still rounds to column 5.
    EXPECT_EQ(board->getColRowOfBlock(view), cell(5, 2));
}

} // namespace
