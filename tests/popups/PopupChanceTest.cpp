// The chance popup: the block on offer with its stretch of the timeline, the tutorial form with
// its hand, the buttons, every way the video can end, a video that loads or fails while the
// popup is open, double taps, and the listener registration.
#include "popups/PopupChance.h"

#include "common/GameManager.h"
#include "engine/ui/LayoutTimelineAction.h"
#include "engine/ui/Widget.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNINatives.h"
#include "popups/PopupTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using AdMob = AdmobRewardedVideoListenerNatives;

// Recorded events begin with their kind, such as "sound", "java" or "msg", followed by the
// details. Passing "msg " to eventNames picks out the posted messages alone.
constexpr const char* kClick = "sound res/Sounds/ui_click.mp3";
constexpr const char* kWatchGift = "java googleTracking reward_ads watchgift 0 0";
// Visible nodes are collected in this order, so the expected lists in the block test must follow
// it too: a description comes before its block, and the tutorial node comes last.
const char* const kVariants[] = {"TxtDescriptionGold", "TxtDescription6", "TxtDescriptionLine",
                                 "NdoBlock6",          "NdoBlockGold",    "NdoBlockLine",
                                 "NdoTutGold"};

// Drives the popup with a controlled clock and faked video readiness. Video events are sent
// through the native entry points, so they travel the same way as real ones, through AdmobHelper
// to the registered listener.
class PopupChanceTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The block type is a static field and the tutorial flag sits in a singleton, so both
        // outlast a popup and are set before each test. The usual start is block 2 with the
        // tutorial already done.
        PopupChance::m_blockType = 2;
        GameManager::getInstance()->tutorialDone = true;
    }
    void TearDown() override {
        // Goes back to -1, the value that shows no block, so the next user of the static field
        // does not inherit this test's choice.
        PopupChance::m_blockType = -1;
        PopupTest::TearDown();
    }

    // Waits a second for the opening to finish and then drops its events, so later event lists
    // hold just what the test caused. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    PopupChance* openAndSettle() {
        PopupChance* popup = open<PopupChance>();
        EXPECT_NE(popup, nullptr);
        advance(1.0);
        clearEvents();
        return popup;
    }

    // A name that is not found, or a node that is not a widget, counts as disabled.
    static bool enabled(PopupChance* popup, const char* name) {
        auto* widget = dynamic_cast<engine::Widget*>(find(popup, name));
        return widget != nullptr && widget->isEnabled();
    }
    static bool visible(PopupChance* popup, const char* name) {
        engine::Node* node = find(popup, name);
        return node != nullptr && node->isVisible();
    }

    // Built from the shared configuration at the time of the call, so the expected text follows
    // the configured ad unit id.
    std::string reload() const {
        return "java LoadRewardAd " + ServiceConfig::shared().getRewardedVideoAdUnitId();
    }
};

TEST_F(PopupChanceTest, TheBlockOnOfferShowsItsNodesAndLoopsItsFrames) {
    // The three stretches adjoin on one timeline: block 2 plays frames 0 to 90, block 1 plays 90
    // to 180 and block 0 plays 180 to 300. The values -1 and 7 stand for anything outside 0 to 2
    // and must show nothing and play nothing.
    const struct {
        int blockType;
        std::vector<std::string> shown;
        bool plays;
        int startFrame;
        int endFrame;
    } cases[] = {
        {0, {"TxtDescription6", "NdoBlock6"}, true, 180, 300},
        {1, {"TxtDescriptionLine", "NdoBlockLine"}, true, 90, 180},
        {2, {"TxtDescriptionGold", "NdoBlockGold", "NdoTutGold"}, true, 0, 90},
        {-1, {}, false, 0, 0},
        {7, {}, false, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.blockType);
        PopupChance::m_blockType = test.blockType;
        PopupChance* popup = open<PopupChance>();
        ASSERT_NE(popup, nullptr);

        std::vector<std::string> shown;
        for (const char* name : kVariants) {
            if (visible(popup, name)) {
                shown.push_back(name);
            }
        }
        EXPECT_EQ(shown, test.shown);

        engine::Node* root = popup->getRootNode();
        ASSERT_NE(root, nullptr);
        // The timeline is attached half a second after opening: 30 steps make 0.5 seconds, so it
        // is absent after 29 and present after one more.
        step(29);
        EXPECT_EQ(root->getActionByTag(PopupChance::kTimelineTag), nullptr);
        step();
        auto* timeline = dynamic_cast<engine::LayoutTimelineAction*>(
            root->getActionByTag(PopupChance::kTimelineTag));
        ASSERT_NE(timeline, nullptr) << "attached even when nothing plays";
        EXPECT_EQ(timeline->isPlaying(), test.plays);
        if (test.plays) {
            EXPECT_TRUE(timeline->isLooping());
            EXPECT_EQ(timeline->getStartFrame(), test.startFrame);
            EXPECT_EQ(timeline->getEndFrame(), test.endFrame);
        }
        // Removing the node does not take the popup off the manager's list, so the list is cleared
        // as well. Otherwise the next case would open on top of a leftover entry.
        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupChanceTest, TheWatchButtonFollowsTheVideosReadiness) {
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
        // Readiness is set before opening, because the button's first state is decided as the
        // popup opens.
        admobReady = test.admob;
        unityReady = test.unity;
        PopupChance* popup = open<PopupChance>();

        EXPECT_EQ(enabled(popup, "BtnWatchAds"), test.enabled);
        EXPECT_TRUE(visible(popup, "BtnWatchAds"));
        EXPECT_FALSE(visible(popup, "BtnTryIt"));
        EXPECT_EQ(find(popup, PopupChance::kHandName), nullptr);

        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
    }
}

