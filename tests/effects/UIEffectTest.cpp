// The effect node: what each block and piece effect returns and when it removes its view, the
// appear effect's shake message, the merge hop, the flying line copy, the M flash, the shake-off
// fall, the gray sweep, the particle callbacks, the floating texts, the best-score celebration
// and the gift opening, including its dimmer's hold and a piece freed while its gift opens.
#include "effects/UIEffect.h"

#include "common/ResolutionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventBus.h"
#include "engine/services/Random.h"
#include "support/LogCapture.h"
#include "support/SceneHarness.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"
#include "views/ViewTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Starts effects on blocks and pieces of a small board and follows them tick by tick until their
// views are gone. A test places a view, calls the effect, compares the returned seconds, restarts
// the clock and then walks forward through the expected moments, reading sounds, positions and
// child lists on the way. Those helpers share one tick counter, so the clock must be restarted
// right after the effect starts and times must be visited in rising order. Views that leave their
// parent are held by a RefPtr wherever they are read afterwards. The gift tests add a queue slot
// with a piece and a completion callback to the same setup.
constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";
constexpr const char* kAppearSound = "res/Sounds/item_appear.mp3";
constexpr const char* kGiftSound = "res/Sounds/12- Completed Quest.mp3";
constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";
// Stored as a float because the director is ticked with it; the helpers widen this same value to
// double, so their sums follow the engine's step rather than an exact sixtieth.
constexpr float kTick = 1.0f / 60.0f;
// Somewhere on screen, so that world, board and effect spaces differ from the screen's.
const Vec2 kBoardOrigin(320.0f, 500.0f);
// The game screen in miniature: the board and the effect node at the board's origin, on the
// scene harness (the game's search paths and sheets, recorded audio, a clean event bus).
class UIEffectTest : public testsupport::SceneHarness {
protected:
    void SetUp() override {
        // The base setup comes first because it provides the scene that the board and the effect
        // are added to.
        SceneHarness::SetUp();
        board = engine::createObject<UIBoard>();
        board->setPosition(kBoardOrigin);
        scene->addChild(board);
        effect = UIEffect::create();
        // Sharing the board's origin makes a position on the effect equal to the same position on
        // the board. Tests that compare a burst's position with its block's depend on this.
        effect->setPosition(kBoardOrigin);
        scene->addChild(effect, 10);
    }

    static void useScreen(const viewtest::Screen& screen) {
        viewtest::useScreen(screen.pixelWidth, screen.pixelHeight);
    }

    // Puts a block on the board at a cell. The depth is reset last, once the parent and the
    // position it is worked out from are in place. The board holds the block, so a test that reads
    // it after removal needs its own reference.
    UIBlock* addBlock(EBlockNum num, int col, int row) {
        UIBlock* block = UIBlock::create(Block(eBlockTypeNormal, num));
        board->addChild(block);
        block->setPosition(UIBoard::getPositionByColRow(col, row));
        block->resetZOrder();
        return block;
    }

    // The clock of a case: ticks of 1/60 s counted from the last restart.
    void restartClock() { m_ticks = 0; }
    // Moves the director and the counter together. Time advanced in another way would not be
    // counted, and the helpers below would then tick too far.
    void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            engine::Director::shared().tick(kTick);
            ++m_ticks;
        }
    }
    // The tick on which something timed `seconds` after the start happens: the first whose
    // accumulated time reaches it within the engine's tolerance (at least the first tick, since
    // actions started between ticks first advance on the next one).
    static int tickOf(double seconds) {
        // For 0.74 s, 44 ticks give 0.7333, which is short, and 45 give 0.75, so the answer is 45.
        // Zero seconds gives 1. The small allowance keeps float rounding from pushing an exact
        // time such as 0.75 s to the next tick.
        int n = 1;
        while (n * static_cast<double>(kTick) + 1e-5 < seconds) {
            ++n;
        }
        return n;
    }
    // Ticks on to just before the tick of `seconds`.
    void tickUntilJustBefore(double seconds) {
        // For zero seconds the target is 0 and no tick runs. The assertion guards against asking
        // for a moment already passed; when it fails it leaves this helper, not the calling test.
        const int target = tickOf(seconds) - 1;
        ASSERT_GE(target, m_ticks) << "already past " << seconds << " s";
        tick(target - m_ticks);
    }
    // Ticks to `seconds` and checks that `node` leaves its parent on exactly that tick.
    void expectLeavesParentAt(const engine::Node* node, double seconds) {
        // The parent is read again after the removal, so the caller must hold a reference that
        // keeps the node alive.
        tickUntilJustBefore(seconds);
        EXPECT_NE(node->getParent(), nullptr) << "gone before " << seconds << " s";
        tick();
        EXPECT_EQ(node->getParent(), nullptr) << "still there at " << seconds << " s";
    }

    // Counts exact path matches since the last clearCalls, which is why tests with several cases
    // clear the recorded calls at the start of each.
    int playCount(const std::string& path) {
        const std::vector<std::string> played = audio().playedPaths();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }

    template <typename T>
    static std::vector<T*> childrenOfType(const engine::Node* parent) {
        // Looks at direct children, in the parent's order, and the cast also accepts types derived
        // from T. The pointers are not references and can go stale once the clock moves.
        std::vector<T*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // Plain pointers: the scene holds both nodes for the length of a test.
    UIBoard* board = nullptr;
    UIEffect* effect = nullptr;

private:
    int m_ticks = 0;
};

// ---- Null views ----

TEST_F(UIEffectTest, NullViewsGiveZeroAndChangeNothing) {
    // The arguments start with column, row and step, and end with the parent cell's column and
    // row, as the merge and line tests use them.
    const MVec2 cell(2, 3, 1, 2, 1, 3);
    EXPECT_EQ(effect->addBlockWithScaleEffect(nullptr, 0), 0.0f);
    EXPECT_EQ(effect->removeBlockWithMergeEffect(nullptr, cell, 0), 0.0f);
    EXPECT_EQ(effect->removeBlockWithLineEffect(nullptr, cell, 2), 0.0f);
    EXPECT_EQ(effect->removeBlockWithMEffect(nullptr, cell, true), 0.0f);
    EXPECT_EQ(effect->removeBlockWithMEffect(nullptr, cell, false), 0.0f);
    EXPECT_EQ(effect->removeBlockWithGoldenEffect(nullptr), 0.0f);
    EXPECT_EQ(effect->removeBlockWithShakeEffect(nullptr), 0.0f);
    EXPECT_EQ(effect->tintGrayBlock(nullptr, cell), 0.0f);
    effect->runCollectEffect(nullptr, Vec2(10.0f, 20.0f));
    UIEffect::addGroupWithScaleEffect(nullptr);
    effect->removeGroupWithParticleEffect(nullptr);
    effect->addParticleExplosion(nullptr);
    effect->addParticleBlockFall(nullptr);
    effect->addParticleM(nullptr);
    effect->addParticleGolden(nullptr);
    effect->updateBlockZoder(nullptr);
    // Two seconds would bring out a sound, a child or a removal that a null view had wrongly
    // scheduled.
    tick(120);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_TRUE(audio().playedPaths().empty());
    EXPECT_EQ(effect->getNumberOfRunningActions(), 0u);
}

