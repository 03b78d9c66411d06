// Piece view: block layout of every shape at every rotation and screen, the board's negative
// rotations, hit sizes, special pieces, the locked badge, rotation with its sound and log, the
// drag motions and the content operations.
#include "views/UIGroup.h"

#include "ViewTestSupport.h"
#include "common/GameManager.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "support/GameCoreTest.h"
#include "support/LogCapture.h"
#include "views/UIBlock.h"

#include <string>
#include <vector>

namespace {

// Full path the recording audio backend is expected to report when a piece turns, is picked up or
// is dropped. The tests compare whole strings, so a change of folder or extension in the piece
// view has to be matched here.
constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";
// A binary fraction, so that 32 ticks make exactly the half second of the drag motions.
constexpr float kTick = 1.0f / 64.0f;

// The shapes differ only in which of the four slots are filled, as slotsOf spells out. The
// diagonal is the odd one: it skips slot 1, so it is the shape that shows whether code confuses a
// slot number with a running count of blocks.
enum Shape { kSingle, kDomino, kDiagonal, kTriple, kSquare };

const char* shapeName(Shape shape) {
    switch (shape) {
    case kSingle:
        return "single";
    case kDomino:
        return "domino";
    case kDiagonal:
        return "diagonal";
    case kTriple:
        return "triple";
    case kSquare:
        return "square";
    }
    // Reached only with a value outside the enumerators; it gives every path a return value
    // without a default label in the switch.
    return "?";
}

// Filled slots in ascending order. Layout::spots runs parallel to this list, so the k-th spot
// belongs to the k-th filled slot, not to slot k: for the diagonal, spot 1 describes slot 2.
std::vector<int> slotsOf(Shape shape) {
    switch (shape) {
    case kSingle:
        return {0};
    case kDomino:
        return {0, 1};
    case kDiagonal:
        return {0, 2};
    case kTriple:
        return {0, 1, 2};
    case kSquare:
        return {0, 1, 2, 3};
    }
    return {};
}

// A piece of that shape whose slot i holds number i + 1, sized for its rotation.
Group makeGroup(Shape shape, int rotation = 0) {
    Group group;
    for (int slot : slotsOf(shape)) {
        // Every slot gets a different number, so a test can tell from a block which slot it came
        // from: slot 2 holds number 3 even in a diagonal, where slot 1 is empty.
        group.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(slot + 1)), slot);
    }
    // The rotation has to be in place before init, because width and height depend on it: a domino
    // at rotation 1 comes out 1 wide and 2 high, at rotation 0 it is 2 wide and 1 high.
    group.rotation = rotation;
    group.init(group);
    return group;
}

// Fills the slots from 0 upwards without gaps, so it cannot build a diagonal. The callers pass at
// most four blocks, one per slot, and leave the rotation at its default.
Group groupOf(const std::vector<Block>& blocks) {
    Group group;
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
        group.setBlockAt(blocks[static_cast<std::size_t>(i)], i);
    }
    group.init(group);
    return group;
}

// Where a slot sits, in units of half a pitch (each coordinate -1, 0 or +1).
struct Spot {
    // Offsets from the piece's centre, with x growing to the right and y growing upwards.
    int x;
    int y;
};
// Along a direction in which the piece is only one cell long the coordinate is 0. That is why the
// single uses the centre and the domino uses left and right or top and bottom instead of the
// corners.
constexpr Spot kCentre{0, 0};
constexpr Spot kBottomLeft{-1, -1};
constexpr Spot kBottomRight{1, -1};
constexpr Spot kTopLeft{-1, 1};
constexpr Spot kTopRight{1, 1};
constexpr Spot kLeft{-1, 0};
constexpr Spot kRight{1, 0};
constexpr Spot kTop{0, 1};
constexpr Spot kBottom{0, -1};

// The slots' spots of every shape at every rotation, in rotation order 0, 3, 2, 1 (one quarter
// turn clockwise after another).
struct Layout {
    Shape shape;
    int rotation;
    std::vector<Spot> spots; // per filled slot, in slot order
};
// Each row can be checked from the one before it: a clockwise quarter turn takes (x, y) to (y,
// -x). For the triple, slot 0 goes from bottom-left (-1, -1) to top-left (-1, 1) and slot 2 from
// top-right (1, 1) to bottom-right (1, -1). The rows of a shape must stay in turning order, since
// the rotation test walks them by calling rotate between rows.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> table = {
        {kSingle, 0, {kCentre}},
        {kSingle, 3, {kCentre}},
        {kSingle, 2, {kCentre}},
        {kSingle, 1, {kCentre}},
        {kDomino, 0, {kLeft, kRight}},
        {kDomino, 3, {kTop, kBottom}},
        {kDomino, 2, {kRight, kLeft}},
        {kDomino, 1, {kBottom, kTop}},
        {kDiagonal, 0, {kBottomLeft, kTopRight}},
        {kDiagonal, 3, {kTopLeft, kBottomRight}},
        {kDiagonal, 2, {kTopRight, kBottomLeft}},
        {kDiagonal, 1, {kBottomRight, kTopLeft}},
        {kTriple, 0, {kBottomLeft, kBottomRight, kTopRight}},
        {kTriple, 3, {kTopLeft, kBottomLeft, kBottomRight}},
        {kTriple, 2, {kTopRight, kTopLeft, kBottomLeft}},
        {kTriple, 1, {kBottomRight, kTopRight, kTopLeft}},
        {kSquare, 0, {kBottomLeft, kBottomRight, kTopRight, kTopLeft}},
        {kSquare, 3, {kTopLeft, kBottomLeft, kBottomRight, kTopRight}},
        {kSquare, 2, {kTopRight, kTopLeft, kBottomLeft, kBottomRight}},
        {kSquare, 1, {kBottomRight, kTopRight, kTopLeft, kBottomLeft}},
    };
    return table;
}

