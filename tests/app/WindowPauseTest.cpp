// The game while its window has not the player's attention: the focus going elsewhere or the
// window minimised opens the pause popup once (only where the back key would) and pauses the
// music; the focus coming back lets the music go on only when it is switched on.
#include "app/WindowPause.h"

#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "game/GameLayer.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gametest::gameOf;
using gametest::GameScreenTest;

constexpr const char* kTrack = "res/Sounds/combo_1.mp3";

class WindowPauseTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        saveGame(gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}));
        startGame();
        GameManager::getInstance()->playBackground(kTrack);
        // The window system reports the focus the window has when it is shown.
        pause.focusChanged(true);
        audio().clearCalls();
    }

    int popups() const { return static_cast<int>(PopupManager::getInstance()->size()); }
    int musicState() const {
        return engine::AudioEngine::getState(GameManager::getInstance()->backgroundId);
    }
    int callsOf(const std::string& op) {
        int count = 0;
        for (const auto& call : audio().calls()) {
            count += call.op == op ? 1 : 0;
        }
        return count;
    }

    WindowPause pause{WindowPause::Popup::eOpen};
};

TEST_F(WindowPauseTest, LosingTheFocusOpensThePauseMenuOnceAndPausesTheMusic) {
    ASSERT_EQ(musicState(), engine::AudioEngine::kStatePlaying);
    pause.focusChanged(false);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
    // Minimised after the focus went: the same pause, nothing more.
    pause.minimisedChanged(true);
    pause.focusChanged(false);
    advance(0.6);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(callsOf("pause"), 1);
    // The menu stays until the player closes it; the music comes back with the window.
    pause.minimisedChanged(false);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused) << "not focused yet";
    pause.focusChanged(true);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePlaying);
    EXPECT_EQ(popups(), 1);
    tapInTopPopup("BtnResume");
    advance(0.6);
    EXPECT_EQ(popups(), 0);
}

TEST_F(WindowPauseTest, MinimisingAloneAlsoPauses) {
    pause.minimisedChanged(true);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
    pause.minimisedChanged(false);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePlaying);
}

TEST_F(WindowPauseTest, MusicSwitchedOffStaysOffWhenTheFocusComesBack) {
    pause.focusChanged(false);
    GameManager::getInstance()->musicOn = false;
    pause.focusChanged(true);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
    EXPECT_EQ(callsOf("resume"), 0);
    EXPECT_EQ(callsOf("play"), 0);
}

TEST_F(WindowPauseTest, EachAbsenceIsOnePause) {
    pause.focusChanged(false);
    tapInTopPopup("BtnResume");
    advance(0.6);
    ASSERT_EQ(popups(), 0);
    pause.focusChanged(true);
    pause.focusChanged(false);
    EXPECT_EQ(popups(), 1) << "a second absence pauses again";
    EXPECT_EQ(callsOf("pause"), 2);
}

TEST_F(WindowPauseTest, AnotherPopupIsLeftAsItWas) {
    ASSERT_TRUE(layer->showPopup(ePopupChance));
    pause.focusChanged(false);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupChance);
    EXPECT_EQ(countOf("msg btn_esc_msg"), 0) << "the back key would have closed it";
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
}

TEST_F(WindowPauseTest, APieceUnderTheFingerIsNotPausedUnder) {
    touchDown(holdPoint(0));
    pause.focusChanged(false);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
    touchUp(holdPoint(0));
}

TEST_F(WindowPauseTest, TheTutorialIsNotPausedButItsMusicIs) {
    setProgress(false, false);
    startGame();
    GameManager::getInstance()->playBackground(kTrack);
    pause.focusChanged(false);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
}

TEST_F(WindowPauseTest, ABotAtTheControlsKeepsPlaying) {
    WindowPause watching(WindowPause::Popup::eKeepPlaying);
    watching.focusChanged(true);
    watching.focusChanged(false);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePaused);
}

TEST_F(WindowPauseTest, NothingCountsBeforeTheWindowFirstHadTheFocus) {
    // A window manager hides a new window and shows it again as it frames it.
    WindowPause starting(WindowPause::Popup::eOpen);
    starting.minimisedChanged(true);
    starting.minimisedChanged(false);
    starting.focusChanged(false);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(musicState(), engine::AudioEngine::kStatePlaying);
}

} // namespace