// ---- Arrival ----

TEST_F(UIEffectTest, CollectGlidesToThePositionAndResetsTheDepthThere) {
    UIBlock* block = addBlock(eBlockNum3, 0, 5);
    const Vec2 target = UIBoard::getPositionByColRow(4, 0);
    effect->runCollectEffect(block, target);
    // Right after the call the depth is still that of the starting cell, row 5. It changes to the
    // target's depth when the glide ends, which the last check confirms.
    EXPECT_EQ(block->getLocalZOrder(), UIBlock::getZOrderByPosition(board->convertToWorldSpace(
                                           UIBoard::getPositionByColRow(0, 5))));
    restartClock();
    // 0.1 s is tick 6, so the block is still on its way after tick 5.
    tickUntilJustBefore(0.1);
    EXPECT_NE(block->getPosition(), target);
    tick();
    EXPECT_EQ(block->getPosition(), target);
    EXPECT_EQ(block->getLocalZOrder(),
              UIBlock::getZOrderByPosition(board->convertToWorldSpace(target)));
}

TEST_F(UIEffectTest, AppearDropsInScalesAndShakesTheBoardOnlyForAnM) {
    struct Case {
        EBlockNum num;
        int combo;
        float settle;   // the returned time
        double landing; // the callback: sound and message
        double rest;    // back home at full size
        int shakes;
    };
    // Combos 0 and 1 share the slow timing, 2 and 5 the fast one. Landing and rest come 0.3 s
    // earlier in the fast rows, while the returned time drops by 0.18 s. The returned time
    // therefore lies before the landing in slow rows (0.71 against 0.74) and after it in fast ones
    // (0.53 against 0.44), so it can't stand in for the landing.
    const Case cases[] = {
        {eBlockNum1, 0, 0.71f, 0.74, 0.95, 0}, {eBlockNum6, 1, 0.71f, 0.74, 0.95, 0},
        {eBlockNumM, 1, 0.71f, 0.74, 0.95, 1}, {eBlockNumM, 2, 0.53f, 0.44, 0.65, 1},
        {eBlockNum3, 5, 0.53f, 0.44, 0.65, 0},
    };
    int shakes = 0;
    // Registered once, outside the loop, so that one message counts once. The lambda refers to the
    // local counter, which is reset for each case.
    engine::EventBus::shared().addObserver(this, "shake_msg", [&shakes] { ++shakes; });
    for (const Case& c : cases) {
        SCOPED_TRACE("number " + std::to_string(c.num) + " combo " + std::to_string(c.combo));
        shakes = 0;
        audio().clearCalls();
        UIBlock* block = addBlock(c.num, 2, 3);
        const Vec2 home = block->getPosition();
        EXPECT_FLOAT_EQ(effect->addBlockWithScaleEffect(block, c.combo), c.settle);
        EXPECT_EQ(block->getOpacity(), 0);
        EXPECT_EQ(block->getScale(), 0.5f);
        // The starting state is applied inside the call, before any tick: transparent, half size
        // and 15 percent of a block's height above home.
        EXPECT_FLOAT_EQ(block->getPositionY(), home.y + 0.15f * UIBlock::getBlockSize().height);
        restartClock();
        tickUntilJustBefore(c.landing);
        EXPECT_EQ(playCount(kAppearSound), 0);
        EXPECT_EQ(shakes, 0);
        tick();
        EXPECT_EQ(playCount(kAppearSound), 1);
        EXPECT_EQ(shakes, c.shakes);
        EXPECT_EQ(block->getOpacity(), 255);
        tickUntilJustBefore(c.rest);
        // After landing the block is fully opaque but still moving; it takes another 0.21 s to
        // come to rest.
        EXPECT_NE(block->getPosition(), home);
        tick();
        EXPECT_EQ(block->getPosition(), home);
        EXPECT_EQ(block->getScale(), 1.0f);
        EXPECT_EQ(block->getParent(), board);
        // Appearing leaves the block on the board, so the case removes it before the next one uses
        // the same cell.
        block->removeFromParent();
    }
}

// ---- Merge ----

TEST_F(UIEffectTest, MergeTimesHopsOnlyOutsideCombosAndSlidesToTheParentCell) {
    struct Case {
        int step;
        int combo;
        float returned;
        double removedAt;
        bool hops;
    };
    // The returned time is 0.60 s less 0.05 s per step, and step 5 gives the same as step 3: 0.60
    // - 3 x 0.05 = 0.45. Combo 2 takes off a further 0.30 s, the part spent on the hop. In each
    // row the block is removed 0.15 s after the returned time.
    const Case cases[] = {
        {0, 0, 0.60f, 0.75, true}, {0, 1, 0.60f, 0.75, true}, {0, 2, 0.30f, 0.45, false},
        {1, 0, 0.55f, 0.70, true}, {1, 1, 0.55f, 0.70, true}, {1, 2, 0.25f, 0.40, false},
        {3, 0, 0.45f, 0.60, true}, {3, 1, 0.45f, 0.60, true}, {3, 2, 0.15f, 0.30, false},
        {5, 0, 0.45f, 0.60, true}, {5, 1, 0.45f, 0.60, true}, {5, 2, 0.15f, 0.30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " combo " + std::to_string(c.combo));
        audio().clearCalls();
        // Held because its parent and position are read after the board has let go of it.
        const engine::RefPtr<UIBlock> block(addBlock(eBlockNum2, 3, 2));
        const float startY = block->getPositionY();
        // The parent cell is on the same row, so any rise is the hop.
        const MVec2 entry(3, 2, c.step, 2, 1, 2);
        EXPECT_FLOAT_EQ(effect->removeBlockWithMergeEffect(block.get(), entry, c.combo),
                        c.returned);
        restartClock();
        float highest = startY;
        // Stops one tick short of the removal: for 0.75 s that is 44 of 45 ticks. Sampling after
        // each tick catches the top of the hop wherever it falls.
        for (int t = 1; t < tickOf(c.removedAt); ++t) {
            tick();
            highest = std::max(highest, block->getPositionY());
        }
        const float hop = c.hops ? 0.2f * UIBlock::getBlockSize().height : 0.0f;
        EXPECT_NEAR(highest - startY, hop, 0.01f);
        // The move sound belongs to the end of the slide: none up to here, one on the tick that
        // removes the block.
        EXPECT_EQ(playCount(kMoveSound), 0);
        EXPECT_NE(block->getParent(), nullptr);
        tick();
        EXPECT_EQ(block->getParent(), nullptr);
        // The block ends on the parent cell (1, 2), the last two numbers of the entry.
        EXPECT_EQ(block->getPosition(), UIBoard::getPositionByColRow(1, 2));
        EXPECT_EQ(playCount(kMoveSound), 1);
    }
}

