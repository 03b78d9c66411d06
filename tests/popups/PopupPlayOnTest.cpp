// The play-on popup: the score, the countdown ring with its ticks and its give-up, the buttons,
// every way the video can end, a video that loads or fails while it is open, double taps, no
// video after all, and leaving the stack when it starts closing.
#include "popups/PopupPlayOn.h"

#include "common/GameManager.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using AdMob = AdmobRewardedVideoListenerNatives;

// Events on the harness timeline are plain text that begins with their source: "sound", "java" or
// "msg". The tests compare these strings whole, so a changed argument or path fails them as surely
// as a missing call.
constexpr const char* kClick = "sound res/Sounds/ui_click.mp3";
constexpr const char* kTick = "sound res/Sounds/result_countscore.ogg";
constexpr const char* kWatch = "java googleTracking reward_ads watchplayon 0 0";
constexpr const char* kGiveUp = "msg play_on_giveup_msg";
constexpr const char* kContinue = "msg play_on_continue_msg";

class PopupPlayOnTest : public popuptest::PopupTest {
protected:
    // Most tests need a video on offer, so AdMob is ready by default. The Play On button takes its
    // state when the popup opens, so a test that wants another start must change the flags before
    // opening.
    void SetUp() override {
        PopupTest::SetUp();
        admobReady = true;
    }

    // The opening takes 0.5 s and the countdown starts right after it, so after 1.0 s the popup is
    // fully open and 0.5 s of the 5 s countdown has gone. Clearing the events drops the first
    // tick, and a test then sees just what its own taps cause.
    PopupPlayOn* openAndSettle() {
        PopupPlayOn* popup = open<PopupPlayOn>();
        EXPECT_NE(popup, nullptr);
        advance(1.0);
        clearEvents();
        return popup;
    }

    // A missing widget and a disabled one both give false.
    static bool playOnEnabled(PopupPlayOn* popup) {
        auto* widget = dynamic_cast<engine::Widget*>(find(popup, "BtnPlayOn"));
        return widget != nullptr && widget->isEnabled();
    }

    // The unit id is read from the configuration at the time of the call, so the expected text
    // follows whatever defaults the fixture has restored.
    std::string reload() const {
        return "java LoadRewardAd " + ServiceConfig::shared().getRewardedVideoAdUnitId();
    }
};

TEST_F(PopupPlayOnTest, ItShowsTheScoreAndEnablesPlayOnOnlyWithAVideo) {
    GameManager::getInstance()->currentScore = 1234;
    const struct {
        const char* name;
        bool admob;
        bool unity;
        bool enabled;
    } cases[] = {
        {"AdMob ready", true, false, true},
        {"only Unity Ads ready", false, true, true},
        {"no video", false, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        admobReady = test.admob;
        unityReady = test.unity;
        PopupPlayOn* popup = open<PopupPlayOn>();

        auto* score = dynamic_cast<engine::TextBMFont*>(find(popup, "TxtScore"));
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->getString(), "1234");
        EXPECT_EQ(playOnEnabled(popup), test.enabled);

        // All three cases share one scene and one stack, so the popup has to leave both before the
        // next one opens.
        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupPlayOnTest, TheCountdownRingReplacesTheTimerAndTicksForFourSeconds) {
    PopupPlayOn* popup = open<PopupPlayOn>();
    engine::Node* timer = find(popup, "ImgTimer");
    ASSERT_NE(timer, nullptr);
    // Thirty steps make 0.5 s. After 29 the opening is still running and there is no ring; the
    // next step ends it and creates the ring.
    step(29);
    EXPECT_EQ(popup->getCountdownRing(), nullptr);
    step();

    engine::ProgressTimer* ring = popup->getCountdownRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParent(), timer->getParent());
    EXPECT_FLOAT_EQ(ring->getPosition().x, timer->getPosition().x);
    EXPECT_FLOAT_EQ(ring->getPosition().y, timer->getPosition().y);
    EXPECT_EQ(ring->getType(), engine::ProgressTimer::Type::eRadial);
    EXPECT_TRUE(ring->isReverseDirection());
    EXPECT_FLOAT_EQ(ring->getPercentage(), 100.0f);
    advance(0.1);
    EXPECT_EQ(timer->getOpacity(), 0);
    // Together with the 0.1 s above, 2.5 s of the 5 s countdown have passed, which leaves the ring
    // half full.
    advance(2.4);
    EXPECT_NEAR(ring->getPercentage(), 50.0f, 1e-3);

    // Runs well past the end of the countdown, so that a fifth tick at 4 s or a repeated one would
    // be counted too.
    advance(5.0);
    std::vector<double> ticks;
    for (const testsupport::TimedEvent& event : events()) {
        if (event.what == kTick) {
            ticks.push_back(event.time);
        }
    }
    // At 0, 1, 2 and 3 s of the countdown, which starts at 0.5 s: the first sounds in the
    // countdown's first tick, the others when their second is reached.
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_NEAR(ticks[0], 0.5 + kStep, 1e-6);
    EXPECT_NEAR(ticks[1], 1.5, 1e-6);
    EXPECT_NEAR(ticks[2], 2.5, 1e-6);
    EXPECT_NEAR(ticks[3], 3.5, 1e-6);
}

