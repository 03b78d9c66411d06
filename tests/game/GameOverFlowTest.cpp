// The end of the game: the continue offer with a ready video (watched to the reward, or given
// up), the final end without a video or after the continue was used, the best score in the
// settings and the saved game, the restart from the result screen and from the pause menu, and
// the statistics each way of ending a game leaves.
#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "game/HudLayer.h"
#include "platform/AdmobHelper.h"
#include "popups/PopupManager.h"
#include "state/GameStatistics.h"
#include "state/SaveFile.h"
#include "state/StatisticsFile.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIWaitingCardArea.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using gametest::fullBoardWith;
using gametest::gameOf;
using gametest::GameScreenTest;

constexpr const char* kNoMoreMove = "sound res/Sounds/no_more_move.mp3";

class GameOverFlowTest : public GameScreenTest {
protected:
    // The last free cell takes the queue's last piece, a 6 among 5s that merges with nothing:
    // the new queue fits nowhere on the full board.
    // The drop scores one point: the game ends at `score` + 1 over a best of `best`.
    void endTheGame(bool withVideo, bool continueUsed = false, int score = 300, int best = 250) {
        setVideoReady(withVideo);
        SavedGame game = gameOf(fullBoardWith({{2, 2, '.'}}), {"", "6", ""});
        game.currScore = score;
        game.hiScore = best;
        game.alreadySaved = continueUsed;
        saveGame(game);
        startGame();
        ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
        while (layer->isTurnRunning() && now() < 10.0) {
            step();
        }
        ASSERT_TRUE(layer->getIsGameOver());
    }

    // The popup stack holds exactly one popup, of this type.
    void expectOnlyPopup(ePopupType type) {
        EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
        EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), type);
    }

    void waitForMessage(const std::string& message) {
        const double end = now() + 10.0;
        while (countOf("msg " + message) == 0 && now() < end) {
            step();
        }
        ASSERT_EQ(countOf("msg " + message), 1) << message;
    }

    // The best score as the settings file on disk holds it.
    int bestInSettingsFile() const {
        engine::SettingsStore onDisk;
        onDisk.open(dataDir() + engine::SettingsStore::kFileName);
        return onDisk.getInt(BlockDataManager::kHiScoreKey, 0);
    }
};

TEST_F(GameOverFlowTest, AReadyVideoOffersTheContinueWhichClearsAnAreaAndPlaysOn) {
    endTheGame(true);
    expectOnlyPopup(ePopupPlayOn);
    EXPECT_TRUE(readSave().isGameOver);
    EXPECT_EQ(countOf(kNoMoreMove), 0);
    // The board below the offer takes no touch.
    touchDown(holdPoint(0));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(0));

    advance(0.6);
    tapInTopPopup("BtnPlayOn");
    EXPECT_EQ(javaCalls("ShowRewardVideo"), 1);
    finishVideo(true);
    waitForMessage(BusMessages::kPlayOnContinue);
    // Recorded before anything else can happen: a kill now gives no second continue.
    const SavedGame atContinue = readSave();
    EXPECT_TRUE(atContinue.alreadySaved);
    EXPECT_FALSE(atContinue.isGameOver);
    EXPECT_FALSE(layer->getTouchEnabled());

    settle();
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 9);
    EXPECT_GT(layer->getDataManager().getCurrScore(), 300);
    EXPECT_EQ(countOf(kNoMoreMove), 0);
    const SavedGame saved = readSave();
    EXPECT_FALSE(saved.isGameOver);
    EXPECT_TRUE(saved.alreadySaved);
    EXPECT_EQ(saved.board.getFreeBlockCount(), 9);
}

TEST_F(GameOverFlowTest, GivingUpTheContinueEndsTheGameForGood) {
    endTheGame(true);
    advance(0.6);
    tapInTopPopup("BtnNo");
    waitForMessage(BusMessages::kPlayOnGiveUp);
    runUntilPopup(ePopupGameover);
    expectOnlyPopup(ePopupGameover);
    EXPECT_EQ(countOf(kNoMoreMove), 1);
    EXPECT_EQ(javaCalls("submitScore"), 1);
    EXPECT_EQ(engine::SettingsStore::shared().getInt(BlockDataManager::kHiScoreKey, 0), 301);
    const SavedGame saved = readSave();
    EXPECT_TRUE(saved.isGameOver);
    EXPECT_TRUE(saved.alreadySaved);
    EXPECT_EQ(saved.hiScore, 301);
}