// Half the slot pitch, cut toward zero: 97.5 / 2 = 48.75 on the standard screen, 79.872 / 2 =
// 39.936 on the 9:19.5 phone.
struct ScreenCase {
    viewtest::Screen screen;
    // Held as a float but always a whole number here, which is what lets the tests compare
    // positions exactly instead of with a tolerance.
    float halfPitch;
};
const ScreenCase kScreens[] = {{viewtest::kStandardScreen, 48.0f}, {viewtest::kTallPhone, 39.0f}};

// Scales a spot to piece coordinates: top-left (-1, 1) with a half pitch of 48 becomes (-48, 48).
engine::Vec2 pointOf(Spot spot, float halfPitch) {
    return {static_cast<float>(spot.x) * halfPitch, static_cast<float>(spot.y) * halfPitch};
}

// Label for failure messages, needed because one test body loops over many layouts and a bare
// mismatch would not say which one failed.
std::string describe(const Layout& layout, int slot) {
    return std::string(shapeName(layout.shape)) + " rotation " + std::to_string(layout.rotation) +
           " slot " + std::to_string(slot);
}

// A view test that also runs in the game core's private world (recorded audio, fresh
// GameManager), since the piece plays its sounds through the game's sound service.
class UIGroupTest : public testsupport::GameCoreTest {
protected:
    // The base world comes up first, then the engine singletons are emptied so that nothing from
    // an earlier test leaks in. The file settings are saved before they are overwritten, and the
    // resource root is set before the sheet is loaded, because the sheet's relative path is looked
    // up through it.
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::shared();
        m_savedSearchPaths = files.getSearchPaths();
        m_savedResourceRoot = files.getResourceRoot();
        files.setResourceRoot(viewtest::repositoryRoot());
        files.setSearchPaths({"res"});
        useScreen(viewtest::kStandardScreen);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // empty frame cache by accident. TearDown still runs and restores the file settings.
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/block.plist"));
    }

    // Undoes SetUp in the shared singletons, which outlive the fixture: search paths, resource
    // root and screen would otherwise carry over into other tests of the same process. The base
    // world is taken down last, as it was set up first.
    void TearDown() override {
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setSearchPaths(m_savedSearchPaths);
        files.setResourceRoot(m_savedResourceRoot);
        useScreen(viewtest::kStandardScreen);
        GameCoreTest::TearDown();
    }

    // Empties frames and textures together, so that a sheet loaded by one test cannot satisfy a
    // lookup in the next. One test also calls it in mid-run to get a piece built without its
    // sheet.
    static void clearCaches() {
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
    }

    static void useScreen(const viewtest::Screen& screen) {
        viewtest::useScreen(screen.pixelWidth, screen.pixelHeight);
    }

    // A piece view in the running scene, so that its actions advance.
    UIGroup* addPiece(const Group& group) {
        UIGroup* piece = UIGroup::create(group);
        // EXPECT instead of ASSERT because the fatal form needs a function returning void. Callers
        // therefore check the returned pointer themselves before using it.
        EXPECT_NE(piece, nullptr);
        if (piece != nullptr) {
            scene->addChild(piece);
        }
        return piece;
    }

    // Finds the badge by its local depth of 150, since the piece offers no getter used here. The
    // block depths these tests expect lie between 65 and 105, so they do not collide with it.
    // Returns null when the piece has no badge or the child at that depth is not a sprite.
    static engine::Sprite* badgeOf(const UIGroup* piece) {
        for (engine::Node* child : piece->getChildren()) {
            if (child->getLocalZOrder() == 150) {
                return dynamic_cast<engine::Sprite*>(child);
            }
        }
        return nullptr;
    }

    // Advances the running scene in fixed steps of 1/64 s, so 32 ticks are half a second and 64 a
    // whole one. Only nodes inside the scene move, which is why the animation tests build their
    // pieces with addPiece.
    static void tickFor(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            engine::Director::shared().tick(kTick);
        }
    }

    // The running scene, made anew in SetUp for each test and used as the parent of pieces whose
    // actions or world position matter.
    engine::Scene* scene = nullptr;

private:
    // Process-wide file settings as they were before SetUp, put back in TearDown.
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedResourceRoot;
};

// Built at rotation 3 to show that the rotation is kept as a number and does not reorder the
// slots: slot i of the stored data still equals slot i of the input. The loop over the data covers
// all four slots, the empty one included, while the loop over the views stops at the three filled
// ones.
TEST_F(UIGroupTest, CreateStartsWithTheRestDefaultsAndOneEntryPerSlot) {
    const Group group = makeGroup(kTriple, 3);
    UIGroup* piece = UIGroup::create(group);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->getIsTouchable());
    EXPECT_EQ(piece->getInitScale(), 1.0f);
    EXPECT_EQ(piece->getInitPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(piece->getSourceArea(), eSourceNone);
    EXPECT_FALSE(piece->getIsAdsTut());
    EXPECT_EQ(piece->getAdsSprSize(), 50.0f);
    EXPECT_FALSE(piece->isEmpty());
    EXPECT_TRUE(piece->isCascadeOpacityEnabled());
    const Group shown = piece->getGroupData();
    EXPECT_EQ(shown.rotation, 3);
    EXPECT_EQ(shown.width, 2);
    EXPECT_EQ(shown.height, 2);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(shown[slot], group[slot]) << slot;
    }
    for (int slot = 0; slot < 3; ++slot) {
        UIBlock* view = piece->getBlock(slot);
        ASSERT_NE(view, nullptr) << slot;
        EXPECT_EQ(view->getParent(), piece);
        EXPECT_EQ(view->getBlockInfo(), group[slot]);
    }
    EXPECT_EQ(piece->getBlock(3), nullptr);
    // Three blocks and the badge.
    EXPECT_EQ(piece->getChildrenCount(), 4u);
}