TEST_F(PopupChanceTest, AVideoThatLoadsWhileOpenEnablesTheWatchButton) {
    PopupChance* popup = openAndSettle();
    ASSERT_FALSE(enabled(popup, "BtnWatchAds"));

    // The readiness flags stay false here, so it is the event itself that enables the button.
    AdMob::nativeRewardedVideoAdLoaded();

    EXPECT_TRUE(enabled(popup, "BtnWatchAds"));
    EXPECT_EQ(eventNames(),
              std::vector<std::string>{
                  "java googleTracking reward_ads reward_loadsuccessful_PopupChance 0 0"});
}

TEST_F(PopupChanceTest, AFailedLoadIsOnlyReported) {
    PopupChance* popup = openAndSettle();

    AdMob::nativeRewardedVideoAdFailedToLoad();
    // A second is long enough for a delayed message or close to show up, as those come half a
    // second after their cause.
    advance(1.0);

    EXPECT_EQ(eventNames(),
              std::vector<std::string>{
                  "java googleTracking reward_ads reward_loadfailed_PopupChance 0 0"});
    EXPECT_TRUE(isOpen(popup));
    EXPECT_TRUE(popup->isShowing());
}

TEST_F(PopupChanceTest, TheTutorialFormOffersTryItWithAPulsingHand) {
    GameManager::getInstance()->tutorialDone = false;
    PopupChance* popup = open<PopupChance>();
    engine::Node* watch = find(popup, "BtnWatchAds");
    engine::Node* hand = find(popup, PopupChance::kHandName);
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(hand, nullptr);

    // Enabled although no video is ready, and hidden.
    EXPECT_TRUE(enabled(popup, "BtnWatchAds"));
    EXPECT_FALSE(watch->isVisible());
    EXPECT_TRUE(visible(popup, "BtnTryIt"));
    EXPECT_EQ(hand->getParent(), watch->getParent());
    EXPECT_EQ(hand->getLocalZOrder(), 100);
    // Hand and button share a parent and a position, so the anchor decides what touches the
    // button: the point a tenth of the way across the hand and three quarters of the way up.
    EXPECT_FLOAT_EQ(hand->getAnchorPoint().x, 0.1f);
    EXPECT_FLOAT_EQ(hand->getAnchorPoint().y, 0.75f);
    EXPECT_FLOAT_EQ(hand->getPosition().x, watch->getPosition().x);
    EXPECT_FLOAT_EQ(hand->getPosition().y, watch->getPosition().y);
    EXPECT_TRUE(hand->isVisible());
    // One round fades in by 0.2, shrinks to 0.8 by 0.7, grows back by 1.2 and fades out by 1.4.
    // Being opaque again at 1.65 shows that the round repeats.
    const struct {
        double at;
        int opacity;
        float scale;
    } poses[] = {{0.0, 0, 1.0f},   {0.2, 255, 1.0f}, {0.7, 255, 0.8f},
                 {1.2, 255, 1.0f}, {1.4, 0, 1.0f},   {1.65, 255, 1.0f}};
    for (const auto& pose : poses) {
        // The pose times are clock times, so the popup has to open at time zero, and each advance
        // covers just the gap: from 0.2 to 0.7 it is 0.5.
        advance(pose.at - now());
        EXPECT_EQ(hand->getOpacity(), pose.opacity) << pose.at;
        EXPECT_NEAR(hand->getScale(), pose.scale, 1e-4) << pose.at;
    }
}

