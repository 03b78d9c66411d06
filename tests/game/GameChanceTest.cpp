// The chance and the ads tutorial: a locked queue piece offered back as its golden version, the
// gift opened at once for a watched video, a declined chance, the ads tutorial's piece with its
// hand, and that piece losing its video.
#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "popups/PopupChance.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::gameOf;
using gametest::GameScreenTest;

const std::vector<std::string> kEmpty(6, "......");

class GameChanceTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setVideoReady(true);
    }

    // What the move search does to a piece that fits nowhere when the coin falls for a video.
    static void lock(UIGroup* piece) {
        piece->setIsTouchable(false);
        piece->setIsAds(true);
    }

    // Watches the offered video to its reward, or declines the offer, and waits for the popup
    // to report.
    void answerChance(bool watch) {
        advance(0.6);
        if (watch) {
            tapInTopPopup("BtnWatchAds");
            finishVideo(true);
        } else {
            tapInTopPopup("BtnNo");
        }
        const std::string message =
            std::string("msg ") + (watch ? BusMessages::kChanceWatch : BusMessages::kChanceNo);
        const double end = now() + 5.0;
        while (countOf(message) == 0 && now() < end) {
            step();
        }
        ASSERT_EQ(countOf(message), 1);
    }
};

TEST_F(GameChanceTest, AWatchedChanceTurnsALockedQueuePieceGolden) {
    saveGame(gameOf(kEmpty, {"12", "3", "4"}));
    startGame();
    UIGroup* locked = layer->getWaitingArea()->getGroupAt(0);
    lock(locked);
    touchDown(holdPoint(0));
    touchUp(holdPoint(0));
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupChance);
    EXPECT_EQ(PopupChance::m_blockType, eBlockTypeGolden);
    EXPECT_EQ(layer->getTouchedGroup(), locked);
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(countOf("sound res/Sounds/block_landing.mp3"), 1);

    answerChance(true);
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"GG..", "3...", "4..."}));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    EXPECT_EQ(layer->getDataManager().getChanceCount(), 1);
    EXPECT_EQ(countOf("sound res/Sounds/item_appear.mp3"), 1);
    EXPECT_EQ(readSave().waitingQueueArea[0][0].num, eBlockNumGolden);
    // The golden piece lands over occupied cells once the popup has gone.
    advance(0.6);
    ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
    settle();
    EXPECT_TRUE(dragTo(holdPoint(0), 1, 2));
    EXPECT_EQ(boardRows()[3], ".GG...");
}

TEST_F(GameChanceTest, ADeclinedChanceLeavesThePieceLocked) {
    saveGame(gameOf(kEmpty, {"12", "3", "4"}));
    startGame();
    lock(layer->getWaitingArea()->getGroupAt(0));
    tap(holdPoint(0));
    answerChance(false);
    EXPECT_EQ(queueSlots()[0], "12..");
    EXPECT_TRUE(layer->getWaitingArea()->getGroupAt(0)->IsAds());
    EXPECT_EQ(layer->getDataManager().getChanceCount(), 0);
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
}

TEST_F(GameChanceTest, AWatchedChanceForTheGiftOpensItAtOnce) {
    SavedGame game = gameOf(kEmpty, {"12", "3", "4"}, "6", true);
    game.bonusCount = 3;
    saveGame(game);
    startGame();
    tap(bonusPoint());
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupChance);
    EXPECT_EQ(PopupChance::m_blockType, eBlockTypeNormal);
    EXPECT_TRUE(layer->getBonusArea()->getIsShowingPopup());

    answerChance(true);
    EXPECT_TRUE(layer->getIsAchievingGift());
    EXPECT_FALSE(layer->getBonusArea()->getIsShowingPopup());
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
    EXPECT_EQ(layer->getDataManager().getChanceCount(), 1);
    // Nothing is picked up while the gift flies to the queue.
    touchDown(holdPoint(0));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(0));
    const double opened = now();
    while (countOf("msg gift_rewarded_msg") == 0 && now() < opened + 10.0) {
        step();
    }
    EXPECT_NEAR(now() - opened, 3.7, 0.1);
    EXPECT_FALSE(layer->getIsAchievingGift());
    // The revealed 6 replaced the last ordinary piece; a new gift waits in the slot.
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"12..", "3...", "6..."}));
    ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
    EXPECT_TRUE(layer->getBonusArea()->getGroup()->IsAds());
    EXPECT_EQ(readSave().bonusCount, 0);
    EXPECT_TRUE(dragTo(holdPoint(2), 0, 0));
}

