// Resuming at the end of a game: a continue the program is killed in the middle of resumes on
// the cleared board, a saved game on which no piece fits ends as soon as it is resumed, and no
// other start (the tutorial, a new game, a game with a move left) is taken for such an end.
#include "common/BusMessages.h"
#include "game/GameLayer.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using gametest::fullBoardWith;
using gametest::gameOf;
using gametest::GameScreenTest;

constexpr const char* kNoMoreMove = "sound res/Sounds/no_more_move.mp3";

// Single blocks for every hold: on a full board none of them fits.
const std::vector<std::string> kSingles = {"1", "2", "3"};

class GameResumeEndTest : public GameScreenTest {
protected:
    // A saved game that is not over, on a full board on which no queue piece fits.
    void saveStuckGame(bool continueUsed) {
        SavedGame game = gameOf(fullBoardWith({}), kSingles);
        game.currScore = 300;
        game.hiScore = 250;
        game.alreadySaved = continueUsed;
        saveGame(game);
    }

    void expectOnlyPopup(ePopupType type) {
        EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
        EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), type);
    }

    bool someQueuePieceCanBePickedUp() const {
        for (const UIGroup* piece : layer->getWaitingArea()->getGroups()) {
            if (piece->getIsTouchable()) {
                return true;
            }
        }
        return false;
    }
};

// The program is killed while the continue's area is still clearing: the save written at the
// continue already holds the cleared board, with the continue used and the game going on, so
// the next start plays on where the continue left it.
TEST_F(GameResumeEndTest, AContinueKilledDuringItsClearResumesOnTheClearedBoard) {
    setVideoReady(true);
    saveGame(gameOf(fullBoardWith({{2, 2, '.'}}), {"", "6", ""}));
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
    runUntilPopup(ePopupPlayOn);
    ASSERT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPlayOn);
    advance(0.6);
    tapInTopPopup("BtnPlayOn");
    finishVideo(true);
    const double end = now() + 10.0;
    while (countOf("msg " + std::string(BusMessages::kPlayOnContinue)) == 0 && now() < end) {
        step();
    }
    ASSERT_EQ(countOf("msg " + std::string(BusMessages::kPlayOnContinue)), 1);

    const SavedGame atContinue = readSave();
    EXPECT_FALSE(atContinue.isGameOver);
    EXPECT_TRUE(atContinue.alreadySaved);
    EXPECT_EQ(atContinue.board.getFreeBlockCount(), 9);

    relaunch();
    advance(3.0);
    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 9);
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(topPopup(), nullptr);
    EXPECT_EQ(countOf(kNoMoreMove), 0);
    EXPECT_TRUE(layer->getDataManager().getAlreadySaved());
    EXPECT_TRUE(someQueuePieceCanBePickedUp());
}

struct StuckResumeCase {
    const char* name;
    bool continueUsed;
    bool videoReady;
    // The popup the end opens: the continue offer or the result screen.
    ePopupType popup;
};

void PrintTo(const StuckResumeCase& param, std::ostream* os) {
    *os << param.name;
}

class GameResumeStuckTest : public GameResumeEndTest,
                            public ::testing::WithParamInterface<StuckResumeCase> {};

// A saved game that is not over but on which nothing fits (what a kill during a continue's
// clear used to leave) ends as soon as it is resumed, as the end of a turn would have ended it:
// with the continue used or no video, straight to the gray board and the result screen.
TEST_P(GameResumeStuckTest, ASavedGameWithNoMoveLeftEndsWhenItIsResumed) {
    const StuckResumeCase& param = GetParam();
    setVideoReady(param.videoReady);
    saveStuckGame(param.continueUsed);
    startGame();
    EXPECT_TRUE(layer->getIsGameOver());
    runUntilPopup(param.popup);
    expectOnlyPopup(param.popup);
    EXPECT_TRUE(readSave().isGameOver);
    const bool final = param.popup == ePopupGameover;
    EXPECT_EQ(countOf(kNoMoreMove), final ? 1 : 0);
    EXPECT_EQ(javaCalls("submitScore"), final ? 1 : 0);
    // The score of 300 beat the best of 250: it is recorded at the save point of the end, also
    // while the continue is still on offer.
    EXPECT_EQ(readSave().hiScore, 300);
    // The end is announced once.
    advance(3.0);
    expectOnlyPopup(param.popup);
    EXPECT_EQ(countOf(kNoMoreMove), final ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Resumed, GameResumeStuckTest,
    ::testing::Values(StuckResumeCase{"ContinueUsed", true, true, ePopupGameover},
                      StuckResumeCase{"NoVideo", false, false, ePopupGameover},
                      StuckResumeCase{"ContinueLeft", false, true, ePopupPlayOn}),
    [](const ::testing::TestParamInfo<StuckResumeCase>& param) {
        return std::string(param.param.name);
    });

struct QuietStartCase {
    const char* name;
    bool tutorialDone;
    // The save file left from before: none, a stuck board, or a finished game on that board.
    bool writeSave;
    bool savedGameOver;
    bool stuckBoard;
};

void PrintTo(const QuietStartCase& param, std::ostream* os) {
    *os << param.name;
}

class GameQuietStartTest : public GameResumeEndTest,
                           public ::testing::WithParamInterface<QuietStartCase> {};

// The check at a resume leaves every other start alone: the tutorial (which ignores the save
// file), a new game (no save file, or a finished game's), and a resumed game with a move left.
TEST_P(GameQuietStartTest, AStartWithAMoveLeftIsNoEnd) {
    const QuietStartCase& param = GetParam();
    setVideoReady(true);
    setProgress(param.tutorialDone, param.tutorialDone);
    if (param.writeSave) {
        SavedGame game =
            gameOf(fullBoardWith(param.stuckBoard ? std::vector<gametest::Cell>{}
                                                  : std::vector<gametest::Cell>{{2, 2, '.'}}),
                   kSingles);
        game.isGameOver = param.savedGameOver;
        game.alreadySaved = true;
        saveGame(game);
    }
    startGame();
    advance(3.0);
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(topPopup(), nullptr);
    EXPECT_EQ(countOf(kNoMoreMove), 0);
    EXPECT_FALSE(layer->getDataManager().getSaveIsGameOver());
    EXPECT_TRUE(someQueuePieceCanBePickedUp());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, GameQuietStartTest,
    ::testing::Values(QuietStartCase{"TutorialOverAStuckSave", false, true, false, true},
                      QuietStartCase{"NoSaveFile", true, false, false, false},
                      QuietStartCase{"FinishedGameSaved", true, true, true, true},
                      QuietStartCase{"ResumedWithAMoveLeft", true, true, false, false}),
    [](const ::testing::TestParamInfo<QuietStartCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