// A piece filled slot by slot and never sized: the view's assignment sizes it, so its blocks
// sit on the matrix and the board's move search finds them.
TEST_F(UIGroupTest, APieceFilledSlotBySlotIsSizedOnTheWayIn) {
    Group unsized;
    for (int slot : {0, 1, 2}) {
        unsized.setBlockAt(Block(eBlockTypeNormal, eBlockNum3), slot);
    }
    // Guards the premise of the test: if setBlockAt ever sized the group by itself, the checks
    // below would pass without proving anything about the view.
    ASSERT_EQ(unsized.width, 0);
    UIGroup* view = addPiece(unsized);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getGroupData().width, 2);
    EXPECT_EQ(view->getGroupData().height, 2);
    EXPECT_EQ(view->matrixSize(), 4);
    // Cells count from bottom-left, bottom-right, top-left to top-right. Slots 0, 1 and 2 of a
    // triple fill bottom-left, bottom-right and top-right, so only cell 2 is reported as -1.
    EXPECT_EQ(view->searchGroupMatrixWithAngle(0), (std::vector<int>{0, 0, -1, 0}));
    for (int m : {0, 1, 3}) {
        EXPECT_NE(view->getBlockById(m), nullptr) << m;
    }
    // The second way in: storing unsized data through the setter has to size it just as creation
    // does.
    view->setGroupData(unsized);
    EXPECT_EQ(view->getGroupData().width, 2);
}

// The views are listed by slot and not packed together, so slot 2 still carries number 3 and slot
// 1 reads as null. The three children are two blocks and the badge.
TEST_F(UIGroupTest, DiagonalPieceKeepsNullEntriesForItsEmptySlots) {
    UIGroup* piece = UIGroup::create(makeGroup(kDiagonal));
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->getBlock(0), nullptr);
    EXPECT_EQ(piece->getBlock(1), nullptr);
    EXPECT_NE(piece->getBlock(2), nullptr);
    EXPECT_EQ(piece->getBlock(3), nullptr);
    EXPECT_EQ(piece->getBlock(2)->getBlockInfo().num, eBlockNum3);
    EXPECT_EQ(piece->getChildrenCount(), 3u);
}

// A square fills every entry, which makes 4 the first index past the end; -1 tests the lower
// bound. Callers may pass an out-of-range index and must expect null.
TEST_F(UIGroupTest, EntriesOutsideTheListAreNull) {
    UIGroup* piece = UIGroup::create(makeGroup(kSquare));
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->getBlock(3), nullptr);
    EXPECT_EQ(piece->getBlock(4), nullptr);
    EXPECT_EQ(piece->getBlock(-1), nullptr);
}

TEST_F(UIGroupTest, SlotsSitOnTruncatedHalfPitchesOnEveryScreen) {
    for (const ScreenCase& screen : kScreens) {
        useScreen(screen.screen);
        for (const Layout& layout : layouts()) {
            // Created after useScreen on purpose: the block positions have to come from the screen
            // in force at creation, 48 or 39 per half pitch.
            UIGroup* piece = UIGroup::create(makeGroup(layout.shape, layout.rotation));
            ASSERT_NE(piece, nullptr);
            const std::vector<int> slots = slotsOf(layout.shape);
            for (std::size_t k = 0; k < slots.size(); ++k) {
                const engine::Vec2 expected = pointOf(layout.spots[k], screen.halfPitch);
                // getRotatePositionById takes a slot number, not a matrix index, and must name the
                // very point where that slot's view stands, as the next checks confirm.
                EXPECT_EQ(piece->getRotatePositionById(slots[k]), expected)
                    << screen.screen.name << " " << describe(layout, slots[k]);
                const UIBlock* view = piece->getBlock(slots[k]);
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->getPosition(), expected)
                    << screen.screen.name << " " << describe(layout, slots[k]);
            }
        }
    }
}

// Each rotate must leave the blocks on their final points at once, so positions are read without
// ticking the director. A maintainer who animates the turn would break both the position checks
// and the check for zero running actions.
TEST_F(UIGroupTest, RotateTurnsTheBlocksAQuarterClockwiseAtOnce) {
    for (const ScreenCase& screen : kScreens) {
        useScreen(screen.screen);
        for (Shape shape : {kSingle, kDomino, kDiagonal, kTriple, kSquare}) {
            UIGroup* piece = addPiece(makeGroup(shape));
            ASSERT_NE(piece, nullptr);
            // The layouts table lists each shape's rotations in turning order 0, 3, 2, 1.
            int turns = 0;
            for (const Layout& layout : layouts()) {
                if (layout.shape != shape) {
                    continue;
                }
                // The counter is shared by all rows of a shape. Rotation 0 needs no turn and each
                // later row needs one, three in all (0, 3, 2, 1). The limit of 4 ends the loop if
                // the expected rotation never comes up, and the assertion after it then reports
                // that.
                for (; turns < 4 && piece->getGroupData().rotation != layout.rotation; ++turns) {
                    piece->rotate();
                }
                ASSERT_EQ(piece->getGroupData().rotation, layout.rotation);
                const std::vector<int> slots = slotsOf(shape);
                for (std::size_t k = 0; k < slots.size(); ++k) {
                    EXPECT_EQ(piece->getBlock(slots[k])->getPosition(),
                              pointOf(layout.spots[k], screen.halfPitch))
                        << screen.screen.name << " " << describe(layout, slots[k]);
                }
            }
            // Nothing was animated.
            EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
        }
    }
}

TEST_F(UIGroupTest, RotateKeepsTheSizeInStepAndBlocksOnTheirDepth) {
    UIGroup* piece = addPiece(makeGroup(kDomino));
    ASSERT_NE(piece, nullptr);
    // Moved before the turn because block depth follows the world height: with the piece left at y
    // 0, the blocks would stand at 48 and -48 and get other depths.
    piece->setPosition(0.0f, 300.0f);
    piece->rotate();
    const Group turned = piece->getGroupData();
    EXPECT_EQ(turned.rotation, 3);
    EXPECT_EQ(turned.width, 1);
    EXPECT_EQ(turned.height, 2);
    // Slot 0 is on top (world y 348), slot 1 below (world y 252): the lower one is in front.
    EXPECT_EQ(piece->getBlock(0)->getLocalZOrder(), 65);
    EXPECT_EQ(piece->getBlock(1)->getLocalZOrder(), 75);
}

