// The first game a player starts: the three scripted steps with their hint cells and hand, the
// tutorial's drop rule, the rotation hint of the second step, the fade into the first normal
// game, and the reset that starts a player over with the tutorial.
#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/services/EventBus.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "popups/PopupManager.h"
#include "state/BlockDataManager.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScreenTest;

class GameTutorialTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setProgress(false, false);
        startGame();
    }

    bool tutorialBannerShown() const {
        return CSBHelper::getChildVisible(layer->getRootNode(), "SprBgTutorial") == 0;
    }

    std::string bubbleText() const { return layer->getTutorialBubble().getShownText(); }

    engine::Widget* pauseButton() const {
        return dynamic_cast<engine::Widget*>(
            CSBHelper::seekNodeByName(layer->getRootNode(), "BtnPause"));
    }

    engine::Vec2 handWorld() const {
        return layer->getDragLayer()->convertToWorldSpace(layer->getHandTutorial()->getPosition());
    }

    engine::Vec2 queueOrigin() const {
        return layer->getWaitingArea()->convertToWorldSpace(engine::Vec2());
    }

    void finishStep() {
        const double end = now() + 10.0;
        while (layer->isTurnRunning() && now() < end) {
            step();
        }
        ASSERT_FALSE(layer->isTurnRunning());
    }
};

TEST_F(GameTutorialTest, ThreeStepsLeadToTheFirstNormalGame) {
    EXPECT_EQ(layer->getDataManager().getRandomType(), eRandomTutorial);
    EXPECT_TRUE(tutorialBannerShown());
    EXPECT_EQ(bubbleText(), "Merge 3 of a kind!");
    ASSERT_NE(pauseButton(), nullptr);
    EXPECT_FALSE(pauseButton()->isEnabled());
    EXPECT_EQ(pauseButton()->getOpacity(), GameLayer::kPauseButtonDimOpacity);
    EXPECT_FALSE(layer->isScheduled(GameLayer::kRotateScheduleKey));
    EXPECT_EQ(layer->getBoard()->getHintBlocks().size(), 1u);
    ASSERT_NE(layer->getHandTutorial(), nullptr);
    EXPECT_TRUE(layer->getHandTutorial()->isVisible());
    // The hand slides from the queue to the hinted cell.
    EXPECT_LT(handWorld().distance(queueOrigin()), 0.5f);
    // It fades in for 0.2 s, then slides for a second.
    advance(1.3);
    EXPECT_LT(handWorld().distance(cellPoint(3, 3)), 0.5f);

    // Step 0: a cell the script does not hint refuses the piece, although it is free.
    ASSERT_TRUE(dragTo(holdPoint(1), 0, 0));
    EXPECT_EQ(layer->getWaitingArea()->getGroups().size(), 1u);
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_TRUE(layer->getHandTutorial()->isVisible());
    advance(0.6);
    ASSERT_TRUE(dragTo(holdPoint(1), 3, 3));
    EXPECT_EQ(layer->getHandTutorial(), nullptr);
    finishStep();
    EXPECT_EQ(layer->getDataManager().getTutStep(), 1);
    EXPECT_EQ(boardRows(), (std::vector<std::string>{"......", "......", ".11.1.", "....1.",
                                                     ".11...", "......"}));
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"", "111.", ""}));
    EXPECT_TRUE(layer->getTouchEnabled());

    // Step 1: the triple comes turned; until it stands right the hand taps on the queue and no
    // cell is hinted, and the bubble asks for the taps.
    EXPECT_EQ(bubbleText(), "Tap the piece to turn it!");
    UIGroup* triple = layer->getWaitingArea()->getGroupAt(1);
    EXPECT_EQ(triple->getGroupData().rotation, 2);
    for (int expected : {2, 1}) {
        EXPECT_EQ(triple->getGroupData().rotation, expected);
        EXPECT_TRUE(layer->getBoard()->getHintBlocks().empty());
        advance(1.3);
        EXPECT_LT(handWorld().distance(queueOrigin()), 0.5f);
        tap(holdPoint(1));
    }
    EXPECT_EQ(triple->getGroupData().rotation, 0);
    EXPECT_EQ(layer->getBoard()->getHintBlocks().size(), 3u);
    ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
    finishStep();
    EXPECT_EQ(layer->getDataManager().getTutStep(), 2);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36 - 26);
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"", "6...", ""}));
    EXPECT_EQ(bubbleText(), "Three 6s make an M block!");

    // Step 2: a 6 between two 6s makes an M, which awards nothing in the tutorial.
    ASSERT_TRUE(dragTo(holdPoint(1), 3, 3));
    finishStep();
    EXPECT_EQ(countOf("sound res/Sounds/mj.mp3"), 1);
    EXPECT_EQ(layer->getDataManager().getBlockMCount(), 0);
    EXPECT_EQ(layer->getDataManager().getCreatableNum(), 2);
    EXPECT_TRUE(GameManager::getInstance()->tutorialDone);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(GameManager::kTutorialSettingKey, false));
    EXPECT_TRUE(readSave().isGameOver);
    EXPECT_FALSE(layer->getTouchEnabled());

    // A second later the screen fades into a new game scene.
    engine::Director& director = engine::Director::shared();
    const double finished = now();
    while (director.getRunningScene() == gameScene && now() < finished + 5.0) {
        step();
    }
    EXPECT_NEAR(now() - finished, GameLayer::kTutorialEndDelay + GameLayer::kTutorialEndFade / 2,
                0.1);
    auto* next = dynamic_cast<GameScene*>(director.getRunningScene());
    ASSERT_NE(next, nullptr);
    gameScene = next;
    layer = next->getGameLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDataManager().getRandomType(), eRandomLomir);
    EXPECT_FALSE(tutorialBannerShown());
    EXPECT_EQ(bubbleText(), "");
    ASSERT_NE(pauseButton(), nullptr);
    EXPECT_TRUE(pauseButton()->isEnabled());
    EXPECT_EQ(pauseButton()->getOpacity(), GameLayer::kPauseButtonActiveOpacity);
    EXPECT_EQ(layer->getWaitingArea()->getGroups().size(), 3u);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36);
    EXPECT_TRUE(layer->isScheduled(GameLayer::kRotateScheduleKey));
    advance(1.0);
    EXPECT_TRUE(dragTo(holdPoint(0), 0, 0));
}