TEST_F(UIEffectTest, MergeFadesOutFromTheReturnedTime) {
    const engine::RefPtr<UIBlock> block(addBlock(eBlockNum4, 1, 1));
    // Step 2 with combo 2 is not in the table above; its pattern gives 0.60 - 0.10 - 0.30 = 0.20
    // s.
    const float returned =
        effect->removeBlockWithMergeEffect(block.get(), MVec2(1, 1, 2, 4, 0, 1), 2);
    restartClock();
    tickUntilJustBefore(returned);
    tick();
    // The fade starts on this tick, so the block is still opaque. Four ticks later it is part of
    // the way through the 0.15 s, or nine ticks, that remain before removal.
    EXPECT_EQ(block->getOpacity(), 255);
    tick(4);
    EXPECT_LT(block->getOpacity(), 255);
    EXPECT_GT(block->getOpacity(), 0);
}

// ---- Line ----

TEST_F(UIEffectTest, LineCopyFliesFromTheLineToTheBlockBurstsAndLeaves) {
    struct Case {
        int order;
        int step;
        float returned;
    };
    // The returned time is 0.4 s plus 0.1 s for each order and 0.1 s for each step: order 3 with
    // step 5 gives 0.4 + 0.3 + 0.5 = 1.2.
    const Case cases[] = {{0, 0, 0.4f}, {1, 2, 0.7f}, {3, 5, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.order) + " step " + std::to_string(c.step));
        audio().clearCalls();
        // A fresh capture per case, so the expected count of one covers this call alone.
        testsupport::LogCapture log;
        const engine::RefPtr<UIBlock> block(addBlock(eBlockNum5, 4, 1));
        const MVec2 entry(4, 1, c.step, 5, 0, 1);
        EXPECT_FLOAT_EQ(effect->removeBlockWithLineEffect(block.get(), entry, c.order), c.returned);
        EXPECT_EQ(log.count("=== step 3"), 1);

        const std::vector<UIBlock*> views = childrenOfType<UIBlock>(board);
        ASSERT_EQ(views.size(), 2u);
        // The copy is whichever of the two views is not the block, so the test doesn't depend on
        // the order of the board's children. The size check above also shows that the previous
        // case left nothing on the board.
        const engine::RefPtr<UIBlock> copy(views[0] == block.get() ? views[1] : views[0]);
        EXPECT_EQ(copy->getBlockInfo(), Block(eBlockTypeLine, eBlockNumLine));
        // The copy starts on the entry's parent cell (0, 1), while the block waits in cell (4, 1).
        EXPECT_EQ(copy->getPosition(), UIBoard::getPositionByColRow(0, 1));
        const double wait = c.order * 0.1;

        restartClock();
        // With order 0 the wait is zero and no tick runs here; the sound then falls on the very
        // first tick.
        tickUntilJustBefore(wait);
        EXPECT_EQ(playCount(kMoveSound), 0);
        tick();
        EXPECT_EQ(playCount(kMoveSound), 1);
        // Brought to the front while it flies over the row.
        tickUntilJustBefore(wait + 0.1);
        tick();
        EXPECT_EQ(copy->getLocalZOrder(), 100);

        // The block vanishes on the tick the copy arrives in its place, so the cell doesn't look
        // empty in between. The copy drops from depth 100 to the depth of its new cell at the same
        // moment.
        expectLeavesParentAt(block.get(), c.returned);
        const Vec2 target = UIBoard::getPositionByColRow(4, 1);
        EXPECT_EQ(copy->getPosition(), target);
        EXPECT_EQ(copy->getLocalZOrder(),
                  UIBlock::getZOrderByPosition(board->convertToWorldSpace(target)));

        // The copy stays for one second after the returned time, bursts with a second sound, then
        // grows to 1.5 and leaves half a second later.
        tickUntilJustBefore(c.returned + 1.0);
        EXPECT_TRUE(childrenOfType<engine::ParticleSystem>(effect).empty());
        tick();
        EXPECT_EQ(childrenOfType<engine::ParticleSystem>(effect).size(), 1u);
        EXPECT_EQ(playCount(kMoveSound), 2);
        expectLeavesParentAt(copy.get(), c.returned + 1.5);
        EXPECT_FLOAT_EQ(copy->getScale(), 1.5f);
        // The burst may still be running; clearing it keeps the next case's count of particle
        // systems at one.
        effect->removeAllChildren();
    }
}

TEST_F(UIEffectTest, LineNeedsTheBlockOnTheBoard) {
    testsupport::LogCapture log;
    // This block has no parent, so there is no board to put a copy on. The effect returns before
    // it writes its log line and schedules nothing.
    const engine::RefPtr<UIBlock> loose(UIBlock::create(Block(eBlockTypeNormal, eBlockNum2)));
    EXPECT_EQ(effect->removeBlockWithLineEffect(loose.get(), MVec2(1, 1, 2, 2, 1, 3), 1), 0.0f);
    EXPECT_FALSE(log.contains("=== step 3"));
    tick(120);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_TRUE(audio().playedPaths().empty());
}

// ---- M explosion ----

TEST_F(UIEffectTest, MExplosionFlashesTheCellsAndRemovesEachBlockOnTime) {
    struct Case {
        bool centre;
        float returned;
        double flashGoneAt;
        double removedAt;
    };
    // The block goes 0.1 s after the returned time in both rows, and a neighbour lasts 0.2 s
    // longer than the centre. The centre's flash leaves at 1.1125 s, which is tick 67, one tick
    // after the burst at 1.1 s; a neighbour's flash lasts until tick 72.
    const Case cases[] = {{true, 1.15f, 1.1125, 1.25}, {false, 1.35f, 1.2, 1.45}};
    // A screen of its own ratio, so that the flash's scale tells.
    useScreen(viewtest::kTallPhone);
    // Read after the screen has changed, since the ratio depends on the screen in use.
    const float ratio = ResolutionManager::getInstance()->getScaleRatio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre ? "centre" : "neighbour");
        audio().clearCalls();
        const engine::RefPtr<UIBlock> block(addBlock(c.centre ? eBlockNumM : eBlockNum3, 2, 2));
        const int blockZ = block->getLocalZOrder();
        const MVec2 cell(2, 2, 0, 7, 2, 2);
        EXPECT_FLOAT_EQ(effect->removeBlockWithMEffect(block.get(), cell, c.centre), c.returned);

        const std::vector<engine::Sprite*> sprites = childrenOfType<engine::Sprite>(board);
        ASSERT_EQ(sprites.size(), 1u);
        // Held because the flash is checked again once it has left the board.
        const engine::RefPtr<engine::Sprite> flash(sprites[0]);
        EXPECT_EQ(flash->getPosition(), UIBoard::getPositionByMVec2(cell) + Vec2(0.0f, 10.0f));
        // Two above the block's depth, so the flash is drawn over the block it belongs to.
        EXPECT_EQ(flash->getLocalZOrder(), blockZ + 2);
        EXPECT_FLOAT_EQ(flash->getScale(), ratio);
        EXPECT_EQ(flash->getOpacity(), 0);

        restartClock();
        // Burst and sound come at 1.1 s for centre and neighbour alike; the two differ in what
        // follows.
        tickUntilJustBefore(1.1);
        EXPECT_EQ(playCount(kMoveSound), 0);
        tick();
        EXPECT_EQ(childrenOfType<engine::ParticleSystem>(effect).size(), 1u);
        EXPECT_EQ(playCount(kMoveSound), 1);
        expectLeavesParentAt(flash.get(), c.flashGoneAt);
        expectLeavesParentAt(block.get(), c.removedAt);
        // Leaves the effect empty, so the next case again finds exactly one particle system.
        effect->removeAllChildren();
    }
}