// The times add up from three parts: 0.5 s of opening, 5 s of countdown and 0.5 s of closing. The
// close therefore starts at 5.5 s, and the message follows at 6.0 s, when the popup goes.
TEST_F(PopupPlayOnTest, TheCountdownRunningOutGivesUpOnceAtSixSeconds) {
    PopupPlayOn* popup = open<PopupPlayOn>();

    // Stops one step before the countdown ends, to show that the popup does not close early.
    advance(5.5 - kStep);
    EXPECT_TRUE(popup->isShowing());
    EXPECT_EQ(PopupManager::getInstance()->size(), 1u);
    // Uses the harness clock to cover what is left up to 5.5 s, so the checks below see the very
    // step in which the close begins.
    advance(5.5 - now());
    // The close starts now, and the popup leaves the stack with it.
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    // The close needs just 0.5 s of this; the rest would reveal a second give-up message.
    advance(2.0);

    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kGiveUp});
    EXPECT_NEAR(timeOf(kGiveUp), 6.0, 1e-6);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(PopupPlayOnTest, EachButtonPlaysCallsAndPostsItsOwnThings) {
    // A null message marks the button that leaves the popup open. The other one must post its
    // message and close.
    const struct {
        const char* button;
        std::vector<std::string> atTap;
        const char* message;
    } cases[] = {
        {"BtnPlayOn", {kClick, "java ShowRewardVideo", kWatch}, nullptr},
        {"BtnNo", {kClick, "java googleTracking reward_ads skipplayon 0 0"}, kGiveUp},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.button);
        PopupPlayOn* popup = openAndSettle();
        const double tapTime = now();

        tap(popup, test.button);
        // Compares the whole list, so the order counts: the click sounds first, and for Play On
        // the show call reaches the Java side before the tracking call.
        EXPECT_EQ(eventNames(), test.atTap);
        // Either way the countdown stops; after Play On the popup waits for the video.
        advance(10.0);

        std::vector<std::string> all = test.atTap;
        if (test.message != nullptr) {
            all.push_back(test.message);
            EXPECT_NEAR(timeOf(test.message), tapTime + 0.5, 1e-6);
        }
        EXPECT_EQ(eventNames(), all);
        EXPECT_EQ(isOpen(popup), test.message == nullptr);
        if (isOpen(popup)) {
            EXPECT_TRUE(popup->isShowing());
            EXPECT_FALSE(playOnEnabled(popup));
            // The countdown had used 0.5 s of its 5 s at the tap, which is 10 percent. The ring
            // still stands at 90 after ten more seconds, so it was stopped and not just hidden.
            EXPECT_NEAR(popup->getCountdownRing()->getPercentage(), 90.0f, 1e-3);
            popup->removeFromParent();
        }
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupPlayOnTest, NoLeavesTheStackAtOnce) {
    PopupPlayOn* popup = openAndSettle();

    tap(popup, "BtnNo");

    // The stack entry goes at the tap, while the node stays in the scene for the 0.5 s of the
    // closing animation. Code that asks the stack for its top must not expect a closing popup
    // there.
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_TRUE(isOpen(popup));
}