// Walks the matrix cells and ties three lookups together: cell to view, cell to slot and slot back
// to cell. They must agree for each filled cell, and the view found must stand on the point its
// cell names.
TEST_F(UIGroupTest, MatrixIndexLookupsAgreeWithTheBlocksOnScreen) {
    for (const Layout& layout : layouts()) {
        UIGroup* piece = UIGroup::create(makeGroup(layout.shape, layout.rotation));
        ASSERT_NE(piece, nullptr);
        int found = 0;
        for (int m = 0; m < piece->matrixSize(); ++m) {
            const UIBlock* view = piece->getBlockById(m);
            const int slot = piece->getOriginalId(m);
            // Checked before the null test so that empty cells count too: the slot named for an
            // empty cell must itself have no view.
            EXPECT_EQ(view, piece->getBlock(slot)) << describe(layout, slot);
            if (view == nullptr) {
                continue;
            }
            ++found;
            EXPECT_EQ(piece->getRotateId(slot), m) << describe(layout, slot);
            EXPECT_EQ(view->getPosition(), piece->getOriginalPositionById(m))
                << describe(layout, slot);
        }
        // Without this count a lookup that returned null everywhere would pass, because empty
        // cells are skipped. A diagonal, for instance, has four cells and must yield exactly two
        // views.
        EXPECT_EQ(found, static_cast<int>(slotsOf(layout.shape).size()))
            << shapeName(layout.shape) << " rotation " << layout.rotation;
    }
}

TEST_F(UIGroupTest, MatrixIndexPositionsAndTheirWorldPoints) {
    struct Case {
        Shape shape;
        int rotation;
        // Unlike Layout, this lists a point for every cell, filled or not: a triple at rotation 2
        // has no block bottom-right, yet cell 1 still has a position there.
        std::vector<Spot> spots; // per matrix index
    };
    const Case cases[] = {
        {kSingle, 0, {kCentre}},
        {kDomino, 0, {kLeft, kRight}},
        {kDomino, 1, {kBottom, kTop}},
        {kTriple, 2, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
    };
    for (const Case& c : cases) {
        UIGroup* piece = addPiece(makeGroup(c.shape, c.rotation));
        ASSERT_NE(piece, nullptr);
        // Position and scale are set to show that they enter the world point only. Bottom-left of
        // the triple stays at (-48, -48) locally and lands at (100 - 24, 200 - 24) = (76, 176) in
        // the world.
        piece->setPosition(100.0f, 200.0f);
        piece->setScale(0.5f);
        // Fatal because the loop uses m as an index into the expected spots; a larger matrix would
        // read past their end.
        ASSERT_EQ(piece->matrixSize(), static_cast<int>(c.spots.size()));
        for (int m = 0; m < piece->matrixSize(); ++m) {
            const engine::Vec2 local = pointOf(c.spots[static_cast<std::size_t>(m)], 48.0f);
            EXPECT_EQ(piece->getOriginalPositionById(m), local) << shapeName(c.shape) << " " << m;
            EXPECT_EQ(piece->getWorldOriginalPositionById(m),
                      engine::Vec2(100.0f + local.x / 2.0f, 200.0f + local.y / 2.0f))
                << shapeName(c.shape) << " " << m;
        }
    }
}

// In the expected matrices 0 marks a filled cell and -1 an empty one. Rotation -1 is the same
// orientation as 3, -2 as 2 and -3 as 1. For the triple at -1 the blocks lie top-left, bottom-left
// and bottom-right, which leaves only the last cell at -1.
TEST_F(UIGroupTest, MatrixSearchWalksTheOrientationsThroughNegativeRotations) {
    struct Case {
        Shape shape;
        int rotation;
        std::vector<int> matrix;
    };
    // Matrix index order: bottom-left, bottom-right, top-left, top-right (one row for a flat
    // domino). The piece's own rotation does not matter to the search.
    const Case cases[] = {
        {kSingle, 0, {0}},
        {kSingle, -3, {0}},
        {kDomino, 0, {0, 0}},
        {kDomino, -2, {0, 0}},
        {kTriple, 0, {0, 0, -1, 0}},
        {kTriple, -1, {0, 0, 0, -1}},
        {kTriple, -2, {0, -1, 0, 0}},
        {kTriple, -3, {-1, 0, 0, 0}},
        {kDiagonal, 0, {0, -1, -1, 0}},
        {kDiagonal, -1, {-1, 0, 0, -1}},
        {kDiagonal, -2, {0, -1, -1, 0}},
        {kDiagonal, -3, {-1, 0, 0, -1}},
        {kSquare, -1, {0, 0, 0, 0}},
    };
    // Running every case on pieces built at rotation 0 and at 3 proves that the angle passed in is
    // absolute: it is not added to the piece's own rotation.
    for (int ownRotation : {0, 3}) {
        for (const Case& c : cases) {
            UIGroup* piece = UIGroup::create(makeGroup(c.shape, ownRotation));
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->searchGroupMatrixWithAngle(c.rotation), c.matrix)
                << shapeName(c.shape) << " r " << c.rotation << " own " << ownRotation;
        }
    }
}

