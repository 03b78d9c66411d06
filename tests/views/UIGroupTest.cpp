// The piece view: block placement for every shape and rotation, the inverse lookups and the
// matrix the board searches, hit sizes, the locked badge, dragging and the debug dump.
#include "views/UIGroup.h"

#include "common/GameManager.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudioBackend.h"
#include "support/LogCapture.h"
#include "views/UIBlock.h"
#include "views/ViewTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";

Block normal(int num) {
    return Block(eBlockTypeNormal, static_cast<EBlockNum>(num));
}

Group pieceOf(std::initializer_list<std::pair<int, Block>> slots, int rotation = 0) {
    Group source;
    for (const auto& [slot, block] : slots) {
        source.setBlockAt(block, slot);
    }
    source.rotation = rotation;
    Group piece;
    piece.init(source);
    return piece;
}

const Group kSingle = pieceOf({{0, normal(1)}});
const Group kDomino = pieceOf({{0, normal(1)}, {1, normal(2)}});
const Group kDiagonal = pieceOf({{0, normal(1)}, {2, normal(3)}});
const Group kTriple = pieceOf({{0, normal(1)}, {1, normal(2)}, {2, normal(3)}});
const Group kSquare = pieceOf({{0, normal(1)}, {1, normal(2)}, {2, normal(3)}, {3, normal(4)}});

class UIGroupTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        loadBlockSheet();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/gameplay.plist");
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        GameManager::destroyInstance();
    }
    void TearDown() override {
        GameManager::destroyInstance();
        engine::AudioEngine::setBackend(nullptr);
        ViewTest::TearDown();
    }

    UIGroup* show(const Group& group) {
        UIGroup* piece = UIGroup::create(group);
        EXPECT_NE(piece, nullptr);
        scene->addChild(piece);
        return piece;
    }

    engine::RecordingAudioBackend* audio = nullptr;
};

// Slot positions in units of half a pitch, so the table reads as a picture: -1 left/bottom,
// +1 right/top, 0 centred.
struct PlacementCase {
    const char* shape;
    Group piece;
    int turns;
    std::vector<std::pair<int, int>> halfPitches; // per filled slot, in slot order
};