// With no video, or with the continue already used, the end goes straight to the gray board
// and the result screen, reported, saved and grayed once.
TEST_F(GameOverFlowTest, WithoutAVideoTheEndIsFinalAndAnnouncedOnce) {
    for (const bool withVideo : {false, true}) {
        SCOPED_TRACE(withVideo ? "continue used" : "no video");
        clearEvents();
        engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 0);
        AdmobHelper::getInstance()->setInternetConnected(true);
        endTheGame(withVideo, withVideo);
        EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
        runUntilPopup(ePopupGameover);
        expectOnlyPopup(ePopupGameover);
        advance(3.0);
        expectOnlyPopup(ePopupGameover);
        EXPECT_EQ(countOf(kNoMoreMove), 1);
        EXPECT_EQ(javaCalls("submitScore"), 1);
        EXPECT_EQ(javaCalls("googleTracking score_per_session"), 1);
        // A new video is asked for only when none is ready.
        EXPECT_EQ(javaCalls("LoadRewardAd"), withVideo ? 0 : 1);
        EXPECT_EQ(javaCalls("googleTracking reward_ads reward_startloading_GameLayer::onGameOver"),
                  withVideo ? 0 : 1);
        EXPECT_EQ(readSave().hiScore, 301);
        EXPECT_TRUE(readSave().isGameOver);
        // No pause over the result screen; the back key only reaches the popups.
        pressBack();
        expectOnlyPopup(ePopupGameover);
        EXPECT_EQ(countOf("msg btn_esc_msg"), 1);
    }
}

// Quitting on the result screen keeps the new best in the saved game as well as in the
// settings, and the next start begins a new game.
TEST_F(GameOverFlowTest, QuittingOnTheResultScreenKeepsTheNewBest) {
    endTheGame(false);
    runUntilPopup(ePopupGameover);
    const std::string bytes = saveBytes();
    ASSERT_EQ(bytes.size(), SaveFile::kSize);
    EXPECT_EQ(bytes[SaveFile::kOffsetGameOver], 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[SaveFile::kOffsetHiScore]), 301 % 256);
    EXPECT_EQ(static_cast<unsigned char>(bytes[SaveFile::kOffsetHiScore + 1]), 301 / 256);

    // The settings' copy is lost: the saved game alone still knows the best.
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 0);
    relaunch();
    EXPECT_EQ(layer->getDataManager().getHiScore(), 301);
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 0);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36);
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_EQ(layer->getHud()->getTxtHiScore()->getString(), "301");
}

// The program is closed while the continue is offered: the new best made by the last drop is
// already in both copies, and the next start, settings read from disk, begins with it.
TEST_F(GameOverFlowTest, ANewBestLeftAtTheContinueOfferIsKeptForTheNextStart) {
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 100);
    endTheGame(true, false, 100, 100);
    expectOnlyPopup(ePopupPlayOn);
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 101);
    EXPECT_EQ(countOf("msg " + std::string(BusMessages::kHiScore)), 1);
    EXPECT_EQ(javaCalls("submitScore"), 0) << "the game has not been given up";

    engine::SettingsStore::shared().close();
    engine::SettingsStore::shared().open(dataDir() + engine::SettingsStore::kFileName);
    relaunch();
    EXPECT_EQ(bestInSettingsFile(), 101);
    EXPECT_EQ(readSave().hiScore, 101);
    EXPECT_EQ(layer->getDataManager().getHiScore(), 101);
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 0);
    EXPECT_EQ(layer->getHud()->getTxtHiScore()->getString(), "101");
}

// Recording the best as it is made leaves the result screen's comparison alone: it still
// counts past the best the game started with and celebrates.
TEST_F(GameOverFlowTest, TheResultScreenStillCelebratesANewBestRecordedDuringTheGame) {
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 100);
    endTheGame(true, false, 100, 100);
    EXPECT_EQ(bestInSettingsFile(), 101);
    advance(0.6);
    tapInTopPopup("BtnNo");
    runUntilPopup(ePopupGameover);
    EXPECT_EQ(GameManager::getInstance()->bestScore, 100);
    EXPECT_EQ(GameManager::getInstance()->currentScore, 101);
    advance(6.0);
    EXPECT_EQ(countOf("sound res/Sounds/new_score_2.mp3"), 1);
    EXPECT_EQ(javaCalls("submitScore"), 1);
    EXPECT_EQ(readSave().hiScore, 101);
}