// Asks which slot covers a given cell at a rotation the piece does not have. For the square's
// bottom-left cell the slot number rises by one per step: 0, 1, 2, 3. The domino changes only at
// -2, because C++ division cuts toward zero: -1 / 2 is 0, while -2 / 2 and -3 / 2 are -1.
TEST_F(UIGroupTest, BlockAtMatrixIndexForNegativeRotations) {
    struct Case {
        Shape shape;
        int matrixIndex;
        int slots[4]; // for rotations 0, -1, -2, -3
    };
    const Case cases[] = {
        // The domino's shift uses signed division: 0, 0, -1, -1.
        {kDomino, 0, {0, 0, 1, 1}},
        {kDomino, 1, {1, 1, 0, 0}},
        {kSquare, 0, {0, 1, 2, 3}},
        {kSquare, 3, {2, 3, 0, 1}},
        // Slot 3 of a triple is its empty one.
        {kTriple, 1, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        UIGroup* piece = UIGroup::create(makeGroup(c.shape));
        ASSERT_NE(piece, nullptr);
        for (int k = 0; k < 4; ++k) {
            const int r = -k;
            EXPECT_EQ(piece->getOriginalIdWithRotation(c.matrixIndex, r), c.slots[k])
                << shapeName(c.shape) << " m " << c.matrixIndex << " r " << r;
            // Compared with getBlock of the same slot, so the triple's cell 1 at rotation -2 also
            // checks the empty case: slot 3 has no view and both sides are null.
            EXPECT_EQ(piece->getBlockByIdAndRotation(c.matrixIndex, r), piece->getBlock(c.slots[k]))
                << shapeName(c.shape) << " m " << c.matrixIndex << " r " << r;
        }
    }
}

// One column counts 97.5 and one row 117. The size goes by the number of blocks and not by the box
// they span, so a diagonal gets the same 195 by 117 as a flat domino although it reaches over two
// rows. Odd rotations swap the two-block pieces to 97.5 by 234; three and four blocks give 195 by
// 234 at the rotations tested.
TEST_F(UIGroupTest, HitSizeFollowsBlockCountAndRotationOnly) {
    struct Case {
        Shape shape;
        int rotation;
        engine::Size size;
    };
    const Case cases[] = {
        {kSingle, 0, {97.5f, 117.0f}},    {kSingle, 3, {97.5f, 117.0f}},
        {kDomino, 0, {195.0f, 117.0f}},   {kDomino, 3, {97.5f, 234.0f}},
        {kDomino, 2, {195.0f, 117.0f}},   {kDomino, 1, {97.5f, 234.0f}},
        {kDiagonal, 0, {195.0f, 117.0f}}, {kDiagonal, 3, {97.5f, 234.0f}},
        {kTriple, 0, {195.0f, 234.0f}},   {kTriple, 1, {195.0f, 234.0f}},
        {kSquare, 2, {195.0f, 234.0f}},
    };
    // Neither the piece's scale nor the screen's ratio enters the size.
    useScreen(viewtest::kTallPhone);
    for (const Case& c : cases) {
        UIGroup* piece = UIGroup::create(makeGroup(c.shape, c.rotation));
        ASSERT_NE(piece, nullptr);
        piece->setScale(0.5f);
        EXPECT_EQ(piece->getContentSize(), c.size) << shapeName(c.shape) << " " << c.rotation;
        // The queue and the gift slot hold their pieces as plain nodes.
        const engine::Node* asNode = piece;
        // Read again through a base class pointer so that getContentSize has to be a true
        // override; a function that merely hid the base version would pass the check above and
        // fail here.
        EXPECT_EQ(asNode->getContentSize(), c.size) << shapeName(c.shape) << " " << c.rotation;
    }
    // An empty group still makes a valid view, and its size is zero in both directions.
    UIGroup* empty = UIGroup::create(Group());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size(0.0f, 0.0f));
}

// An M, a line or a golden block makes the piece special in whatever slot it sits, but a six
// counts only when it is the sole block: two sixes in a domino do not.
TEST_F(UIGroupTest, SpecialPiecesHoldMLineOrGoldenBlocksOrAreASingleSix) {
    const Block six(eBlockTypeNormal, eBlockNum6);
    const Block five(eBlockTypeNormal, eBlockNum5);
    const Block m(eBlockTypeNormal, eBlockNumM);
    const Block line(eBlockTypeLine, eBlockNumLine);
    const Block golden(eBlockTypeGolden, eBlockNumGolden);
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        bool special;
    };
    const Case cases[] = {
        {"single 6", {six}, true},
        {"single 5", {five}, false},
        {"domino of 6s", {six, six}, false},
        {"single M", {m}, true},
        {"domino with a line", {five, line}, true},
        {"single golden", {golden}, true},
        {"triple with a golden", {six, five, golden}, true},
        {"plain square", {five, six, five, six}, false},
    };
    for (const Case& c : cases) {
        UIGroup* piece = UIGroup::create(groupOf(c.blocks));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->isSpecialGroup(), c.special) << c.name;
    }
}

TEST_F(UIGroupTest, TouchableAndAdsFlagsDriveDimmingAndTheBadge) {
    enum Op { kTouchable, kAds };
    struct Step {
        // One call and the full state expected after it. The steps of a path build on one another,
        // so they cannot be reordered or dropped singly.
        Op op;
        bool value;
        bool badgeShown;
        bool adsFlag;
        bool locked;
        uint8_t opacity;
    };
    struct Path {
        const char* name;
        std::vector<Step> steps;
    };
    // Badge and lock need both conditions: the ads flag set and touch switched off. Dimming to 155
    // follows touch alone, so clearing the ads flag leaves the blocks dim. Making the piece
    // touchable again also clears the ads flag, which is why the last step of either path expects
    // it to be false.
    const Path paths[] = {
        {"flag first",
         {{kAds, true, false, true, false, 255},
          {kTouchable, false, true, true, true, 155},
          {kTouchable, true, false, false, false, 255}}},
        {"dim first",
         {{kTouchable, false, false, false, false, 155},
          {kAds, true, true, true, true, 155},
          {kAds, false, false, false, false, 155},
          {kAds, true, true, true, true, 155},
          {kTouchable, true, false, false, false, 255}}},
    };
    for (const Path& path : paths) {
        UIGroup* piece = UIGroup::create(makeGroup(kDiagonal));
        ASSERT_NE(piece, nullptr);
        // Fetched once and kept through all steps: the flags show and hide the same sprite.
        engine::Sprite* badge = badgeOf(piece);
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
        int index = 0;
        for (const Step& step : path.steps) {
            if (step.op == kTouchable) {
                piece->setIsTouchable(step.value);
            } else {
                piece->setIsAds(step.value);
            }
            const std::string where = std::string(path.name) + " step " + std::to_string(index++);
            EXPECT_EQ(badge->isVisible(), step.badgeShown) << where;
            EXPECT_EQ(piece->getGroupData().isAds, step.adsFlag) << where;
            EXPECT_EQ(piece->IsAds(), step.locked) << where;
            EXPECT_EQ(piece->getBlock(0)->getOpacity(), step.opacity) << where;
            EXPECT_EQ(piece->getBlock(2)->getOpacity(), step.opacity) << where;
        }
    }
}