TEST_F(PopupChanceTest, EachButtonPlaysCallsAndPostsItsOwnThings) {
    const struct {
        const char* name;
        bool tutorial;
        const char* button;
        std::vector<std::string> atTap;
        const char* message;
    } cases[] = {
        {"watch", false, "BtnWatchAds", {kClick, "java ShowRewardVideo", kWatchGift}, nullptr},
        {"try it", true, "BtnTryIt", {kClick, "java ShowRewardVideo", kWatchGift}, nullptr},
        {"no",
         false,
         "BtnNo",
         {kClick, "java googleTracking reward_ads skipgift 0 0"},
         "msg chance_no_msg"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        admobReady = true;
        GameManager::getInstance()->tutorialDone = !test.tutorial;
        PopupChance* popup = openAndSettle();
        const double tapTime = now();

        tap(popup, test.button);
        EXPECT_EQ(eventNames(), test.atTap);
        advance(1.0);

        std::vector<std::string> all = test.atTap;
        if (test.message != nullptr) {
            all.push_back(test.message);
            // "No" posts its message half a second after the tap. The atTap list was compared
            // before the clock moved, so a message posted at once would have failed there.
            EXPECT_NEAR(timeOf(test.message), tapTime + 0.5, 1e-6);
        }
        EXPECT_EQ(eventNames(), all);
        // A video request leaves the popup open, waiting for the video's close.
        EXPECT_EQ(isOpen(popup), test.message == nullptr);
        if (isOpen(popup)) {
            EXPECT_FALSE(enabled(popup, "BtnWatchAds"));
            EXPECT_TRUE(popup->isWaitingForVideo());
            popup->removeFromParent();
        }
        // A popup closed by "No" has left the manager by itself, giving 0. One still waiting for
        // its video was only detached from its parent above, so its entry remains and is cleared
        // by hand.
        EXPECT_EQ(PopupManager::getInstance()->size(), test.message == nullptr ? 1u : 0u);
        PopupManager::getInstance()->clearPopup();
    }
}

// An ending can report its events while the show request is still running (duringShow) or some
// time later (afterShow). Either way the popup must post one message, ask for one new video and
// close.
TEST_F(PopupChanceTest, TheVideosEndDecidesTheMessage) {
    for (const popuptest::VideoEnding& ending : popuptest::videoEndings()) {
        SCOPED_TRACE(ending.name);
        admobReady = !ending.viaUnity;
        unityReady = ending.viaUnity;
        PopupChance* popup = openAndSettle();
        // Set after settling and before the tap, because the hook runs inside the show request
        // that the tap triggers.
        whileShowingVideo = ending.duringShow;

        tap(popup, "BtnWatchAds");
        whileShowingVideo = nullptr;
        step(30);
        if (ending.afterShow) {
            ending.afterShow();
        }
        // An ending inside the show request closed the video at the tap, 30 steps or 0.5 seconds
        // ago. With a tap at 1.0 that puts the close at 1.0 and the message at 1.5, while a later
        // ending closes at 1.5 and posts at 2.0.
        const double closeTime = ending.afterShow ? now() : now() - 0.5;
        advance(1.0);

        const char* expected = ending.rewarded ? "msg chance_watch_msg" : "msg chance_no_msg";
        EXPECT_EQ(eventNames("msg "), std::vector<std::string>{expected});
        EXPECT_NEAR(timeOf(expected), closeTime + 0.5, 1e-6);
        // Settling cleared the events for this round, so these counts cover one ending and would
        // expose a second reload or a second report.
        EXPECT_EQ(countOf(reload()), 1);
        EXPECT_EQ(countOf("java googleTracking reward_ads reward_startloading_PopupChance 0 0"), 1);
        EXPECT_EQ(countOf(kWatchGift), 1);
        EXPECT_FALSE(isOpen(popup));
        EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
        EXPECT_EQ(AdmobHelper::getInstance()->getListener(), nullptr);
    }
}

TEST_F(PopupChanceTest, OfflineTheReloadAfterTheVideoOnlyLogs) {
    admobReady = true;
    AdmobHelper::getInstance()->setInternetConnected(false);
    PopupChance* popup = openAndSettle();
    tap(popup, "BtnWatchAds");
    // Started after the tap, so the captured lines come from the close event that asks for the
    // reload.
    testsupport::LogCapture log;

    AdMob::nativeRewardedVideoAdClosed();

    EXPECT_EQ(countOf(reload()), 0);
    EXPECT_TRUE(log.contains("AdmobHelper cantloadRewardAds"));
}

TEST_F(PopupChanceTest, ASecondWatchTapWhileTheVideoIsServedDoesNothing) {
    const struct {
        const char* name;
        bool tutorial;
        const char* button;
    } cases[] = {
        // The watch button is disabled by the first tap; "Try it" stays enabled.
        {"watch", false, "BtnWatchAds"},
        {"try it", true, "BtnTryIt"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        admobReady = true;
        GameManager::getInstance()->tutorialDone = !test.tutorial;
        PopupChance* popup = openAndSettle();

        tap(popup, test.button);
        step(10);
        tap(popup, test.button);
        // A direct call passes by the widget's enabled state, so the popup itself has to refuse a
        // second request while it waits for the video. The null sender also means the callback
        // cannot rely on it.
        popup->btnWatchCallback(nullptr, engine::Widget::TouchEventType::eEnded);

        EXPECT_EQ(countOf("java ShowRewardVideo"), 1);
        EXPECT_EQ(countOf(kWatchGift), 1);
        EXPECT_EQ(countOf(kClick), 1);
        AdMob::nativeRewarded();
        AdMob::nativeRewardedVideoAdClosed();
        advance(1.0);
        EXPECT_EQ(eventNames("msg "), std::vector<std::string>{"msg chance_watch_msg"});
        EXPECT_FALSE(isOpen(popup));
        clearEvents();
    }
}

TEST_F(PopupChanceTest, WithNoVideoAfterAllThePopupWaitsAndALaterVideoCanStillBeWatched) {
    GameManager::getInstance()->tutorialDone = false;
    PopupChance* popup = openAndSettle();

    tap(popup, "BtnTryIt");
    // With neither network ready the tap still clicks and is tracked, but no show request goes
    // out, so the popup must not start waiting for a close that would never come.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{kClick, kWatchGift}));
    EXPECT_FALSE(popup->isWaitingForVideo());
    advance(2.0);
    EXPECT_TRUE(isOpen(popup));
    EXPECT_TRUE(popup->isShowing());

    admobReady = true;
    AdMob::nativeRewardedVideoAdLoaded();
    // The first tap left no waiting state behind, so this one is accepted. The count below is
    // therefore 1 although the button was tapped twice.
    tap(popup, "BtnTryIt");
    EXPECT_EQ(countOf("java ShowRewardVideo"), 1);
    AdMob::nativeRewarded();
    AdMob::nativeRewardedVideoAdClosed();
    advance(0.5);
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{"msg chance_watch_msg"});
}

TEST_F(PopupChanceTest, ThePopupIsTheListenerWhileItLives) {
    PopupChance* popup = open<PopupChance>();
    // The cast gives the address of the listener part inside the popup, which is the pointer type
    // the helper returns.
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), static_cast<AdmobListener*>(popup));
    tap(popup, "BtnNo");
    advance(0.5);
    ASSERT_FALSE(isOpen(popup));
    // Destroyed at the end of the tick that removed it.
    step();
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), nullptr);

    // A later listener is left alone by an earlier popup's end.
    PopupChance* first = open<PopupChance>();
    // Opening a second popup takes over the registration while the first is still alive.
    PopupChance* second = open<PopupChance>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), static_cast<AdmobListener*>(second));
    first->removeFromParent();
    // Lets the first popup be destroyed. Its end may clear the registration only if it is still
    // the listener itself, or the second popup would stop hearing about videos.
    step();
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), static_cast<AdmobListener*>(second));
}

TEST_F(PopupChanceTest, TheVideoOfAPopupThatClosedReachesNobody) {
    admobReady = true;
    PopupChance* popup = openAndSettle();
    tap(popup, "BtnWatchAds");
    // "No" still works while the popup waits for a video, so the popup can be gone before the
    // video ends.
    tap(popup, "BtnNo");
    advance(1.0);
    ASSERT_FALSE(isOpen(popup));

    // The helper has no listener by now, so a reward and a close must pass without a message, and
    // nothing remains to ask for the next video.
    AdMob::nativeRewarded();
    AdMob::nativeRewardedVideoAdClosed();
    advance(1.0);

    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{"msg chance_no_msg"});
    EXPECT_EQ(countOf(reload()), 0);
}

} // namespace
