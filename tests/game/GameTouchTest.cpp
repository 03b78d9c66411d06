// Touches on the game screen: a drag from a hold onto the board and the turn it starts, taps that
// rotate, the drag threshold, drops that send the piece home, touches refused while a turn runs,
// and the rotate icons' idle timer.
#include "engine/nodes/Sprite.h"
#include "game/GameLayer.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::gameOf;
using gametest::GameScreenTest;

const std::vector<std::string> kEmpty(6, "......");

class GameTouchTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        saveGame(gameOf(kEmpty, {"1", "2", "13"}));
        startGame();
    }
};

TEST_F(GameTouchTest, ADragFromAHoldLandsThePieceAndTouchWaitsForTheTurn) {
    ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
    EXPECT_EQ(boardRows()[5], "1.....");
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"", "2...", "13.."}));
    EXPECT_FALSE(layer->getTouchEnabled());
    EXPECT_TRUE(layer->isTurnRunning());
    // Nothing can be picked up until the landing's cascade is over.
    touchDown(holdPoint(1));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(1));

    settle();
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_FALSE(layer->isTurnRunning());
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 1);
    EXPECT_EQ(layer->getDataManager().getCollectedGroup(), 1);
    const SavedGame saved = readSave();
    EXPECT_EQ(saved.currScore, 1);
    EXPECT_EQ(saved.collectedGroup, 1);
    EXPECT_EQ(saved.board(0, 0).num, eBlockNum1);
    EXPECT_TRUE(saved.waitingQueueArea[0].isEmpty());
    EXPECT_EQ(log.count("onMergeCompletd"), 1);
}

// How far the finger travels before letting go decides between a tap and a drag.
struct Travel {
    float distance;
    bool drags;
};

class GameTouchTravelTest : public GameTouchTest, public ::testing::WithParamInterface<Travel> {};

TEST_P(GameTouchTravelTest, TwentyPointsOrLessIsATapThatRotates) {
    const Travel travel = GetParam();
    UIGroup* domino = layer->getWaitingArea()->getGroupAt(2);
    const engine::Vec2 start = holdPoint(2);
    touchDown(start);
    touchMove(start + engine::Vec2(travel.distance, 0.0f));
    EXPECT_EQ(layer->getIsDragging(), travel.drags);
    EXPECT_EQ(domino->getParent() == layer->getDragLayer(), travel.drags);
    touchUp(start + engine::Vec2(travel.distance, 0.0f));
    // A tap turns the piece a quarter (rotation runs 0, 3, 2, 1); a drag let go over the queue
    // goes home unturned.
    EXPECT_EQ(domino->getGroupData().rotation, travel.drags ? 0 : 3);
    EXPECT_EQ(domino->getParent(), layer->getWaitingArea());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Distances, GameTouchTravelTest,
                         ::testing::Values(Travel{0.0f, false}, Travel{20.0f, false},
                                           Travel{21.0f, true}));

TEST_F(GameTouchTest, ADropThatCannotLandSendsThePieceHomeAndTouchComesBackAtOnce) {
    UIGroup* domino = layer->getWaitingArea()->getGroupAt(2);
    // Its right block would be off the board.
    ASSERT_TRUE(dragTo(holdPoint(2), 5, 3));
    EXPECT_EQ(boardRows(), kEmpty);
    EXPECT_EQ(domino->getParent(), layer->getWaitingArea());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_FALSE(layer->isTurnRunning());
    advance(0.6);
    EXPECT_EQ(domino->getPosition(), domino->getInitPosition());
    EXPECT_FLOAT_EQ(domino->getScale(), UIWaitingCardArea::kRestScale);
    // The next touch is taken at once.
    EXPECT_TRUE(dragTo(holdPoint(2), 4, 3));
    EXPECT_EQ(boardRows()[2], "....13");
}

TEST_F(GameTouchTest, TheRotateIconsTurnAfterEveryIdlePeriodOverPiecesThatCanBePickedUp) {
    layer->getWaitingArea()->getGroupAt(1)->setIsTouchable(false);
    const std::vector<engine::Sprite*> icons = layer->getRotateIcons();
    ASSERT_EQ(icons.size(), 3u);
    advance(GameLayer::kRotateIdlePeriod - 0.5);
    EXPECT_FALSE(icons[0]->isVisible());
    // A touch starts the idle period again.
    tap(cellPoint(3, 3));
    advance(GameLayer::kRotateIdlePeriod - 0.1);
    EXPECT_FALSE(icons[0]->isVisible());
    advance(0.2);
    EXPECT_TRUE(icons[0]->isVisible());
    EXPECT_FALSE(icons[1]->isVisible());
    EXPECT_TRUE(icons[2]->isVisible());
    advance(1.0);
    EXPECT_GT(icons[0]->getRotation(), 0.0f);
}

} // namespace