TEST_F(UIGroupTest, BadgeIsAHiddenGiftThatHopsAndFallsBack) {
    UIGroup* piece = addPiece(makeGroup(kSingle));
    ASSERT_NE(piece, nullptr);
    engine::Sprite* badge = badgeOf(piece);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName("icon_gift.png"));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(badge->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The hop is already attached at creation, before the badge is first shown.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    // Hidden, the hop waits where it is; it starts once the badge is shown.
    tickFor(40);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(0.0f, 0.0f));
    badge->setVisible(true);
    // Up at an even speed for 0.5 s, down in 1.0 s with a bounce, 0.5 s of rest, again.
    struct Sample {
        // Counted from the start and not from the previous sample, so the loop ticks only the
        // difference: 16, 16, 64, 16 and 32. One cycle lasts 2 s or 128 ticks; tick 144 is 16
        // ticks into the second cycle and repeats the height of tick 16.
        int ticks; // from the start
        float y;
    };
    const Sample samples[] = {{16, 25.0f}, {32, 50.0f}, {96, 0.0f}, {112, 0.0f}, {144, 25.0f}};
    int done = 0;
    for (const Sample& sample : samples) {
        tickFor(sample.ticks - done);
        done = sample.ticks;
        EXPECT_NEAR(badge->getPositionY(), sample.y, 1e-3f) << sample.ticks;
        EXPECT_EQ(badge->getPositionX(), 0.0f) << sample.ticks;
    }
    // The fall bounces: half way through it the badge has dropped more than three quarters.
    tickFor(48);
    EXPECT_NEAR(badge->getPositionY(), 50.0f * (1.0f - 0.765625f), 1e-2f);
}

TEST_F(UIGroupTest, BonusBadgeIsAGiftBoxOfTheSetWidthAtRestScaleAndPulses) {
    UIGroup* piece = addPiece(makeGroup(kDomino));
    ASSERT_NE(piece, nullptr);
    // Rest scale and current scale are set alike, since the width on screen measured below
    // includes the piece's current scale.
    piece->setInitScale(0.5f);
    piece->setScale(0.5f);
    piece->setAdsSprSize(80.0f);
    piece->setPosition(200.0f, 300.0f);
    piece->updateBonusAdsSprite();
    engine::Sprite* badge = badgeOf(piece);
    ASSERT_NE(badge, nullptr);
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::shared().getSpriteFrameByName("giftbox_watch ads.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(badge->getSpriteFrame(), frame);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(2.0f, -8.0f));
    const float width = badge->getContentSize().width;
    // Measures the width on screen by taking both ends of the badge to world space, so the scales
    // of badge and piece are both included.
    const float worldWidth =
        badge->convertToWorldSpace({width, 0.0f}).x - badge->convertToWorldSpace({0.0f, 0.0f}).x;
    EXPECT_NEAR(worldWidth, 80.0f, 1e-3f);
    const float rest = badge->getScale();
    // Dividing by the piece's rest scale cancels the shrinking by the parent: a frame 200 wide in
    // a piece at 0.5 needs a badge scale of 80 / (200 * 0.5) = 0.8, and 200 * 0.8 * 0.5 is 80
    // again.
    EXPECT_NEAR(rest, 80.0f / (frame->getOriginalSize().width * 0.5f), 1e-5f);
    // The hop is gone; only the pulse runs, once the badge is shown.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    badge->setVisible(true);
    // The pulse takes a second per leg, up to 1.1 and down to 0.9 of the rest value. All three
    // checks use the scale read before the first tick, so an error that builds up from cycle to
    // cycle would show.
    tickFor(64);
    EXPECT_NEAR(badge->getScale(), rest * 1.1f, 1e-5f);
    tickFor(64);
    EXPECT_NEAR(badge->getScale(), rest * 0.9f, 1e-5f);
    tickFor(64);
    EXPECT_NEAR(badge->getScale(), rest * 1.1f, 1e-5f);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(2.0f, -8.0f));
}