TEST_F(UIEffectTest, MExplosionShakesTheNeighboursButNotTheCentre) {
    UIBlock* centre = addBlock(eBlockNumM, 2, 2);
    UIBlock* neighbour = addBlock(eBlockNum1, 3, 2);
    effect->removeBlockWithMEffect(centre, MVec2(2, 2), true);
    effect->removeBlockWithMEffect(neighbour, MVec2(3, 2), false);
    // Twenty ticks are a third of a second, well before either block is removed. The shake shows
    // as an additional transform on the node, so that is what tells a shaking block from a still
    // one.
    tick(20);
    EXPECT_FALSE(centre->hasAdditionalTransform());
    EXPECT_TRUE(neighbour->hasAdditionalTransform());
}

// ---- Golden ----

TEST_F(UIEffectTest, GoldenShakesBurstsAndLeavesHalfASecondLater) {
    const engine::RefPtr<UIBlock> block(addBlock(eBlockNumGolden, 5, 0));
    // The returned second covers the shake up to the burst, not the whole life of the block, which
    // stays for another half second while it grows.
    EXPECT_EQ(effect->removeBlockWithGoldenEffect(block.get()), 1.0f);
    restartClock();
    tickUntilJustBefore(1.0);
    EXPECT_TRUE(childrenOfType<engine::ParticleSystem>(effect).empty());
    tick();
    const std::vector<engine::ParticleSystem*> bursts =
        childrenOfType<engine::ParticleSystem>(effect);
    ASSERT_EQ(bursts.size(), 1u);
    // A direct comparison works because the board and the effect have the same origin.
    EXPECT_EQ(bursts[0]->getPosition(), block->getPosition());
    EXPECT_EQ(playCount(kMoveSound), 1);
    expectLeavesParentAt(block.get(), 1.5);
    EXPECT_FLOAT_EQ(block->getScale(), 1.5f);
}

// ---- Shake-off ----

TEST_F(UIEffectTest, ShakeOffMovesTheBlockOntoTheEffectAndDropsItAfterItsShake) {
    // Several seeds vary the shake time, the drift and the turn, including their signs, without
    // making the test random.
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        audio().clearCalls();
        // The effect draws the shake's extra time, the sideways drift and the turn, in order.
        engine::Random& random = engine::Random::shared();
        // Seeding, drawing and seeding again lets the test know in advance what the effect will
        // draw. The three draws must keep the effect's order and ranges, or the expected values
        // belong to different draws.
        random.seed(seed);
        const double expected = random.uniformReal(0.0, 1.0) + 0.5;
        const int drift = random.uniformInt(-300, 300);
        const int turn = random.uniformInt(-90, 90);
        random.seed(seed);

        const engine::RefPtr<UIBlock> block(addBlock(eBlockNum6, 1, 4));
        // Depth and world position are taken before the call, because the call moves the block to
        // another parent.
        const int z = block->getLocalZOrder();
        const Vec2 world = board->convertToWorldSpace(block->getPosition());
        const float shake = effect->removeBlockWithShakeEffect(block.get());
        EXPECT_FLOAT_EQ(shake, static_cast<float>(expected));
        EXPECT_GE(shake, 0.5f);
        EXPECT_LT(shake, 1.5f);
        EXPECT_EQ(block->getParent(), effect);
        // Read after the move, so the start of the fall is measured in the effect's own space.
        const float startX = block->getPositionX();
        const Vec2 nowWorld = effect->convertToWorldSpace(block->getPosition());
        EXPECT_FLOAT_EQ(nowWorld.x, world.x);
        EXPECT_FLOAT_EQ(nowWorld.y, world.y);

        restartClock();
        tickUntilJustBefore(shake);
        EXPECT_TRUE(childrenOfType<engine::ParticleSystem>(effect).empty());
        tick();
        const std::vector<engine::ParticleSystem*> dust =
            childrenOfType<engine::ParticleSystem>(effect);
        ASSERT_EQ(dust.size(), 1u);
        // One below the block's former depth, so the dust appears behind it.
        EXPECT_EQ(dust[0]->getLocalZOrder(), z - 1);
        EXPECT_EQ(playCount(kMoveSound), 1);
        expectLeavesParentAt(block.get(), shake + 2.0 / 3.0);
        // Two thirds into the fall, give or take the tick it ends on.
        const double fallen = tickOf(shake + 2.0 / 3.0) * static_cast<double>(kTick) - shake;
        EXPECT_NEAR(block->getPositionX(), startX + drift * fallen, 0.01);
        EXPECT_NEAR(block->getRotation(), turn * fallen, 0.01);
        effect->removeAllChildren();
    }
}

// ---- The game-over sweep ----

TEST_F(UIEffectTest, GraySweepDelaysEachCellByItsPlaceOnTheBoard) {
    struct Case {
        int x;
        int y;
        float delay;
    };
    // The delays fit (row x 6 + column) / 18 seconds, a sweep along the rows from the origin. Cell
    // (2, 1) gives 8 / 18, written here as 16 / 36, and cell (5, 5) gives 35 / 18.
    const Case cases[] = {{0, 0, 0.0f}, {2, 1, 16.0f / 36.0f}, {5, 5, 70.0f / 36.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + "," + std::to_string(c.y));
        UIBlock* block = addBlock(eBlockNum2, c.x, c.y);
        EXPECT_FLOAT_EQ(effect->tintGrayBlock(block, MVec2(c.x, c.y)), c.delay);
        restartClock();
        // For cell (0, 0) the delay is zero, so no tick runs here and the face turns gray on the
        // first one.
        tickUntilJustBefore(c.delay);
        EXPECT_FALSE(block->getSpriteFace()->isGrayscale());
        tick();
        EXPECT_TRUE(block->getSpriteFace()->isGrayscale());
        // The sweep recolours the block and leaves it on the board, unlike the removal effects
        // above.
        EXPECT_EQ(block->getParent(), board);
    }
}

// ---- Particle callbacks ----

