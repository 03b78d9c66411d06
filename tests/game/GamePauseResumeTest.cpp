// Pausing and resuming: the pause button and the back key, the board under an open popup, and a
// program that quits and starts again on the same data folder, exactly where it was.
#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/ui/TextBMFont.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/HudLayer.h"
#include "popups/PopupManager.h"
#include "support/BoardText.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::gameOf;
using gametest::GameScreenTest;

// The tests resume an empty board with a piece in each hold, so a refused touch can't be put down
// to an empty hold or a piece that fits nowhere.
class GamePauseTest : public GameScreenTest {
protected:
    void SetUp() override {
        // The base fixture comes first, and the save must be written before the start that resumes
        // it.
        GameScreenTest::SetUp();
        saveGame(gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}));
        startGame();
    }
};

TEST_F(GamePauseTest, TheBackKeyOpensThePauseMenuAndClosesItAgain) {
    pressBack();
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    // The board below takes no touch while the menu is open.
    touchDown(holdPoint(0));
    // Hold 0 has the piece "1", so null means the touch itself was refused.
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(0));
    advance(0.6);
    // Pressed again it closes the menu like Resume, and opens nothing new.
    pressBack();
    // Two presses so far have posted this message just once.
    EXPECT_EQ(countOf("msg btn_esc_msg"), 1);
    // No time has passed since the closing press, so this one follows right on its heels; it posts
    // its message, yet the popup count must still end at zero.
    pressBack();
    EXPECT_EQ(countOf("msg btn_esc_msg"), 2);
    advance(0.6);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_EQ(topPopup(), nullptr);
    // A drag that lands proves the board takes touches again, beyond the popup being gone.
    EXPECT_TRUE(dragTo(holdPoint(0), 0, 0));
}

TEST_F(GamePauseTest, ThePauseButtonOpensOneMenu) {
    tapInLayout("BtnPause");
    EXPECT_EQ(countOf("sound res/Sounds/ui_click.mp3"), 1);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
    // The menu covers the button; a second request is refused all the same.
    EXPECT_FALSE(layer->showPopup(ePopupPause));
    EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
    // Resume posts nothing; the game simply goes on.
    advance(0.6);
    tapInTopPopup("BtnResume");
    advance(0.6);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    // Closing the menu has to give touch back, or the game would stay frozen behind it.
    EXPECT_TRUE(layer->getTouchEnabled());
}

TEST_F(GamePauseTest, NoPopupOpensWhileAPieceIsUnderTheFinger) {
    touchDown(holdPoint(0));
    // Without a piece really held, the refused back key below would prove nothing.
    ASSERT_NE(layer->getTouchedGroup(), nullptr);
    pressBack();
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    // Letting go without moving counts as a tap, which ends the touch at once, so the next back
    // press needs no wait.
    touchUp(holdPoint(0));
    pressBack();
    EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
}

using GameResumeTest = GameScreenTest;

// Everything the save file holds comes back as it was; a piece's rotation is not part of it.
TEST_F(GameResumeTest, QuitAndStartAgainResumesTheGameExactly) {
    // Rows are listed from the top, so row 1 is "22....". Dropping "23" at column 2, row 1 puts
    // the 2 beside two 2s and the 3 at column 3 under two 3s, which makes the turn change board,
    // score and counters before the quit.
    SavedGame game = gameOf({"......", "......", "...3..", "...3..", "22....", "..1..."},
                            {"23", "5", "44"}, "L", true);
    game.currScore = 40;
    // The turn ends at 58, still below 90, so score and best stay different and a mix-up between
    // them would show.
    game.hiScore = 90;
    game.creatableNum = 3;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 1));
    // The turn has to finish first: touches are refused while it runs, and the values read below
    // would still be changing.
    settle();
    // Turns the "44" piece away from rotation 0; otherwise the rotation check after the relaunch
    // would pass without testing anything.
    tap(holdPoint(2));
    const std::vector<std::string> rows = boardRows();
    const BlockDataManager& before = layer->getDataManager();
    // Plain copies are kept because the relaunch replaces the running game; the checks afterwards
    // fetch the data manager from the layer again.
    const int score = before.getCurrScore();
    const int best = before.getHiScore();
    const int bonusCount = before.getBonusBlockCount();
    const int collected = before.getCollectedGroup();
    const int creatable = before.getCreatableNum();
    const std::string bytes = saveBytes();
    ASSERT_EQ(score, 40 + 9 + 9);
    ASSERT_EQ(bonusCount, 1);

    relaunch();
    EXPECT_EQ(boardRows(), rows);
    // Hold 0 stays empty after its piece landed: a resume must not deal a replacement.
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"", "5...", "44.."}));
    EXPECT_EQ(layer->getWaitingArea()->getGroupAt(2)->getGroupData().rotation, 0);
    const UIGroup* gift = layer->getBonusArea()->getGroup();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->IsAds());
    EXPECT_EQ(testsupport::slotsOf(gift->getGroupData()), "L...");
    const BlockDataManager& after = layer->getDataManager();
    EXPECT_EQ(after.getCurrScore(), score);
    EXPECT_EQ(after.getHiScore(), best);
    EXPECT_EQ(after.getBonusBlockCount(), bonusCount);
    EXPECT_EQ(after.getCollectedGroup(), collected);
    EXPECT_EQ(after.getCreatableNum(), creatable);
    // The HUD texts are checked apart from the data, since correct data could still be drawn
    // wrongly.
    EXPECT_EQ(layer->getHud()->getTxtTempScore()->getString(), std::to_string(score));
    EXPECT_EQ(layer->getHud()->getTxtHiScore()->getString(), std::to_string(best));
    // Starting writes nothing.
    EXPECT_EQ(saveBytes(), bytes);
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_TRUE(dragTo(holdPoint(1), 5, 5));
}

TEST_F(GameResumeTest, AFirstNormalStartDealsANewGame) {
    // No game was saved beforehand, so this start has nothing to resume: three pieces, a score of
    // 0 and all 6 x 6 = 36 cells free.
    startGame();
    EXPECT_EQ(layer->getLocalZOrder(), GameScene::kGameLayerZOrder);
    EXPECT_EQ(layer->getRootNode()->getLocalZOrder(), GameLayer::kRootZOrder);
    EXPECT_EQ(layer->getEffect()->getLocalZOrder(), GameLayer::kEffectZOrder);
    EXPECT_EQ(layer->getDragLayer()->getLocalZOrder(), GameLayer::kDragZOrder);
    EXPECT_EQ(layer->getHud()->getLocalZOrder(), GameLayer::kHudZOrder);
    // Effects play relative to the board's centre.
    EXPECT_EQ(layer->getEffect()->getPosition(),
              layer->getBoard()->convertToWorldSpace(engine::Vec2()));
    EXPECT_EQ(layer->getDataManager().getRandomType(), eRandomLomir);
    EXPECT_EQ(layer->getWaitingArea()->getGroups().size(), 3u);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36);
    ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
    EXPECT_TRUE(layer->getBonusArea()->getGroup()->IsAds());
    EXPECT_EQ(layer->getHud()->getTxtTempScore()->getString(), "0");
}

TEST_F(GameResumeTest, TheSceneFactoryAddsTheGameLayerToo) {
    GameScene* made = GameScene::createScene();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getGameLayer(), nullptr);
    // A count of one shows that the factory adds the game layer once and nothing beside it.
    EXPECT_EQ(made->getChildrenCount(), 1u);
    EXPECT_EQ(made->getGameLayer()->getLocalZOrder(), GameScene::kGameLayerZOrder);
}

} // namespace