// A missing sheet must cost only the badge: creation succeeds, and the flag setters have to cope
// with a null badge while still tracking the locked state.
TEST_F(UIGroupTest, WithoutTheSheetThePieceStillWorksWithoutABadge) {
    clearCaches();
    testsupport::LogCapture log;
    UIGroup* piece = UIGroup::create(makeGroup(kDomino));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(badgeOf(piece), nullptr);
    piece->setIsAds(true);
    piece->setIsTouchable(false);
    EXPECT_TRUE(piece->IsAds());
    // Drops what creation and the setters may have logged, so that the line checked for below can
    // come only from updateBonusAdsSprite.
    log.clear();
    piece->updateBonusAdsSprite();
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(UIGroupTest, MovesPlayTheMoveSoundOnceEach) {
    UIGroup* piece = addPiece(makeGroup(kTriple));
    ASSERT_NE(piece, nullptr);
    piece->rotate();
    EXPECT_EQ(audio().playedPaths(), std::vector<std::string>{kMoveSound});
    piece->startDraging();
    piece->stopDraging();
    // The backend's list keeps growing through the test: the earlier turn plus the pick-up and the
    // drop make three entries.
    EXPECT_EQ(audio().playedPaths(), std::vector<std::string>(3, kMoveSound));
    for (const engine::RecordingAudioBackend::Call& call : audio().calls()) {
        EXPECT_FALSE(call.loop);
    }
}

TEST_F(UIGroupTest, MovesAreSilentWithSoundOff) {
    UIGroup* piece = addPiece(makeGroup(kSquare));
    ASSERT_NE(piece, nullptr);
    // The switch is read when a move happens, so setting it after the piece was built is enough to
    // silence all three moves.
    GameManager::getInstance()->soundOn = false;
    piece->rotate();
    piece->startDraging();
    piece->stopDraging();
    EXPECT_TRUE(audio().playedPaths().empty());
    // The turn still happened.
    EXPECT_EQ(piece->getGroupData().rotation, 3);
}

// The first line carries the rotation, then comes one line per matrix cell with the block's number
// or a dash. The exact comparison also means that rotate may log nothing else, and that it must
// log after turning and not before.
TEST_F(UIGroupTest, RotateLogsTheMatrixAtTheNewRotation) {
    UIGroup* piece = addPiece(makeGroup(kTriple));
    ASSERT_NE(piece, nullptr);
    testsupport::LogCapture log;
    piece->rotate();
    // At rotation 3 slots 0, 1, 2 (numbers 1, 2, 3) sit top-left, bottom-left, bottom-right.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"log group 3", "0 2", "1 3", "2 1", "3 -"}));
}

TEST_F(UIGroupTest, LogGroupOfAFlatDomino) {
    UIGroup* piece = UIGroup::create(
        groupOf({Block(eBlockTypeNormal, eBlockNum4), Block(eBlockTypeLine, eBlockNumLine)}));
    ASSERT_NE(piece, nullptr);
    testsupport::LogCapture log;
    piece->logGroup();
    // Cells of a flat domino run from left to right. A line block is logged by its number like any
    // other, here 8.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"log group 0", "0 4", "1 8"}));
}

TEST_F(UIGroupTest, StartDragingGrowsToFullSizeInHalfASecond) {
    UIGroup* piece = addPiece(makeGroup(kDomino));
    ASSERT_NE(piece, nullptr);
    piece->setPosition(100.0f, 100.0f);
    piece->setScale(0.5f);
    piece->setInitPosition({100.0f, 100.0f});
    piece->setInitScale(0.5f);
    // A drop still under way is cancelled by the pick-up.
    piece->setPosition(300.0f, 400.0f);
    // Starts a drop from (300, 400) towards (100, 100) and lets it run four ticks, so that the
    // pick-up has a motion to interrupt.
    piece->stopDraging();
    tickFor(4);
    const engine::Vec2 whereLifted = piece->getPosition();
    piece->startDraging();
    // Exactly one action proves that the drop was stopped and not merely joined by the growth. The
    // unchanged position checked at the end shows the same from the other side.
    EXPECT_EQ(piece->getNumberOfRunningActions(), 1u);
    // One tick short of half a second, then the last one: this pins the length of the growth to
    // exactly 32 ticks, with the scale landing on 1 without a remainder.
    tickFor(31);
    EXPECT_GT(piece->getScale(), 0.5f);
    EXPECT_LT(piece->getScale(), 1.0f);
    tickFor(1);
    EXPECT_EQ(piece->getScale(), 1.0f);
    EXPECT_EQ(piece->getPosition(), whereLifted);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
}

TEST_F(UIGroupTest, StopDragingWhitensTheBlocksAndGoesHomeInHalfASecond) {
    UIGroup* piece = addPiece(makeGroup(kTriple));
    ASSERT_NE(piece, nullptr);
    piece->setInitPosition({100.0f, 200.0f});
    piece->setInitScale(0.5f);
    piece->setPosition(300.0f, 600.0f);
    piece->setScale(1.0f);
    for (int slot = 0; slot < 3; ++slot) {
        // Stands in for a tint left over from the drag; stopDraging has to reset it to white at
        // once, before any tick.
        piece->getBlock(slot)->setColor(engine::Color3B(90, 120, 150));
    }
    piece->stopDraging();
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(piece->getBlock(slot)->getColor(), engine::Color3B(255, 255, 255)) << slot;
    }
    tickFor(1);
    // Exponential out: most of the way after a few ticks, not there before the half second.
    tickFor(7);
    // After 8 of 32 ticks the piece has covered more than half of the way from x 300 to 100. An
    // even motion would still be at 250, so this check tells the eased curve from a linear one.
    EXPECT_LT(piece->getPositionX(), 200.0f);
    EXPECT_GT(piece->getPositionX(), 100.0f);
    tickFor(23);
    EXPECT_NE(piece->getPosition(), engine::Vec2(100.0f, 200.0f));
    EXPECT_NE(piece->getScale(), 0.5f);
    tickFor(1);
    // The final tick must land on the rest place and scale exactly, since both are compared
    // without a tolerance.
    EXPECT_EQ(piece->getPosition(), engine::Vec2(100.0f, 200.0f));
    EXPECT_EQ(piece->getScale(), 0.5f);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
}

TEST_F(UIGroupTest, ResetZOrderFollowsThePieceOnScreen) {
    UIGroup* piece = UIGroup::create(makeGroup(kSquare));
    ASSERT_NE(piece, nullptr);
    // Built before it had a parent: bottom row at y -48, top row at y 48.
    EXPECT_EQ(piece->getBlock(0)->getLocalZOrder(), 105);
    EXPECT_EQ(piece->getBlock(2)->getLocalZOrder(), 95);
    scene->addChild(piece);
    piece->setPosition(0.0f, 300.0f);
    // At y 300 the rows stand at 252 and 348, so depths shift to 75 and 65. The lower row keeps
    // the higher depth and is drawn in front.
    piece->resetZOrder();
    EXPECT_EQ(piece->getBlock(0)->getLocalZOrder(), 75);
    EXPECT_EQ(piece->getBlock(1)->getLocalZOrder(), 75);
    EXPECT_EQ(piece->getBlock(2)->getLocalZOrder(), 65);
    EXPECT_EQ(piece->getBlock(3)->getLocalZOrder(), 65);
}

// Clearing resets the data and the list of views but not the node tree: the three block views stay
// children and still take part in drawing. Code that wants them gone from the screen has to remove
// them itself.
TEST_F(UIGroupTest, ClearForgetsTheBlocksButLeavesTheNodes) {
    UIGroup* piece = addPiece(makeGroup(kTriple, 2));
    ASSERT_NE(piece, nullptr);
    const std::size_t children = piece->getChildrenCount();
    piece->clear();
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_EQ(piece->getBlock(0), nullptr);
    EXPECT_EQ(piece->getBlockCount(), 0);
    EXPECT_EQ(piece->getGroupData().rotation, 0);
    EXPECT_EQ(piece->getContentSize(), engine::Size(0.0f, 0.0f));
    EXPECT_FALSE(piece->isSpecialGroup());
    EXPECT_EQ(piece->getChildrenCount(), children);
}