// A player who leaves in the middle of the tutorial has played no game yet: should the settings
// be lost, the next start plays the tutorial again instead of resuming its board.
TEST_F(GameTutorialTest, ACheckpointInTheMiddleOfTheTutorialIsNoGameToResume) {
    advance(1.3);
    ASSERT_TRUE(dragTo(holdPoint(1), 3, 3));
    finishStep();
    ASSERT_EQ(layer->getDataManager().getTutStep(), 1);

    const SavedGame saved = readSave();
    EXPECT_TRUE(saved.isGameOver);
    EXPECT_EQ(saved.hiScore, 0);
    EXPECT_FALSE(BlockDataManager::hasPlayedPastTutorial());
}

// The dimmed pause button takes no tap at all: not even its click sounds.
TEST_F(GameTutorialTest, NeitherThePauseButtonNorTheBackKeyPauses) {
    tapInLayout("BtnPause");
    pressBack();
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_EQ(countOf("msg btn_esc_msg"), 0);
    EXPECT_EQ(countOf("sound res/Sounds/ui_click.mp3"), 0);
}

using GameResetTest = GameScreenTest;

// The reset forgets the best score and the tutorial and puts a new game scene in place of the
// running one at once, which starts with the tutorial.
TEST_F(GameResetTest, StartsOverWithTheTutorialInANewScene) {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    settings.setInt(BlockDataManager::kHiScoreKey, 500);
    saveGame(gametest::gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}));
    startGame();
    engine::EventBus::shared().post(BusMessages::kReset);
    EXPECT_EQ(settings.getInt(BlockDataManager::kHiScoreKey, -1), 0);
    EXPECT_FALSE(settings.getBool(GameManager::kTutorialSettingKey, true));
    EXPECT_FALSE(GameManager::getInstance()->tutorialDone);

    step();
    auto* next = dynamic_cast<GameScene*>(engine::Director::shared().getRunningScene());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, gameScene);
    gameScene = next;
    layer = next->getGameLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDataManager().getRandomType(), eRandomTutorial);
    EXPECT_EQ(layer->getDataManager().getTutStep(), 0);
    EXPECT_EQ(layer->getBoard()->getHintBlocks().size(), 1u);
}

} // namespace