TEST_F(UIEffectTest, ExplosionIsTheFireworkFileScaledDown) {
    // A second, untouched load of the same file gives the reference values, so the test checks the
    // scaling and not the file's own numbers. It is not added to a node, so the RefPtr keeps it
    // alive.
    const engine::RefPtr<engine::ParticleSystem> file(
        engine::ParticleSystem::createWithFile("yanhua_zi.plist"));
    ASSERT_TRUE(file);
    // A plain node is enough for this burst, in contrast to the M and golden bursts, which need a
    // block.
    engine::Node* node = engine::Node::create();
    node->setPosition(12.0f, -34.0f);
    board->addChild(node);
    effect->addParticleExplosion(node);
    const std::vector<engine::ParticleSystem*> bursts =
        childrenOfType<engine::ParticleSystem>(effect);
    ASSERT_EQ(bursts.size(), 1u);
    const engine::ParticleSystem* burst = bursts[0];
    EXPECT_EQ(burst->getPosition(), Vec2(12.0f, -34.0f));
    EXPECT_EQ(burst->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(burst->getSpeed(), file->getSpeed() * 2.0f / 3.0f);
    // Whole-number division: a count that isn't a multiple of three loses its remainder.
    EXPECT_EQ(burst->getTotalParticles(), file->getTotalParticles() / 3);
    EXPECT_FLOAT_EQ(burst->getGravity().x, file->getGravity().x / 3.0f);
    EXPECT_FLOAT_EQ(burst->getGravity().y, file->getGravity().y / 3.0f);
    EXPECT_FLOAT_EQ(burst->getLife(), file->getLife() * 0.5f);
    EXPECT_EQ(audio().playedPaths(), std::vector<std::string>{kMoveSound});
}

TEST_F(UIEffectTest, MAndGoldenBurstsOnlyOnBlocks) {
    using Callback = std::function<void(UIEffect*, engine::Node*)>;
    // Both methods take a node and must behave alike, so one loop runs them through the same
    // checks.
    const Callback callbacks[] = {
        [](UIEffect* node, engine::Node* target) { node->addParticleM(target); },
        [](UIEffect* node, engine::Node* target) { node->addParticleGolden(target); }};
    for (const Callback& callback : callbacks) {
        audio().clearCalls();
        engine::Node* plain = engine::Node::create();
        board->addChild(plain);
        // A target that isn't a block must give neither particles nor sound; a sound alone would
        // mean the type was checked too late.
        callback(effect, plain);
        EXPECT_TRUE(childrenOfType<engine::ParticleSystem>(effect).empty());
        EXPECT_TRUE(audio().playedPaths().empty());
        UIBlock* block = addBlock(eBlockNumM, 3, 3);
        callback(effect, block);
        const std::vector<engine::ParticleSystem*> bursts =
            childrenOfType<engine::ParticleSystem>(effect);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getPosition(), block->getPosition());
        EXPECT_EQ(audio().playedPaths(), std::vector<std::string>{kMoveSound});
        effect->removeAllChildren();
    }
}

TEST_F(UIEffectTest, FallDustGoesBehindTheNodeInItsParent) {
    engine::Node* node = engine::Node::create();
    node->setPosition(-40.0f, 60.0f);
    board->addChild(node, 7);
    effect->addParticleBlockFall(node);
    const std::vector<engine::ParticleSystem*> dust = childrenOfType<engine::ParticleSystem>(board);
    ASSERT_EQ(dust.size(), 1u);
    // The dust joins the node's own parent one step lower, 7 - 1 = 6, so it is sorted against the
    // node's siblings. The effect itself gains no child.
    EXPECT_EQ(dust[0]->getLocalZOrder(), 6);
    EXPECT_EQ(dust[0]->getPosition(), Vec2(-40.0f, 60.0f));
    EXPECT_EQ(effect->getChildrenCount(), 0u);

    effect->updateBlockZoder(node);
    // The node's earlier depth of 7 is replaced by a fixed 100, the same depth the flying line
    // copy has over its row.
    EXPECT_EQ(node->getLocalZOrder(), 100);
}

TEST_F(UIEffectTest, BurstsLeaveOnceTheirParticlesAreGone) {
    effect->addParticleExplosion(addBlock(eBlockNum1, 0, 0));
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    // Ten seconds, long enough for the particles to die out; an empty effect then shows that
    // bursts remove themselves.
    tick(600);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
}

// ---- Pieces ----

Group pieceOf(std::vector<EBlockNum> numbers) {
    // The place in the list becomes the index in the group, so {eBlockNum1, eBlockNum2} puts the
    // first at 0 and the second at 1, both of the normal type.
    Group group;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        group.setBlockAt(Block(eBlockTypeNormal, numbers[i]), static_cast<int>(i));
    }
    group.init(group);
    return group;
}

TEST_F(UIEffectTest, PieceAppearGrowsToItsRestScaleAndSkipsAnEmptyPiece) {
    UIGroup* piece = UIGroup::create(pieceOf({eBlockNum1, eBlockNum2}));
    // The initial scale is where the growth ends. It is set before the effect starts, which itself
    // puts the current scale to zero.
    piece->setInitScale(0.7f);
    scene->addChild(piece);
    UIEffect::addGroupWithScaleEffect(piece);
    EXPECT_EQ(piece->getScale(), 0.0f);
    EXPECT_EQ(piece->getOpacity(), 0);

    UIGroup* empty = UIGroup::create(Group());
    empty->setScale(0.6f);
    scene->addChild(empty);
    UIEffect::addGroupWithScaleEffect(empty);
    // An empty piece keeps the scale it was given and gets no action, so it isn't left invisible
    // at scale zero.
    EXPECT_EQ(empty->getScale(), 0.6f);
    EXPECT_EQ(empty->getOpacity(), 255);
    EXPECT_EQ(empty->getNumberOfRunningActions(), 0u);

    restartClock();
    tickUntilJustBefore(0.5);
    EXPECT_NE(piece->getScale(), 0.7f);
    tick();
    EXPECT_FLOAT_EQ(piece->getScale(), 0.7f);
    EXPECT_EQ(piece->getOpacity(), 255);
}

TEST_F(UIEffectTest, PieceRemovalMovesItOntoTheEffectKeepsItsActionsAndBurstsIt) {
    engine::Random::shared().seed(77u);
    // The same draw the effect will make, turned into a shake of 1.0 s up to 1.5 s. Seeding again
    // afterwards hands the effect that very number.
    const double shake = engine::Random::shared().uniformReal(0.0, 1.0) * 0.5 + 1.0;
    engine::Random::shared().seed(77u);

    engine::Node* queue = engine::Node::create();
    queue->setPosition(100.0f, 150.0f);
    // Offset and scale make the old parent's space differ from the effect's, so a position copied
    // without conversion would fail the world check below.
    queue->setScale(0.8f);
    scene->addChild(queue);
    const engine::RefPtr<UIGroup> piece(UIGroup::create(pieceOf({eBlockNum3})));
    piece->setPosition(30.0f, -20.0f);
    queue->addChild(piece.get());
    // A slow move of 10 units per second that is still running when the piece changes parent.
    piece->runAction(engine::MoveBy::create(10.0f, Vec2(100.0f, 0.0f)));
    tick();
    const Vec2 world = queue->convertToWorldSpace(piece->getPosition());

    effect->removeGroupWithParticleEffect(piece.get());
    restartClock();
    EXPECT_EQ(piece->getParent(), effect);
    const Vec2 nowWorld = effect->convertToWorldSpace(piece->getPosition());
    EXPECT_FLOAT_EQ(nowWorld.x, world.x);
    EXPECT_FLOAT_EQ(nowWorld.y, world.y);
    // The piece's own move and the removal effect. A change of parent that stopped the node's
    // actions would leave one.
    EXPECT_EQ(piece->getNumberOfRunningActions(), 2u);
    const float beforeX = piece->getPositionX();
    tick(6);
    // Being listed isn't enough: the piece must still travel under its new parent.
    EXPECT_GT(piece->getPositionX(), beforeX);

    tickUntilJustBefore(shake);
    EXPECT_TRUE(childrenOfType<engine::ParticleSystem>(effect).empty());
    tick();
    EXPECT_EQ(childrenOfType<engine::ParticleSystem>(effect).size(), 1u);
    expectLeavesParentAt(piece.get(), shake + 0.5);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.25f);
}