class GameAdsTutorialTest : public GameChanceTest {
protected:
    // The third refill while the ads tutorial is pending marks the ads tutorial's piece; the
    // turn's end points the hand at it.
    void SetUp() override {
        GameChanceTest::SetUp();
        setProgress(true, false);
        GameManager::getInstance()->refillCount = 2;
        saveGame(gameOf(kEmpty, {"", "1", ""}));
        startGame();
        ASSERT_TRUE(dragTo(holdPoint(1), 0, 0));
        settle();
        ASSERT_TRUE(layer->getWaitingArea()->getHasTutAds());
        tutorialPiece = layer->getWaitingArea()->getGroupAt(0);
        ASSERT_TRUE(tutorialPiece->getIsAdsTut());
        ASSERT_TRUE(tutorialPiece->IsAds());
    }

    UIGroup* tutorialPiece = nullptr;
};

TEST_F(GameAdsTutorialTest, OnlyTheTutorialPieceReactsAndWatchingEndsTheTutorial) {
    ASSERT_NE(layer->getHandTutorial(), nullptr);
    EXPECT_TRUE(layer->getHandTutorial()->isVisible());
    EXPECT_EQ(layer->getHandTutorial()->getPosition(),
              layer->getDragLayer()->convertToNodeSpace(
                  tutorialPiece->convertToWorldSpace(engine::Vec2())));
    EXPECT_EQ(layer->getTutorialBubble().getShownText(), "Tap the video piece first!");
    // The other pieces ignore touches, and the bubble says why.
    touchDown(holdPoint(1));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    EXPECT_TRUE(layer->getTouchEnabled());
    touchUp(holdPoint(1));
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);

    tap(holdPoint(0));
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupChance);
    EXPECT_FALSE(layer->getHandTutorial()->isVisible());
    answerChance(true);
    EXPECT_EQ(queueSlots()[0].substr(0, 1), "G");
    EXPECT_FALSE(layer->getWaitingArea()->getHasTutAds());
    EXPECT_TRUE(GameManager::getInstance()->adsTutorialDone);
    EXPECT_TRUE(
        engine::SettingsStore::shared().getBool(GameManager::kAdsTutorialSettingKey, false));
    EXPECT_EQ(layer->getHandTutorial(), nullptr);
    EXPECT_EQ(layer->getTutorialBubble().getShownText(), "");
    EXPECT_TRUE(dragTo(holdPoint(1), 3, 3));
}

TEST_F(GameAdsTutorialTest, DecliningAlsoEndsTheTutorial) {
    tap(holdPoint(0));
    answerChance(false);
    EXPECT_TRUE(GameManager::getInstance()->adsTutorialDone);
    EXPECT_EQ(layer->getHandTutorial(), nullptr);
    EXPECT_FALSE(layer->getWaitingArea()->getHasTutAds());
    EXPECT_FALSE(tutorialPiece->getIsAdsTut());
    EXPECT_TRUE(dragTo(holdPoint(1), 3, 3));
}

// Without a video the piece's lock goes; the queue then plays normally and the ads tutorial
// waits for another day.
TEST_F(GameAdsTutorialTest, APieceThatLostItsVideoGivesTheQueueBack) {
    setVideoReady(false);
    advance(0.2);
    EXPECT_FALSE(tutorialPiece->IsAds());
    ASSERT_TRUE(dragTo(holdPoint(1), 3, 3));
    EXPECT_FALSE(layer->getWaitingArea()->getHasTutAds());
    EXPECT_FALSE(tutorialPiece->getIsAdsTut());
    EXPECT_EQ(layer->getHandTutorial(), nullptr);
    EXPECT_FALSE(GameManager::getInstance()->adsTutorialDone);
    settle();
    // The formerly marked piece fits and can be picked up again.
    EXPECT_TRUE(tutorialPiece->getIsTouchable());
    EXPECT_TRUE(dragTo(holdPoint(0), 2, 4));
}

} // namespace
