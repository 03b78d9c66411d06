// The pause popup: what each button plays, calls and posts, the three switches persisted to the
// settings store and the game manager, the back key, the Resume wiggle, and leaving the stack
// when it removes itself.
#include "popups/PopupPause.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/scene/Director.h"
#include "engine/services/EventBus.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/CheckBox.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupTest.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives the pause popup with taps and posted back-key messages on a simulated clock, then
// compares what was recorded. Two records are used: the harness's events, which are cleared
// between phases, and the audio engine's calls, which are only marked, so pauses and resumes are
// read from the mark onwards. Most cases start from a popup that has settled; those about the
// opening open it directly and count time from zero. Popups that stay open must be removed and the
// stack emptied before the next row.
constexpr const char* kClick = "sound res/Sounds/ui_click.mp3";

class PopupPauseTest : public popuptest::PopupTest {
protected:
    // An open pause popup whose opening has finished, with the record cleared.
    PopupPause* openAndSettle() {
        PopupPause* popup = open<PopupPause>();
        EXPECT_NE(popup, nullptr);
        // One second is twice the opening time, so the panel is at rest and the sounds and events
        // of opening are dropped before the test acts.
        advance(1.0);
        clearEvents();
        markAudio();
        return popup;
    }

    // Later audioControls() report only what follows. (The recorded calls are not cleared:
    // the harness reads its sounds from them.)
    void markAudio() { m_audioMark = audio().calls().size(); }
    // The audio engine's calls other than plays since the mark ("pause 0", "pauseAll").
    std::vector<std::string> audioControls() {
        std::vector<std::string> controls;
        const auto& calls = audio().calls();
        // Starts at the mark, so calls made before it are skipped without being erased.
        for (std::size_t i = m_audioMark; i < calls.size(); ++i) {
            const auto& call = calls[i];
            // These three act on all sounds at once, so they are listed without an id. The others
            // get theirs, as in "pause 0".
            if (call.op == "stopAll" || call.op == "pauseAll" || call.op == "resumeAll") {
                controls.push_back(call.op);
            } else if (call.op != "play") {
                controls.push_back(call.op + " " + std::to_string(call.id));
            }
        }
        return controls;
    }

    // A box that cannot be found counts as not selected.
    static bool selected(PopupPause* popup, const char* box) {
        auto* checkBox = dynamic_cast<engine::CheckBox*>(find(popup, box));
        return checkBox != nullptr && checkBox->isSelected();
    }

private:
    // An index into the audio engine's call list. It is valid only as long as that list is never
    // shortened; 0 means from the beginning.
    std::size_t m_audioMark = 0;
};