// ---- Texts ----

engine::Label* textNamed(const engine::Node* effect, const std::string& name) {
    // Gives null both for a missing name and for a child that isn't a label.
    return dynamic_cast<engine::Label*>(effect->getChildByName(name));
}

// Counts the children of that name, which shows whether a newer text replaced an older one or
// joined it.
int textsNamed(const engine::Node* effect, const std::string& name) {
    const std::vector<engine::Node*>& children = effect->getChildren();
    return static_cast<int>(
        std::count_if(children.begin(), children.end(),
                      [&name](const engine::Node* child) { return child->getName() == name; }));
}

TEST_F(UIEffectTest, ComboTextGrowsWithTheComboAndLeaves) {
    struct Case {
        int combo;
        const char* text;
        float scale;
    };
    // The scale is 0.7 plus 0.1 per combo: 1.0 for 3 and 1.4 for 7.
    const Case cases[] = {{3, "COMBO 3", 1.0f}, {7, "COMBO 7", 1.4f}};
    // Mid-screen, where even the wider text has room.
    const Vec2 world(320.0f, 640.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        effect->runTextEffectWithCombo(c.combo, world);
        const engine::RefPtr<engine::Label> label(textNamed(effect, "lbcombo2"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getFontFile(), "FONT2-export.fnt");
        EXPECT_EQ(label->getAlignment(), engine::TextHAlignment::eCenter);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.3f));
        EXPECT_EQ(label->getLocalZOrder(), 150);
        // Above the combo's block, whose number would otherwise read into the text; the merge
        // point itself is remembered for the combo-and-score text.
        EXPECT_EQ(label->getPositionX(), (world - kBoardOrigin).x);
        // Half of a 117-high card is 58.5, so the label stands above the top edge of the block at
        // the merge point.
        EXPECT_GT(label->getPositionY(), (world - kBoardOrigin).y + 117.0f * 0.5f);
        EXPECT_EQ(effect->getComboTextPosition(), world - kBoardOrigin);
        EXPECT_EQ(label->getOpacity(), 0);
        // It starts a quarter as wide as its final size and with no height, then opens up in both
        // directions within half a second.
        EXPECT_FLOAT_EQ(label->getScaleX(), 0.25f * c.scale);
        EXPECT_EQ(label->getScaleY(), 0.0f);

        restartClock();
        tickUntilJustBefore(0.5);
        tick();
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale);
        EXPECT_EQ(label->getOpacity(), 255);
        expectLeavesParentAt(label.get(), 1.5);
    }
}

// Grown to 1.7, with the back-out's overshoot on the way, "COMBO 10" would be wider than the
// screen: it grows as far as the screen's width allows instead.
TEST_F(UIEffectTest, ALongComboTextGrowsNoWiderThanTheScreen) {
    effect->runTextEffectWithCombo(10, Vec2(320.0f, 640.0f));
    const engine::RefPtr<engine::Label> label(textNamed(effect, "lbcombo2"));
    ASSERT_TRUE(label);
    // Thirty ticks are the half second of growth, so the scale read below is the final one.
    tick(30);
    EXPECT_LT(label->getScaleX(), 1.7f);
    EXPECT_GT(label->getScaleX(), 1.4f);
    // The factor 1.1 leaves room for the overshoot: the text has to fit the 640-wide screen at its
    // widest moment as well as at rest.
    EXPECT_LE(label->getContentSize().width * label->getScaleX() * 1.1f, 640.0f);
}

TEST_F(UIEffectTest, NewerComboTextReplacesTheOlder) {
    effect->runTextEffectWithCombo(2, Vec2(100.0f, 400.0f));
    const engine::RefPtr<engine::Label> older(textNamed(effect, "lbcombo2"));
    tick(10);
    effect->runTextEffectWithCombo(4, Vec2(300.0f, 700.0f));
    // The older text goes during the call, with no tick in between, so two combo texts are not on
    // the effect together.
    EXPECT_EQ(older->getParent(), nullptr);
    EXPECT_EQ(textsNamed(effect, "lbcombo2"), 1);
    EXPECT_EQ(textNamed(effect, "lbcombo2")->getString(), "COMBO 4");
    EXPECT_EQ(effect->getComboTextPosition(), Vec2(300.0f, 700.0f) - kBoardOrigin);
}

// The text's lowest point at its scale lies over the top of a block card (117 high at ratio 1)
// centred on `blockCentre`, and not much higher.
void expectJustAboveTheBlockAt(const engine::Label& label, const Vec2& blockCentre) {
    EXPECT_EQ(label.getPositionX(), blockCentre.x);
    // The anchor's share of the scaled height lies below the position. With height 100, anchor 0.3
    // and scale 0.8 the lowest point is 24 under it.
    const float bottom = label.getPositionY() - label.getContentSize().height *
                                                    label.getAnchorPoint().y * label.getScaleY();
    // The card's top edge is 58.5 above its centre, so the text's bottom must lie between 58.5 and
    // 78.5 above it.
    EXPECT_GE(bottom, blockCentre.y + 117.0f * 0.5f);
    EXPECT_LE(bottom, blockCentre.y + 117.0f * 0.5f + 20.0f);
}

// Shown above the block of the last combo text (or of the centre), not over its number.
TEST_F(UIEffectTest, ComboAndScoreTextShowsAboveTheLastComboTextOrTheCentre) {
    // No combo text has been shown yet, so the remembered position is still the effect's origin,
    // the centre meant here.
    effect->runTextEffectWithComboAndScore(120, 3);
    engine::Label* first = textNamed(effect, "lbcombo");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "X3 +120");
    expectJustAboveTheBlockAt(*first, Vec2(0.0f, 0.0f));

    effect->runTextEffectWithCombo(2, Vec2(420.0f, 610.0f));
    effect->runTextEffectWithComboAndScore(45, 2);
    // The second combo-and-score text has taken the place of the first.
    EXPECT_EQ(textsNamed(effect, "lbcombo"), 1);
    const engine::RefPtr<engine::Label> label(textNamed(effect, "lbcombo"));
    EXPECT_EQ(label->getString(), "X2 +45");
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
    expectJustAboveTheBlockAt(*label, Vec2(420.0f, 610.0f) - kBoardOrigin);
    EXPECT_EQ(label->getLocalZOrder(), 150);

    restartClock();
    tickUntilJustBefore(1.0);
    // The text waits unseen for one second, fades in over the next half and stays until 2.5 s. A
    // test that looks for it earlier finds the label but with opacity zero.
    EXPECT_EQ(label->getOpacity(), 0);
    tickUntilJustBefore(1.5);
    tick();
    EXPECT_EQ(label->getOpacity(), 255);
    expectLeavesParentAt(label.get(), 2.5);
}