template <typename View>
int countChildren(const engine::Node* parent) {
    int count = 0;
    for (const engine::Node* child : parent->getChildren()) {
        count += dynamic_cast<const View*>(child) != nullptr ? 1 : 0;
    }
    return count;
}

struct RestartCase {
    const char* name;
    bool fromPause;
};

class GameRestartTest : public GameOverFlowTest,
                        public ::testing::WithParamInterface<RestartCase> {};

TEST_P(GameRestartTest, ReplayClearsTheScreenAndStartsANewGameTwoSecondsLater) {
    if (GetParam().fromPause) {
        saveGame(gameOf(fullBoardWith({{2, 2, '.'}, {3, 3, '.'}}), {"1", "", ""}));
        startGame();
        tapInLayout("BtnPause");
    } else {
        endTheGame(false);
        runUntilPopup(ePopupGameover);
    }
    ASSERT_NE(topPopup(), nullptr);
    advance(0.6);
    log.clear();
    tapInTopPopup("BtnReplay");
    waitForMessage(GetParam().fromPause ? BusMessages::kPauseReplay : BusMessages::kGameOverReplay);
    const double replayed = now();
    EXPECT_TRUE(layer->isRestartPending());
    EXPECT_FALSE(layer->getTouchEnabled());
    // The abandoned game is not one to resume.
    EXPECT_TRUE(readSave().isGameOver);
    EXPECT_EQ(readSave().board.getFreeBlockCount(), 36);

    advance(GameLayer::kRestartDelay - 0.1);
    EXPECT_FALSE(layer->getTouchEnabled());
    // The clear's completion came and went without ending a turn.
    EXPECT_EQ(log.count("onMergeCompletd"), 0);
    while (layer->isRestartPending() && now() < replayed + 5.0) {
        step();
    }
    EXPECT_NEAR(now() - replayed, GameLayer::kRestartDelay, kStep * 1.5);
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36);
    EXPECT_EQ(layer->getWaitingArea()->getGroups().size(), 3u);
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 0);
    EXPECT_FALSE(layer->getDataManager().getAlreadySaved());
    EXPECT_EQ(layer->getHud()->getTxtTempScore()->getString(), "0");
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    // The areas were made again, once each.
    EXPECT_EQ(countChildren<UIEffect>(layer), 1);
    EXPECT_EQ(countChildren<UIBoard>(layer->getBoard()->getParent()), 1);
    EXPECT_EQ(countChildren<UIWaitingCardArea>(layer->getWaitingArea()->getParent()), 1);
    EXPECT_EQ(countChildren<UIBonusBlockArea>(layer->getBonusArea()->getParent()), 1);
    // The new game plays.
    EXPECT_TRUE(dragTo(holdPoint(0), 0, 0));
}