// Removal closes the gap in the list, so from here on an index no longer equals the slot the block
// was built from: entry 1 now holds the view of slot 2. Code removing several blocks has to allow
// for this shift.
TEST_F(UIGroupTest, RemoveBlockAtIndexDetachesTheViewAndShiftsLaterEntries) {
    UIGroup* piece = addPiece(makeGroup(kSquare));
    ASSERT_NE(piece, nullptr);
    // Holds a reference across the removal, because the parent gives up its own; reading getParent
    // afterwards could otherwise touch a freed view.
    const engine::RefPtr<UIBlock> removed(piece->getBlock(1));
    UIBlock* third = piece->getBlock(2);
    UIBlock* fourth = piece->getBlock(3);
    piece->removeBlockAtIndex(1);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(piece->getBlock(1), third);
    EXPECT_EQ(piece->getBlock(2), fourth);
    EXPECT_EQ(piece->getBlock(3), nullptr);
    // Three blocks and the badge are left.
    EXPECT_EQ(piece->getChildrenCount(), 4u);
}

TEST_F(UIGroupTest, RemoveBlockAtAnEmptyOrMissingEntryChangesNothing) {
    UIGroup* piece = addPiece(makeGroup(kDiagonal));
    ASSERT_NE(piece, nullptr);
    testsupport::LogCapture log;
    // Two empty slots, one index past the end and one below zero. Each call must log exactly one
    // line and leave the list unshifted, so slot 2 keeps its view.
    for (int i : {1, 3, 4, -1}) {
        piece->removeBlockAtIndex(i);
    }
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_NE(piece->getBlock(0), nullptr);
    EXPECT_EQ(piece->getBlock(1), nullptr);
    EXPECT_NE(piece->getBlock(2), nullptr);
    EXPECT_EQ(piece->getChildrenCount(), 3u);
}

// After this call data and views may disagree: the stored group is an upright domino while all
// four views of the square are still there. Whoever swaps the data cannot rely on getBlock to
// match it.
TEST_F(UIGroupTest, SetGroupDataStoresWithoutRebuilding) {
    UIGroup* piece = UIGroup::create(makeGroup(kSquare));
    ASSERT_NE(piece, nullptr);
    UIBlock* first = piece->getBlock(0);
    piece->setGroupData(makeGroup(kDomino, 1));
    const Group stored = piece->getGroupData();
    EXPECT_EQ(stored.rotation, 1);
    EXPECT_EQ(stored.width, 1);
    EXPECT_EQ(stored.height, 2);
    EXPECT_EQ(stored[2], Block());
    EXPECT_EQ(piece->getBlock(0), first);
    EXPECT_NE(piece->getBlock(3), nullptr);
}

TEST_F(UIGroupTest, SettersStoreTheRestPlaceAndMarks) {
    UIGroup* piece = UIGroup::create(makeGroup(kSingle));
    ASSERT_NE(piece, nullptr);
    piece->setInitScale(0.6f);
    piece->setInitPosition({12.0f, -34.0f});
    piece->setSourceArea(eSourceBonusArea);
    piece->setIsAdsTut(true);
    piece->setAdsSprSize(70.0f);
    EXPECT_EQ(piece->getInitScale(), 0.6f);
    EXPECT_EQ(piece->getInitPosition(), engine::Vec2(12.0f, -34.0f));
    EXPECT_EQ(piece->getSourceArea(), eSourceBonusArea);
    EXPECT_TRUE(piece->getIsAdsTut());
    EXPECT_EQ(piece->getAdsSprSize(), 70.0f);
    // Storing the rest place does not move the piece.
    EXPECT_EQ(piece->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(piece->getScale(), 1.0f);
}

// Both calls must skip the null entries at slots 1 and 3 of the diagonal. Hiding acts on the block
// views only; the piece node itself stays visible.
TEST_F(UIGroupTest, BlockVisibilityAndFaceRebuildReachEveryView) {
    UIGroup* piece = UIGroup::create(makeGroup(kDiagonal));
    ASSERT_NE(piece, nullptr);
    piece->setBlockVisible(false);
    EXPECT_FALSE(piece->getBlock(0)->isVisible());
    EXPECT_FALSE(piece->getBlock(2)->isVisible());
    EXPECT_TRUE(piece->isVisible());
    piece->setBlockVisible(true);
    EXPECT_TRUE(piece->getBlock(0)->isVisible());
    EXPECT_TRUE(piece->getBlock(2)->isVisible());

    for (int slot : {0, 2}) {
        piece->getBlock(slot)->tintGray();
        // Confirms that the face really is gray first, so that the later check proves updateBlock
        // restored it.
        ASSERT_TRUE(piece->getBlock(slot)->getSpriteFace()->isGrayscale());
    }
    piece->updateBlock();
    for (int slot : {0, 2}) {
        // Fetched afresh after updateBlock, since a rebuild may replace the face sprite. The frame
        // name uses the block's number, slot + 1, so slot 2 shows front 3.
        const engine::Sprite* face = piece->getBlock(slot)->getSpriteFace();
        ASSERT_NE(face, nullptr) << slot;
        EXPECT_FALSE(face->isGrayscale()) << slot;
        EXPECT_EQ(face->getSpriteFrame(), engine::SpriteFrameCache::shared().getSpriteFrameByName(
                                              "Block-Front-" + std::to_string(slot + 1) + ".png"));
    }
}

// Despite its name the method detaches the node passed in, not the piece, which stays in the
// scene. A null argument has no effect.
TEST_F(UIGroupTest, RemoveSelfDetachesTheNodeAndIgnoresNull) {
    UIGroup* piece = addPiece(makeGroup(kSingle));
    ASSERT_NE(piece, nullptr);
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    piece->removeSelf(nullptr);
    EXPECT_EQ(other->getParent(), scene);
    // Taken before the removal so that the node survives losing its parent and can still be asked
    // for it.
    const engine::RefPtr<engine::Node> kept(other);
    piece->removeSelf(other);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(piece->getParent(), scene);
}

} // namespace