TEST_F(UIEffectTest, BonusTextTakesTheComboTextAwayOneSecondLater) {
    effect->runTextEffectWithCombo(5, Vec2(200.0f, 500.0f));
    effect->runTextEffectWithM(Vec2(360.0f, 520.0f));
    effect->runTextEffectWithM(Vec2(380.0f, 540.0f));
    // An older bonus text stays.
    EXPECT_EQ(textsNamed(effect, "lbcombo3"), 2);
    const engine::RefPtr<engine::Label> bonus(textNamed(effect, "lbcombo3"));
    EXPECT_EQ(bonus->getString(), "+50");
    EXPECT_EQ(bonus->getPosition(), Vec2(360.0f, 520.0f) - kBoardOrigin);
    EXPECT_FLOAT_EQ(bonus->getScaleX(), 0.2f);
    EXPECT_EQ(bonus->getScaleY(), 0.0f);
    EXPECT_EQ(bonus->getOpacity(), 0);

    restartClock();
    tickUntilJustBefore(1.0);
    // Left alone, the combo text would last 1.5 s, so its leaving at 1.0 s is the bonus text's
    // doing.
    EXPECT_EQ(textsNamed(effect, "lbcombo2"), 1);
    tick();
    EXPECT_EQ(textsNamed(effect, "lbcombo2"), 0);
    tickUntilJustBefore(1.5);
    tick();
    EXPECT_FLOAT_EQ(bonus->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(bonus->getScaleY(), 0.8f);
    expectLeavesParentAt(bonus.get(), 2.25);
}

TEST_F(UIEffectTest, ComboAndScoreTextTakesTheBonusTextAwayOneSecondLater) {
    effect->runTextEffectWithM(Vec2(360.0f, 520.0f));
    effect->runTextEffectWithComboAndScore(80, 2);
    restartClock();
    tickUntilJustBefore(1.0);
    // The bonus text would otherwise stay for 2.25 s; the combo-and-score text cuts it short after
    // one second and remains itself.
    EXPECT_EQ(textsNamed(effect, "lbcombo3"), 1);
    tick();
    EXPECT_EQ(textsNamed(effect, "lbcombo3"), 0);
    EXPECT_EQ(textsNamed(effect, "lbcombo"), 1);
}

// ---- The best-score celebration ----

TEST_F(UIEffectTest, BestScoreShowsTheCupAndRibbonAndThreeConfettiBursts) {
    effect->runEffectHiScoreGameplay();
    const std::vector<engine::Sprite*> sprites = childrenOfType<engine::Sprite>(effect);
    ASSERT_EQ(sprites.size(), 2u);
    // The two sprites are told apart by depth, 200 for the cup and 201 for the ribbon, not by
    // their order among the children.
    const engine::RefPtr<engine::Sprite> cup(sprites[0]->getLocalZOrder() == 200 ? sprites[0]
                                                                                 : sprites[1]);
    const engine::RefPtr<engine::Sprite> ribbon(cup.get() == sprites[0] ? sprites[1] : sprites[0]);
    EXPECT_EQ(cup->getPosition(), Vec2(0.0f, 350.0f));
    EXPECT_EQ(ribbon->getPosition(), Vec2(0.0f, 240.0f));
    EXPECT_EQ(ribbon->getLocalZOrder(), 201);
    EXPECT_EQ(cup->getScale(), 0.125f);
    EXPECT_EQ(cup->getOpacity(), 0);

    std::vector<const engine::Texture*> pictures;
    for (int i = 1; i <= 5; ++i) {
        // The cache gives the same texture for the same path, so the confetti's textures can be
        // compared by pointer.
        pictures.push_back(engine::TextureCache::shared().addImage("res/Particle/parhiscore" +
                                                                   std::to_string(i) + ".png"));
        ASSERT_NE(pictures.back(), nullptr);
    }
    // Held, so that a finished burst's address never comes back as a new one.
    std::vector<engine::RefPtr<engine::ParticleSystem>> seen;
    auto isNew = [&seen](const engine::ParticleSystem* confetti) {
        return std::none_of(seen.begin(), seen.end(),
                            [confetti](const auto& old) { return old.get() == confetti; });
    };
    restartClock();
    for (int burst = 0; burst < 3; ++burst) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        // Bursts come at 0.5, 1.5 and 2.5 s, with one sound for the whole burst and not one per
        // picture.
        const double at = 0.5 + burst;
        tickUntilJustBefore(at);
        EXPECT_EQ(playCount(kMoveSound), burst);
        tick();
        EXPECT_EQ(playCount(kMoveSound), burst + 1);
        std::vector<const engine::Texture*> textures;
        for (engine::ParticleSystem* confetti : childrenOfType<engine::ParticleSystem>(effect)) {
            // Confetti from an earlier burst may still be on the effect, so systems already seen
            // are skipped.
            if (isNew(confetti)) {
                EXPECT_EQ(confetti->getLocalZOrder(), 202);
                EXPECT_EQ(confetti->getPosition(), Vec2(0.0f, 260.0f));
                EXPECT_EQ(confetti->getScale(), 0.5f);
                textures.push_back(confetti->getTexture());
                seen.emplace_back(confetti);
            }
        }
        // One system for each of the five pictures, added in the order of their numbers.
        EXPECT_EQ(textures, pictures);
    }
    // The cup leaves half a second before the ribbon, so the two are checked in that order.
    expectLeavesParentAt(cup.get(), 4.0);
    expectLeavesParentAt(ribbon.get(), 4.5);
}

// ---- The gift opening ----

class UIEffectGiftTest : public UIEffectTest {
protected:
    void SetUp() override {
        // The board and the effect must exist before the slot is built beside them.
        UIEffectTest::SetUp();
        slot = engine::Node::create();
        slot->setPosition(kTo);
        // The slot hangs on the scene, so its position is a scene position. The effect works in
        // its own space, which is why the checks below subtract the board's origin.
        scene->addChild(slot);
        group = UIGroup::create(pieceOf({eBlockNum2, eBlockNum4}));
        group->setInitScale(0.6f);
        group->setScale(0.6f);
        slot->addChild(group);
        // The pool lets go, so the slot holds the piece's only reference.
        tick();
        // The tick above has been counted, so the clock goes back to zero before a test opens the
        // gift.
        restartClock();
    }

    void open() {
        effect->runCreateBonusBlockEffect(40.0f, kFrom, kTo, group, [this] {
            ++doneCount;
            // Visibility is noted inside the callback, because what matters is the piece's state
            // at that moment. A test that has lost its piece sets the pointer to null, which is
            // recorded as not visible.
            visibleWhenDone = group != nullptr && group->isVisible();
        });
    }

    // The top of the screen, where the box opens, in the effect's space.
    static Vec2 centre() {
        const engine::Size window = CLDWinSize();
        // 350 below the top edge, halfway across, then shifted from screen space into the
        // effect's.
        return Vec2(window.width * 0.5f, window.height - 350.0f) - kBoardOrigin;
    }

    const Vec2 kFrom{520.0f, 180.0f};
    const Vec2 kTo{540.0f, 120.0f};
    engine::Node* slot = nullptr;
    UIGroup* group = nullptr;
    int doneCount = 0;
    bool visibleWhenDone = false;
};