TEST_F(PopupPlayOnTest, NoDuringTheOpeningClosesNormally) {
    PopupPlayOn* popup = open<PopupPlayOn>();
    // Twelve steps are 0.2 s, in the middle of the 0.5 s opening. The close takes its usual 0.5 s
    // from there, hence the message at 0.7 s. The wait below also passes the 0.5 s mark at which
    // the opening would have finished.
    step(12);

    tap(popup, "BtnNo");
    advance(3.0);

    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kGiveUp});
    EXPECT_NEAR(timeOf(kGiveUp), 0.7, 1e-6);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(PopupPlayOnTest, TheVideosEndDecidesTheMessage) {
    for (const popuptest::VideoEnding& ending : popuptest::videoEndings()) {
        SCOPED_TRACE(ending.name);
        // Unity Ads gets its turn when AdMob has no video, so exactly one of the two networks is
        // ready in each round.
        admobReady = !ending.viaUnity;
        unityReady = ending.viaUnity;
        PopupPlayOn* popup = openAndSettle();
        // Must be set before the tap, because the show call happens inside it. It may be empty,
        // and then the call reports nothing.
        whileShowingVideo = ending.duringShow;

        tap(popup, "BtnPlayOn");
        whileShowingVideo = nullptr;
        // Longer than the countdown had left: frozen, it never gives up by itself.
        advance(8.0);
        if (ending.afterShow) {
            ending.afterShow();
        }
        // With a later event the close starts at that event, even when the reward came during the
        // show call: a reward alone does not close the popup, the end of the video does. Without
        // one, the video ended inside the tap, 8 s ago.
        const double closeTime = ending.afterShow ? now() : now() - 8.0;
        advance(1.0);

        const char* expected = ending.rewarded ? kContinue : kGiveUp;
        EXPECT_EQ(eventNames("msg "), std::vector<std::string>{expected});
        EXPECT_NEAR(timeOf(expected), closeTime + 0.5, 1e-6);
        // However the video ended, one new video is requested and that request is tracked once.
        EXPECT_EQ(countOf(reload()), 1);
        EXPECT_EQ(countOf("java googleTracking reward_ads reward_startloading_PopupPlayOn 0 0"), 1);
        EXPECT_EQ(countOf(kWatch), 1);
        EXPECT_FALSE(isOpen(popup));
        // The popup is gone by now, and the ad helper must not keep a pointer to it.
        EXPECT_EQ(AdmobHelper::getInstance()->getListener(), nullptr);
        clearEvents();
    }
}

TEST_F(PopupPlayOnTest, ARewardArrivingAfterGivingUpChangesNothing) {
    PopupPlayOn* popup = openAndSettle();
    tap(popup, "BtnPlayOn");
    tap(popup, "BtnNo");
    // Ten steps are a sixth of a second, so the closing animation is still running and the popup
    // can still receive the events of the video.
    step(10);

    // The popup is still closing: it reloads, but the player gave up.
    AdMob::nativeRewarded();
    AdMob::nativeRewardedVideoAdClosed();
    advance(1.0);

    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kGiveUp});
    EXPECT_EQ(countOf(reload()), 1);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(PopupPlayOnTest, ASecondPlayOnTapWhileTheVideoIsServedDoesNothing) {
    PopupPlayOn* popup = openAndSettle();

    tap(popup, "BtnPlayOn");
    step(10);
    tap(popup, "BtnPlayOn");
    // The tap above goes through the touch system, where the disabled button stops it. This direct
    // call gets past the button and shows that the callback itself ignores a second request.
    popup->btnPlayOnCallback(nullptr, engine::Widget::TouchEventType::eEnded);

    EXPECT_EQ(countOf("java ShowRewardVideo"), 1);
    EXPECT_EQ(countOf(kWatch), 1);
    EXPECT_EQ(countOf(kClick), 1);
    EXPECT_TRUE(popup->isWaitingForVideo());
}

TEST_F(PopupPlayOnTest, WithNoVideoAfterAllThePopupWaitsFrozenUntilNo) {
    PopupPlayOn* popup = openAndSettle();
    // The popup opened with a video on offer, so the button is enabled, but the video is gone by
    // the time of the tap.
    admobReady = false;

    tap(popup, "BtnPlayOn");
    // The click and the tracking call still happen, but no show call does. The popup then waits
    // for nothing, and its countdown stays stopped.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{kClick, kWatch}));
    EXPECT_FALSE(popup->isWaitingForVideo());
    advance(10.0);
    EXPECT_TRUE(popup->isShowing());
    EXPECT_TRUE(eventNames("msg ").empty());

    tap(popup, "BtnNo");
    advance(0.5);
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kGiveUp});
}

TEST_F(PopupPlayOnTest, AVideoThatLoadsWhileOpenEnablesPlayOnAndAFailedOneIsReported) {
    admobReady = false;
    PopupPlayOn* popup = openAndSettle();
    ASSERT_FALSE(playOnEnabled(popup));

    AdMob::nativeRewardedVideoAdFailedToLoad();
    EXPECT_FALSE(playOnEnabled(popup));
    // The ready flag is still false here, so it is the load event itself that enables the button,
    // not a new question to the Java side.
    AdMob::nativeRewardedVideoAdLoaded();
    EXPECT_TRUE(playOnEnabled(popup));

    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{
                  "java googleTracking reward_ads reward_loadfailed_PopupPlayOn 0 0",
                  "java googleTracking reward_ads reward_loadsuccessful_PopupPlayOn 0 0"}));
    EXPECT_TRUE(popup->isShowing());
}

TEST_F(PopupPlayOnTest, OnPlayOnContinueClosesWithTheContinueMessage) {
    PopupPlayOn* popup = openAndSettle();

    popup->OnPlayOnContinue();
    // The first outcome wins: once the popup is closing with the continue message, a later give-up
    // neither replaces it nor adds its own.
    popup->OnPlayOnGiveUp();
    advance(1.0);

    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kContinue});
}

} // namespace