// Rate is the one button here that plays no click. The whole list of events is compared, so an
// additional sound or a changed order fails.
TEST_F(PopupPauseTest, EachButtonPlaysCallsAndPostsItsOwnThings) {
    const std::string leaderboard =
        "java showLeaderboard " + ServiceConfig::shared().getLeaderboardId();
    const struct {
        const char* button;
        std::vector<std::string> atTap;
        // Posted half a second after the tap, when a closing button's popup removes itself.
        std::vector<std::string> atRemoval;
        bool closes;
    } cases[] = {
        {"BtnResume", {kClick}, {}, true},
        {"BtnReplay", {kClick}, {"msg pause_replay_msg"}, true},
        {"BtnRate", {"java rateApp"}, {}, false},
        {"BtnGooglePlay", {kClick, leaderboard}, {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.button);
        PopupPause* popup = openAndSettle();
        const double tapTime = now();

        tap(popup, test.button);
        EXPECT_EQ(eventNames(), test.atTap);
        // Closing takes 30 ticks. After 29 nothing new may have been posted, and the next step is
        // the one that removes the popup and posts its message.
        step(29);
        EXPECT_EQ(eventNames(), test.atTap);
        step();

        std::vector<std::string> all = test.atTap;
        all.insert(all.end(), test.atRemoval.begin(), test.atRemoval.end());
        EXPECT_EQ(eventNames(), all);
        for (const std::string& message : test.atRemoval) {
            EXPECT_NEAR(timeOf(message), tapTime + 0.5, 1e-6);
        }
        EXPECT_EQ(isOpen(popup), !test.closes);
        // A button that does not close leaves its popup on the stack, which is why the stack is
        // emptied by hand below.
        EXPECT_EQ(PopupManager::getInstance()->size(), test.closes ? 0u : 1u);
        if (!test.closes) {
            popup->removeFromParent();
        }
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupPauseTest, RateLogsItsTap) {
    PopupPause* popup = openAndSettle();
    // The capture must exist before the tap, as the line is logged while the tap is handled.
    testsupport::LogCapture log;

    tap(popup, "BtnRate");

    EXPECT_TRUE(log.contains("btn rate callback"));
}

TEST_F(PopupPauseTest, ThePopupLeavesTheStackWhenItRemovesItselfNotWhenItStartsClosing) {
    PopupPause* popup = openAndSettle();

    tap(popup, "BtnResume");
    // The popup is no longer showing but is still the last one on the stack. Code that asks the
    // stack during the closing half second therefore still finds the pause popup.
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopup(), popup);
    EXPECT_FALSE(popup->isShowing());
    advance(0.5);

    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(PopupPauseTest, ButtonsAreIgnoredOnceClosingHasBegun) {
    PopupPause* popup = openAndSettle();
    tap(popup, "BtnResume");

    // Replay comes first among the late taps: it must not turn a resume that is under way into a
    // replay. The single click in the record belongs to the first tap.
    for (const char* button : {"BtnReplay", "BtnRate", "BtnGooglePlay", "BtnResume"}) {
        tap(popup, button);
    }
    advance(1.0);

    EXPECT_EQ(eventNames(), std::vector<std::string>{kClick});
}

TEST_F(PopupPauseTest, ButtonsWorkDuringTheOpeningAnimation) {
    PopupPause* popup = open<PopupPause>();
    // Six ticks are 0.1 s, well inside the half-second opening. The closing then takes its full
    // 0.5 s from the tap, so the message comes at 0.6 s.
    step(6);

    tap(popup, "BtnReplay");
    advance(0.5);

    EXPECT_NEAR(timeOf("msg pause_replay_msg"), 0.6, 1e-6);
}

TEST_F(PopupPauseTest, TheBackKeyActsAsResumeOnceAndIsForgottenWithThePopup) {
    PopupPause* popup = openAndSettle();

    engine::EventBus::shared().post(BusMessages::kBtnEsc);
    step(10);
    // A second press during the closing does nothing.
    engine::EventBus::shared().post(BusMessages::kBtnEsc);
    advance(1.0);

    EXPECT_EQ(eventNames(), std::vector<std::string>{kClick});
    EXPECT_FALSE(isOpen(popup));
    EXPECT_EQ(engine::EventBus::shared().observerCount(BusMessages::kBtnEsc), 0u);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
}

TEST_F(PopupPauseTest, TheBoxesStartFromTheGameManagersFlags) {
    GameManager* game = GameManager::getInstance();
    // The flags are set before opening, since the boxes take their state from them at that point.
    // Mixed values show that the boxes do not simply all start alike.
    game->musicOn = false;
    game->soundOn = true;
    game->vibrateOn = false;

    PopupPause* popup = open<PopupPause>();

    EXPECT_FALSE(selected(popup, "CBoxMusic"));
    EXPECT_TRUE(selected(popup, "CBoxSound"));
    EXPECT_FALSE(selected(popup, "CBoxVibrate"));
}

TEST_F(PopupPauseTest, EachSwitchTogglesItsSettingAndFlagAndTwiceRestoresBoth) {
    GameManager* game = GameManager::getInstance();
    const struct {
        const char* box;
        const char* key;
        // A pointer to member lets one loop read a different flag of the game manager for each
        // row.
        bool GameManager::*flag;
        // The events and audio controls of switching off, then of switching on again.
        std::vector<std::string> offEvents;
        std::vector<std::string> offControls;
        std::vector<std::string> onEvents;
        std::vector<std::string> onControls;
    } cases[] = {
        // Music off pauses the background track; back on, with no track stored, starts none.
        {"CBoxMusic",
         "music_userdef",
         &GameManager::musicOn,
         {kClick, "java googleTracking setting music_off 0 0"},
         {"pause 0"},
         {kClick, "java googleTracking setting music_on 0 0"},
         {}},
        // The click plays under the old setting: none when sound comes back on.
        {"CBoxSound",
         "sound_userdef",
         &GameManager::soundOn,
         {kClick, "java googleTracking setting sound_off 0 0"},
         {"pauseAll"},
         {"java googleTracking setting sound_on 0 0"},
         {"resumeAll"}},
        {"CBoxVibrate",
         "vibrate_userdef",
         &GameManager::vibrateOn,
         {kClick, "java googleTracking setting vibtate_off 0 0"},
         {},
         {kClick, "java googleTracking setting vibrate_on 0 0"},
         {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.box);
        PopupPause* popup = openAndSettle();
        engine::SettingsStore& settings = engine::SettingsStore::shared();
        // Each row needs its switch to be on at the start, because the first tap is expected to
        // turn it off.
        ASSERT_TRUE(game->*test.flag);
        ASSERT_TRUE(selected(popup, test.box));

        tap(popup, test.box);
        EXPECT_EQ(eventNames(), test.offEvents);
        EXPECT_EQ(audioControls(), test.offControls);
        // The default passed is the opposite of the expected value, so a setting that was never
        // written fails the check. The same holds for the false passed after switching on.
        EXPECT_FALSE(settings.getBool(test.key, true));
        EXPECT_FALSE(game->*test.flag);
        EXPECT_FALSE(selected(popup, test.box));
        // Both records start afresh here, so the second tap is compared on its own.
        clearEvents();
        markAudio();

        tap(popup, test.box);
        EXPECT_EQ(eventNames(), test.onEvents);
        EXPECT_EQ(audioControls(), test.onControls);
        EXPECT_TRUE(settings.getBool(test.key, false));
        EXPECT_TRUE(game->*test.flag);
        EXPECT_TRUE(selected(popup, test.box));

        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupPauseTest, TheSwitchesKeepWorkingWhileThePopupCloses) {
    PopupPause* popup = openAndSettle();
    tap(popup, "BtnResume");
    // Ten of the closing's 30 ticks have passed, so the popup is still there to be tapped. Unlike
    // the buttons, the switches are not blocked by the closing.
    step(10);

    tap(popup, "CBoxVibrate");

    EXPECT_FALSE(engine::SettingsStore::shared().getBool("vibrate_userdef", true));
    EXPECT_FALSE(GameManager::getInstance()->vibrateOn);
}

TEST_F(PopupPauseTest, ResumeWigglesFromHalfASecondAfterOpening) {
    PopupPause* popup = open<PopupPause>();
    engine::Node* resume = find(popup, "BtnResume");
    ASSERT_NE(resume, nullptr);
    const struct {
        double at;
        // One wiggle goes to -5, then 5, then back to 0 in steps of 0.25 s, followed by half a
        // second of rest. The cycle is 1.25 s long, so the -5 of 0.75 s returns at 2.0 s.
        float rotation;
    } poses[] = {{0.5, 0.0f}, {0.75, -5.0f}, {1.0, 5.0f}, {1.25, 0.0f}, {1.75, 0.0f}, {2.0, -5.0f}};
    for (const auto& pose : poses) {
        // The times count from the opening at zero and must rise from row to row, because the
        // clock only moves forward.
        advance(pose.at - now());
        EXPECT_NEAR(resume->getRotation(), pose.rotation, 1e-3) << pose.at;
    }
}

// The ticks a still window's loop runs over `seconds`: each when the director next needs one,
// of the whole frames waited (the last one cut to end on time).
int windowTicksOver(double seconds) {
    engine::Director& director = engine::Director::shared();
    const double frame = 1.0 / 60.0;
    int ticks = 0;
    for (double left = std::round(seconds / frame); left > 0.0; ++ticks) {
        const double wait = director.needsEveryTick()
                                ? frame
                                : std::max(frame, director.secondsUntilNextTimedCallback());
        const double frames = std::min(left, std::ceil(wait / frame - 1e-6));
        director.tick(static_cast<float>(frames * frame));
        left -= frames;
    }
    return ticks;
}

TEST_F(PopupPauseTest, TheWiggleAsksForThirtyFramesASecondWhileItTurnsAndNoneWhileItRests) {
    PopupPause* popup = openAndSettle();
    engine::Node* resume = find(popup, "BtnResume");
    ASSERT_NE(resume, nullptr);
    // Two rounds of 0.75 s of turns and 0.5 s of rest: about 2 x 0.75 x 30 ticks, not 150.
    const int ticks = windowTicksOver(2.5);
    EXPECT_GE(ticks, 40);
    EXPECT_LE(ticks, 50);
    // Stepped to the same pose as every frame would: 3.0 s into the wiggle, two rounds and the
    // turn to +5.
    EXPECT_NEAR(resume->getRotation(), 5.0f, 1e-3);
}

} // namespace