INSTANTIATE_TEST_SUITE_P(From, GameRestartTest,
                         ::testing::Values(RestartCase{"ResultScreen", false},
                                           RestartCase{"PauseMenu", true}),
                         [](const ::testing::TestParamInfo<RestartCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- Statistics ----

class GameStatisticsFlowTest : public GameOverFlowTest {
protected:
    // A game that has placed `pieces` pieces, made 6s and two M blocks, and ends with its next
    // drop at `score` + 1.
    void endAGameOf(int pieces, bool withVideo, int score = 300) {
        setVideoReady(withVideo);
        SavedGame game = gameOf(fullBoardWith({{2, 2, '.'}}), {"", "6", ""});
        game.currScore = score;
        game.collectedGroup = pieces;
        game.creatableNum = 6;
        game.blockMCount = 2;
        saveGame(game);
        relaunch();
        ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
        while (layer->isTurnRunning() && now() < 10.0) {
            step();
        }
        ASSERT_TRUE(layer->getIsGameOver());
    }

    static const PlayerStatistics& totals() { return GameStatistics::shared().totals(); }
    StatisticsFile::Reading onDisk() const {
        std::ifstream in(dataDir() + GameStatistics::kFileName, std::ios::binary);
        return StatisticsFile::read(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // The program is killed: the statistics in memory are lost, the next start reads the file.
    void killAndRelaunch() {
        GameStatistics::shared().open(dataDir() + GameStatistics::kFileName);
        relaunch();
    }
    void replayFromThePause() {
        tapInLayout("BtnPause");
        advance(0.6);
        tapInTopPopup("BtnReplay");
        waitForMessage(BusMessages::kPauseReplay);
        while (layer->isRestartPending() && now() < 30.0) {
            step();
        }
    }
};

TEST_F(GameStatisticsFlowTest, EachFinalEndCountsOnceAcrossGamesAReplayAndARestart) {
    endAGameOf(40, false);
    runUntilPopup(ePopupGameover);
    EXPECT_EQ(totals().gamesPlayed, 1);
    EXPECT_EQ(totals().bestScore, 301);
    EXPECT_EQ(totals().longestGamePieces, 41);
    EXPECT_EQ(totals().highestNumber, 6);
    EXPECT_EQ(totals().mBlocksMade, 2);
    EXPECT_EQ(onDisk().totals.gamesPlayed, 1);
    EXPECT_FALSE(onDisk().currentGame.isOpen());

    advance(0.6);
    tapInTopPopup("BtnReplay");
    waitForMessage(BusMessages::kGameOverReplay);
    while (layer->isRestartPending() && now() < 30.0) {
        step();
    }
    EXPECT_EQ(totals().gamesPlayed, 1);

    endAGameOf(10, false, 99);
    runUntilPopup(ePopupGameover);
    relaunch();
    EXPECT_EQ(totals().gamesPlayed, 2);
    EXPECT_EQ(totals().totalScore, 401);
    EXPECT_EQ(totals().averageScore(), 201);
    EXPECT_EQ(totals().bestScore, 301);
    EXPECT_EQ(totals().longestGamePieces, 41);
    EXPECT_EQ(totals().mBlocksMade, 4);
}

TEST_F(GameStatisticsFlowTest, AGameContinuedAfterAVideoIsOneGameCountedWhenReplayLeavesIt) {
    endAGameOf(20, true);
    advance(0.6);
    tapInTopPopup("BtnPlayOn");
    finishVideo(true);
    waitForMessage(BusMessages::kPlayOnContinue);
    settle();
    ASSERT_FALSE(layer->getIsGameOver());
    EXPECT_EQ(totals().gamesPlayed, 0);
    EXPECT_EQ(GameStatistics::shared().runningGame().piecesPlaced, 21);

    replayFromThePause();
    EXPECT_EQ(totals().gamesPlayed, 1);
    EXPECT_EQ(totals().longestGamePieces, 21);
    // The new game has no piece yet: leaving it counts nothing.
    replayFromThePause();
    EXPECT_EQ(totals().gamesPlayed, 1);
}

TEST_F(GameStatisticsFlowTest, AProgramKilledOnTheContinueOfferCountsTheGameAtTheNextStart) {
    endAGameOf(30, true);
    ASSERT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPlayOn);
    killAndRelaunch();
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 36);
    EXPECT_EQ(totals().gamesPlayed, 1);
    EXPECT_EQ(totals().bestScore, 301);
    EXPECT_EQ(totals().longestGamePieces, 31);
    killAndRelaunch();
    EXPECT_EQ(totals().gamesPlayed, 1);
}

TEST_F(GameStatisticsFlowTest, AGameResumedAfterARestartGoesOnBeingTheSameGame) {
    setVideoReady(false);
    SavedGame game = gameOf(fullBoardWith({{2, 2, '.'}, {3, 3, '.'}}), {"6", "6", ""});
    game.collectedGroup = 10;
    game.currScore = 50;
    saveGame(game);
    relaunch();
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 2));
    settle();
    relaunch();
    EXPECT_EQ(GameStatistics::shared().runningGame().piecesPlaced, 11);
    EXPECT_EQ(onDisk().currentGame.piecesPlaced, 11);
    ASSERT_TRUE(dragTo(holdPoint(1), 3, 3));
    settle();
    runUntilPopup(ePopupGameover);
    EXPECT_EQ(totals().gamesPlayed, 1);
    EXPECT_EQ(totals().longestGamePieces, 12);
    EXPECT_EQ(totals().bestScore, layer->getDataManager().getCurrScore());
}

} // namespace