TEST_F(UIGroupTest, BlocksSitOnTheMatrixOfEveryShapeAtEveryRotation) {
    const std::vector<PlacementCase> cases = {
        {"single", kSingle, 0, {{0, 0}}},
        {"domino flat", kDomino, 0, {{-1, 0}, {1, 0}}},
        {"domino after one turn: slot 0 on top", kDomino, 1, {{0, 1}, {0, -1}}},
        {"domino after two turns: slot 0 on the right", kDomino, 2, {{1, 0}, {-1, 0}}},
        {"diagonal", kDiagonal, 0, {{-1, -1}, {1, 1}}},
        {"triple: top-left empty", kTriple, 0, {{-1, -1}, {1, -1}, {1, 1}}},
        {"triple at rotation 3: top-right empty", kTriple, 1, {{-1, 1}, {-1, -1}, {1, -1}}},
        {"triple at rotation 2: bottom-right empty", kTriple, 2, {{1, 1}, {-1, 1}, {-1, -1}}},
        {"triple at rotation 1: bottom-left empty", kTriple, 3, {{1, -1}, {1, 1}, {-1, 1}}},
        {"square", kSquare, 0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
    };
    for (const viewtest::Screen& screen : {viewtest::kStandardScreen, viewtest::kTallPhone}) {
        viewtest::useScreen(screen.pixelWidth, screen.pixelHeight);
        const float half = 97.5f * screen.scaleRatio / 2.0f;
        for (const PlacementCase& c : cases) {
            UIGroup* piece = show(c.piece);
            for (int turn = 0; turn < c.turns; ++turn) {
                piece->rotate();
            }
            std::size_t filled = 0;
            for (int slot = 0; slot < 4; ++slot) {
                UIBlock* view = piece->getBlock(slot);
                if (view == nullptr) {
                    continue;
                }
                ASSERT_LT(filled, c.halfPitches.size()) << c.shape;
                const auto [hx, hy] = c.halfPitches[filled++];
                EXPECT_EQ(view->getPosition().x, std::trunc(static_cast<float>(hx) * half))
                    << c.shape << " on " << screen.name << ", slot " << slot;
                EXPECT_EQ(view->getPosition().y, std::trunc(static_cast<float>(hy) * half))
                    << c.shape << " on " << screen.name << ", slot " << slot;
            }
            EXPECT_EQ(filled, c.halfPitches.size()) << c.shape;
            piece->removeFromParent();
        }
    }
}

TEST_F(UIGroupTest, BlockListKeepsOneEntryPerSlotWithGapsForEmptySlots) {
    UIGroup* diagonal = show(kDiagonal);
    EXPECT_NE(diagonal->getBlock(0), nullptr);
    EXPECT_EQ(diagonal->getBlock(1), nullptr);
    EXPECT_NE(diagonal->getBlock(2), nullptr);
    EXPECT_EQ(diagonal->getBlock(3), nullptr);
    EXPECT_EQ(diagonal->getBlock(4), nullptr);
    EXPECT_EQ(diagonal->getBlock(-1), nullptr);
    EXPECT_FALSE(diagonal->isEmpty());
    EXPECT_TRUE(diagonal->isCascadeOpacityEnabled());

    diagonal->clear();
    EXPECT_TRUE(diagonal->isEmpty());
    EXPECT_EQ(diagonal->getBlockCount(), 0);
    EXPECT_EQ(diagonal->getContentSize(), engine::Size(0, 0));
}

TEST_F(UIGroupTest, InverseLookupAndTheMatrixOfEachRotationIndex) {
    UIGroup* triple = show(kTriple);
    // Matrix indices: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    EXPECT_EQ(triple->searchGroupMatrixWithAngle(0), (std::vector<int>{0, 0, -1, 0}));
    EXPECT_EQ(triple->searchGroupMatrixWithAngle(-1), (std::vector<int>{0, 0, 0, -1}));
    // -1, -2, -3 are the orientations 3, 2, 1: top-right, bottom-right, bottom-left empty.
    EXPECT_EQ(triple->searchGroupMatrixWithAngle(-2), (std::vector<int>{0, -1, 0, 0}));
    EXPECT_EQ(triple->searchGroupMatrixWithAngle(-3), (std::vector<int>{-1, 0, 0, 0}));
    for (int m = 0; m < 4; ++m) {
        const int slot = triple->getOriginalId(m);
        if (slot >= 0 && triple->getBlock(slot) != nullptr) {
            EXPECT_EQ(triple->getRotateId(slot), m);
            EXPECT_EQ(triple->getBlockById(m), triple->getBlock(slot));
        }
    }

    UIGroup* domino = show(kDomino);
    EXPECT_EQ(domino->searchGroupMatrixWithAngle(-1), (std::vector<int>{0, 0}));
    EXPECT_EQ(domino->getBlockByIdAndRotation(0, -1), domino->getBlock(0));
    EXPECT_EQ(domino->getBlockByIdAndRotation(0, -2), domino->getBlock(1));
    EXPECT_EQ(domino->getBlockById(5), nullptr);
}

TEST_F(UIGroupTest, WorldPositionOfAMatrixIndexFollowsThePieceNode) {
    UIGroup* square = show(kSquare);
    square->setPosition(300, 400);
    square->setScale(0.5f);
    const float half = std::trunc(97.5f / 2.0f);
    EXPECT_EQ(square->getOriginalPositionById(0), engine::Vec2(-half, -half));
    EXPECT_EQ(square->getWorldOriginalPositionById(0),
              engine::Vec2(300.0f - half * 0.5f, 400.0f - half * 0.5f));
}

TEST_F(UIGroupTest, HitSizesByBlockCountAndRotation) {
    struct Case {
        const char* shape;
        Group piece;
        int turns;
        engine::Size size;
    };
    const Case cases[] = {
        {"single", kSingle, 0, {97.5f, 117}},
        {"flat domino", kDomino, 0, {195, 117}},
        {"upright domino", kDomino, 1, {97.5f, 234}},
        {"diagonal", kDiagonal, 1, {97.5f, 234}},
        {"triple", kTriple, 1, {195, 234}},
        {"square", kSquare, 0, {195, 234}},
        {"empty", Group(), 0, {0, 0}},
    };
    for (const Case& c : cases) {
        UIGroup* piece = show(c.piece);
        for (int turn = 0; turn < c.turns; ++turn) {
            piece->rotate();
        }
        EXPECT_EQ(piece->getContentSize(), c.size) << c.shape;
    }
}

TEST_F(UIGroupTest, SpecialPiecesAreSingleSixesAndAnyMLineOrGoldenBlock) {
    struct Case {
        const char* shape;
        Group piece;
        bool special;
    };
    const Case cases[] = {
        {"single 6", pieceOf({{0, normal(6)}}), true},
        {"two 6s", pieceOf({{0, normal(6)}, {1, normal(6)}}), false},
        {"single 5", pieceOf({{0, normal(5)}}), false},
        {"line in a domino", pieceOf({{0, normal(2)}, {1, Block(eBlockTypeLine, eBlockNumLine)}}),
         true},
        {"golden square", Group::getGoldenGroup(kSquare), true},
        {"single M", pieceOf({{0, normal(7)}}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(c.piece)->isSpecialGroup(), c.special) << c.shape;
    }
}

TEST_F(UIGroupTest, BadgeShowsOnlyOnALockedPieceAndTouchingUnlocks) {
    UIGroup* piece = show(kDomino);
    piece->setIsAds(true);
    EXPECT_FALSE(piece->IsAds()) << "a touchable piece is not locked";
    piece->setIsTouchable(false);
    EXPECT_TRUE(piece->IsAds());
    EXPECT_EQ(piece->getBlock(0)->getOpacity(), 155);
    piece->setIsTouchable(true);
    EXPECT_FALSE(piece->IsAds());
    EXPECT_FALSE(piece->getGroupData().isAds) << "touchable again clears the flag";
    EXPECT_EQ(piece->getBlock(1)->getOpacity(), 255);
    piece->setIsTouchable(false);
    EXPECT_FALSE(piece->IsAds()) << "the flag stays cleared";
}

TEST_F(UIGroupTest, RotatePlaysItsSoundAndLogsTheMatrix) {
    UIGroup* piece = show(kDomino);
    testsupport::LogCapture log;
    piece->rotate();
    EXPECT_EQ(audio->playedPaths(), std::vector<std::string>{kMoveSound});
    EXPECT_EQ(piece->getGroupData().rotation, 3);
    // Rotation 3: upright with slot 0 on top, so matrix index 0 (bottom) holds slot 1.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"log group 3", "0 2", "1 1"}));

    UIGroup* diagonal = show(kDiagonal);
    log.clear();
    diagonal->logGroup();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"log group 0", "0 1", "1 -", "2 -", "3 3"}));
}