TEST_F(UIEffectGiftTest, DoneAfterThreePointSevenSecondsWithThePieceShownAgain) {
    open();
    // The waiting piece is hidden during the call; what rises out of the box is another view on
    // the effect.
    EXPECT_FALSE(group->isVisible());
    tickUntilJustBefore(1.7);
    EXPECT_EQ(playCount(kGiftSound), 0);
    tick();
    EXPECT_EQ(playCount(kGiftSound), 1);
    tickUntilJustBefore(3.7);
    EXPECT_EQ(doneCount, 0);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(playCount(kLandingSound), 0);
    tick();
    // The callback, the landing sound, the return of the piece and the clearing of the effect fall
    // on the same tick, 222.
    EXPECT_EQ(doneCount, 1);
    EXPECT_TRUE(visibleWhenDone);
    EXPECT_EQ(playCount(kLandingSound), 1);
    // Box, flare, dimmer and the revealed piece have all gone.
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    // Two more seconds would reveal a callback that runs twice.
    tick(120);
    EXPECT_EQ(doneCount, 1);
}

TEST_F(UIEffectGiftTest, DimmerKeepsItsShadeUntilThePieceHasLandedThenFadesAndLeaves) {
    open();
    const std::vector<engine::LayerColor*> dimmers = childrenOfType<engine::LayerColor>(effect);
    ASSERT_EQ(dimmers.size(), 1u);
    // Held because the dimmer's parent is read again after it has left the effect.
    const engine::RefPtr<engine::LayerColor> dimmer(dimmers[0]);
    // A quarter second in, held 3.2 s, a quarter second out: the screen stays dark while the
    // revealed piece rises, waits and flies to the queue.
    const double holdEnds = 0.25 + 3.2;
    tickUntilJustBefore(holdEnds);
    ASSERT_EQ(dimmer->getParent(), effect) << "gone before its hold ended";
    EXPECT_EQ(dimmer->getOpacity(), 155);
    // The hold ends at 3.45 s, tick 207, and the clock stands at 206. Two ticks lead one tick into
    // the fade, where the shade is below 155 but far from gone.
    tick(2);
    EXPECT_LT(dimmer->getOpacity(), 155) << "still at full shade after its hold";
    EXPECT_GT(dimmer->getOpacity(), 0);
    expectLeavesParentAt(dimmer.get(), holdEnds + 0.25);
}

TEST_F(UIEffectGiftTest, APieceLeavingTheSceneIsNotShownAgainButDoneStillRuns) {
    // The first pass keeps a reference to the removed piece, the second does not, so the slot's
    // removal can free it while the effect is still running.
    for (const bool keepIt : {true, false}) {
        SCOPED_TRACE(keepIt ? "removed" : "removed and freed");
        if (group == nullptr) {
            // The first pass set the pointer to null, so the second builds its own piece. The tick
            // then lets the pool release it, which leaves the slot with the one reference.
            group = UIGroup::create(pieceOf({eBlockNum1}));
            slot->addChild(group);
            tick();
        }
        doneCount = 0;
        restartClock();
        open();
        engine::RefPtr<UIGroup> kept;
        if (keepIt) {
            kept = group;
        }
        tick(30);
        // Half a second in, the box is still closed: the gift sound comes at 1.7 s and the landing
        // at 3.7 s.
        slot->removeChild(group);
        // From here on only the effect may still hold it; the test never touches it again.
        group = nullptr;
        tickUntilJustBefore(3.7);
        EXPECT_EQ(doneCount, 0);
        tick();
        EXPECT_EQ(doneCount, 1);
        // With the pointer null, the callback records false without looking at the piece. Whether
        // it was shown again is read from the kept reference below.
        EXPECT_FALSE(visibleWhenDone);
        if (kept) {
            EXPECT_FALSE(kept->isVisible());
        }
    }
}

TEST_F(UIEffectGiftTest, BoxDimmerFlareAndRevealedPieceStartWhereTheyShould) {
    open();
    std::vector<engine::Node*> boxes;
    std::vector<engine::Node*> flares;
    for (engine::Node* child : effect->getChildren()) {
        // Box and flare have the same depth and the same number of children, so height separates
        // them: the flare sits above the opening point, while the box starts down at kFrom.
        if (child->getLocalZOrder() == 1 && child->getChildrenCount() == 2) {
            (child->getPosition().y > centre().y ? flares : boxes).push_back(child);
        }
    }
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(flares.size(), 1u);
    const engine::RefPtr<engine::Node> box(boxes[0]);
    // The second child's height is the unit for the box's offsets, half of it at the start and one
    // and a half at rest.
    const float lidHeight = box->getChildren()[1]->getContentSize().height;
    EXPECT_GT(lidHeight, 0.0f);
    EXPECT_EQ(box->getPosition(), kFrom - kBoardOrigin + Vec2(0.0f, -0.5f * lidHeight));
    EXPECT_EQ(box->getScale(), 0.5f);
    EXPECT_TRUE(box->isCascadeOpacityEnabled());
    const engine::Node* flare = flares[0];
    EXPECT_EQ(flare->getPosition(), centre() + Vec2(0.0f, 100.0f));
    EXPECT_EQ(flare->getOpacity(), 0);
    EXPECT_EQ(flare->getChildren()[1]->getRotation(), 34.0f);

    const std::vector<engine::LayerColor*> dimmers = childrenOfType<engine::LayerColor>(effect);
    ASSERT_EQ(dimmers.size(), 1u);
    EXPECT_EQ(dimmers[0]->getLocalZOrder(), -1);
    // Minus the board's origin is the screen's lower left corner in the effect's space, so the
    // dimmer covers the screen and not an area shifted with the board.
    EXPECT_EQ(dimmers[0]->getPosition(), Vec2() - kBoardOrigin);
    EXPECT_EQ(dimmers[0]->getOpacity(), 0);

    const std::vector<UIGroup*> pieces = childrenOfType<UIGroup>(effect);
    ASSERT_EQ(pieces.size(), 1u);
    const engine::RefPtr<UIGroup> piece(pieces[0]);
    EXPECT_EQ(piece->getLocalZOrder(), 3);
    EXPECT_EQ(piece->getPosition(), centre());
    EXPECT_EQ(piece->getScale(), 0.5f);
    EXPECT_EQ(piece->getOpacity(), 0);
    // The revealed piece carries as many blocks as the waiting one, which was built with two.
    EXPECT_EQ(piece->getGroupData().getBlockCount(), 2);

    tickUntilJustBefore(0.25);
    tick();
    EXPECT_EQ(dimmers[0]->getOpacity(), 155);
    // The box comes to rest under the top of the screen, where it opens.
    tickUntilJustBefore(1.3);
    tick();
    EXPECT_EQ(box->getPosition(), centre() - Vec2(0.0f, 1.5f * lidHeight));
    tickUntilJustBefore(2.2);
    tick();
    EXPECT_FLOAT_EQ(piece->getScale(), 1.2f);
    // At 2.2 s the piece has risen 100 above the opening point, which is where the flare is, and
    // is at its largest before it shrinks towards the queue.
    EXPECT_EQ(piece->getPosition(), centre() + Vec2(0.0f, 100.0f));
    expectLeavesParentAt(box.get(), 2.3);
    expectLeavesParentAt(piece.get(), 3.7);
    // It ends on the slot's position in the effect's space, where the waiting piece is shown again
    // on the same tick.
    EXPECT_EQ(piece->getPosition(), kTo - kBoardOrigin);
}

} // namespace