TEST_F(UIGroupTest, DroppingBackReturnsToTheRestPlaceAndScale) {
    UIGroup* piece = show(kTriple);
    piece->setInitPosition({120, 80});
    piece->setInitScale(0.5f);
    piece->setPosition(400, 700);
    piece->startDraging();
    for (int i = 0; i < 30; ++i) {
        tick();
    }
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    piece->getBlock(0)->setColor({255, 0, 0});
    audio->clearCalls();
    piece->stopDraging();
    EXPECT_EQ(piece->getBlock(0)->getColor(), engine::Color3B::white());
    for (int i = 0; i < 30; ++i) {
        tick();
    }
    EXPECT_EQ(piece->getPosition(), engine::Vec2(120, 80));
    EXPECT_FLOAT_EQ(piece->getScale(), 0.5f);
    EXPECT_EQ(audio->playedPaths(), std::vector<std::string>{kMoveSound});
}

TEST_F(UIGroupTest, GiftBadgeIsSizedForTheRestScale) {
    UIGroup* piece = show(kSquare);
    piece->setInitScale(0.5f);
    piece->setAdsSprSize(50.0f);
    piece->updateBonusAdsSprite();
    piece->setIsAds(true);
    piece->setIsTouchable(false);
    engine::Node* badge = nullptr;
    for (engine::Node* child : piece->getChildren()) {
        if (child->getLocalZOrder() == 150) {
            badge = child;
        }
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getPosition(), engine::Vec2(2, -8));
    EXPECT_NEAR(badge->getContentSize().width * badge->getScale() * 0.5f, 50.0f, 1e-3f);
}

TEST_F(UIGroupTest, RemovingABlockShiftsTheLaterEntries) {
    UIGroup* piece = show(kTriple);
    UIBlock* third = piece->getBlock(2);
    piece->removeBlockAtIndex(1);
    EXPECT_EQ(piece->getBlock(1), third);
    EXPECT_EQ(piece->getBlock(2), nullptr);
    testsupport::LogCapture log;
    piece->removeBlockAtIndex(7);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
