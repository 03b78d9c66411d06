// The rewarded-video cycle through the game's ad bridge and the desktop host: loads per ads
// mode, watching to the end, closing early, failed loads, the fallback to Unity Ads, offline.
#include "HostTestSupport.h"
#include "engine/input/EventListenerKeyboard.h"
#include "host/AdmobStandIn.h"
#include "host/UnityAdsStandIn.h"
#include "host/VideoOverlay.h"
#include "host/VideoPlayer.h"
#include "platform/UnityAdsJNI.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::VideoOverlay;
using Events = std::vector<std::string>;

class VideoCycleTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The base SetUp destroys the helper, so a listener set before it would be lost with the
        // old instance.
        AdmobHelper::getInstance()->setListener(&listener);
    }
    void TearDown() override {
        // Detached first, because the listener is a member of this fixture and the base TearDown
        // goes on to uninstall the host.
        AdmobHelper::getInstance()->setListener(nullptr);
        HostTest::TearDown();
    }

    VideoOverlay* overlayOnScene() const {
        // Gives null both when no child has that name and when the child is of another type, so
        // callers can use it to test for the overlay's absence.
        return dynamic_cast<VideoOverlay*>(scene->getChildByName(VideoOverlay::kName));
    }

    // Plays the video on screen for `seconds`, then taps its close button (or presses the back
    // key) and lets the host deliver what follows.
    void watchAndClose(double seconds, bool backKey = false) {
        run(seconds);
        VideoOverlay* overlay = overlayOnScene();
        ASSERT_NE(overlay, nullptr);
        if (backKey) {
            engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
            dispatcher.dispatchKey(engine::KeyCode::eBack, true);
            dispatcher.dispatchKey(engine::KeyCode::eBack, false);
        } else {
            tap(overlay->getCloseButtonCenter());
        }
        run(2 * hosttest::kFrame);
    }

    // A listener of the game below the video that counts the keys it hears.
    void addGameKeyCatcher() {
        engine::Node* game = engine::Node::create();
        scene->addChild(game, 10);
        engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode) { ++gameKeys; };
        engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            keys, game);
    }

    int gameKeys = 0;

    hosttest::RecordingAdListener listener;
};

TEST_F(VideoCycleTest, AdmobVideoWatchedToTheEndEarnsTheReward) {
    install(AdsMode::eReady);
    AdmobHelper* helper = AdmobHelper::getInstance();
    helper->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(), true);
    // The ready mode loads in half a second: 0.45 is still short of it, and the further 0.1 brings
    // the total to 0.55, just past it.
    run(0.45);
    EXPECT_FALSE(helper->isRewardLoaded());
    EXPECT_TRUE(listener.events.empty());
    run(0.1);
    EXPECT_EQ(listener.events, Events{"loaded"});
    ASSERT_TRUE(helper->isAdmobRewardLoaded());

    helper->showRewardAd();
    ASSERT_NE(overlayOnScene(), nullptr);
    EXPECT_EQ(overlayOnScene()->getLocalZOrder(), VideoOverlay::kZOrder);
    // Nothing reaches the game while it is still inside its own call.
    EXPECT_EQ(listener.events, Events{"loaded"});
    run(hosttest::kFrame);
    EXPECT_EQ(listener.events, (Events{"loaded", "opened", "started"}));

    watchAndClose(5.0);
    EXPECT_EQ(listener.events, (Events{"loaded", "opened", "started", "rewarded", "closed"}));
    EXPECT_EQ(overlayOnScene(), nullptr);
    EXPECT_FALSE(desktop.getVideoPlayer()->isPlaying());
    // The video was used up; the game asks for the next one itself.
    EXPECT_FALSE(helper->isAdmobRewardLoaded());
}

TEST_F(VideoCycleTest, TheHostTellsWhenItsUpdateNextHasWork) {
    // Infinity means that no update is needed until something is asked of the host.
    EXPECT_TRUE(std::isinf(desktop.secondsUntilNextUpdate())) << "not installed";
    install(AdsMode::eReady);
    EXPECT_TRUE(std::isinf(desktop.secondsUntilNextUpdate())) << "nothing asked for";
    AdmobHelper* helper = AdmobHelper::getInstance();
    helper->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(), true);
    EXPECT_NEAR(desktop.secondsUntilNextUpdate(), 0.5, 1e-6) << "the load under way";
    run(0.2);
    // The tolerance is wider than above because the time left is now the result of twelve float
    // steps taken from 0.5.
    EXPECT_NEAR(desktop.secondsUntilNextUpdate(), 0.3, 1e-3);
    // Brings the total to 0.55 seconds, past the load time, so the wait goes back to infinity once
    // the result has been delivered.
    run(0.35);
    ASSERT_TRUE(helper->isAdmobRewardLoaded());
    EXPECT_TRUE(std::isinf(desktop.secondsUntilNextUpdate())) << "loaded and reported";
    helper->showRewardAd();
    EXPECT_EQ(desktop.secondsUntilNextUpdate(), 0.0) << "callbacks wait, the video plays";
    run(hosttest::kFrame);
    EXPECT_EQ(desktop.secondsUntilNextUpdate(), 0.0) << "the countdown runs every frame";
}

struct CloseCase {
    const char* name;
    bool unity;
    double watchedSeconds;
    bool rewarded;
    // Closed by the back key rather than the close button.
    bool backKey = false;
};

std::ostream& operator<<(std::ostream& out, const CloseCase& c) {
    return out << c.name;
}

class VideoClose : public VideoCycleTest, public ::testing::WithParamInterface<CloseCase> {};

// Only a video closed after its countdown earns the reward, on either network; the close is
// reported in every case, after the reward. The back key is the close button, and the game
// below hears no key while the video is up.
TEST_P(VideoClose, RewardOnlyAfterTheCountdown) {
    const CloseCase& c = GetParam();
    install(AdsMode::eReady);
    addGameKeyCatcher();
    AdmobHelper* helper = AdmobHelper::getInstance();
    if (c.unity) {
        // AdMob was never asked for a video, so the offer falls to Unity Ads.
        helper->initUnityAdsFunc();
    } else {
        helper->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(), true);
    }
    run(0.6);
    ASSERT_TRUE(helper->isRewardLoaded());
    EXPECT_EQ(helper->isAdmobRewardLoaded(), !c.unity);
    listener.events.clear();
    helper->showRewardAd();
    watchAndClose(c.watchedSeconds, c.backKey);

    EXPECT_EQ(gameKeys, 0);
    Events expected;
    if (!c.unity) {
        expected = {"opened", "started"};
    }
    if (c.rewarded) {
        expected.push_back("rewarded");
    }
    expected.push_back("closed");
    EXPECT_EQ(listener.events, expected);
    EXPECT_EQ(overlayOnScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoClose,
                         ::testing::Values(CloseCase{"AdmobEarly", false, 2.0, false},
                                           CloseCase{"AdmobJustBeforeTheEnd", false, 4.9, false},
                                           CloseCase{"AdmobAtTheEnd", false, 5.0, true},
                                           CloseCase{"AdmobLongAfter", false, 9.0, true},
                                           CloseCase{"UnityEarly", true, 0.5, false},
                                           CloseCase{"UnityAtTheEnd", true, 5.0, true},
                                           CloseCase{"BackKeyEarly", false, 2.0, false, true},
                                           CloseCase{"BackKeyAtTheEnd", false, 5.0, true, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

TEST_F(VideoCycleTest, FailingModeFailsAdmobAndFallsBackToUnityAds) {
    install(AdsMode::eFailing);
    startAdBridge();
    AdmobHelper* helper = AdmobHelper::getInstance();
    // In the failing mode AdMob gives its answer after one second, so 0.95 is still silent and
    // 1.05 has the failure.
    run(0.95);
    EXPECT_TRUE(listener.events.empty());
    run(0.1);
    EXPECT_EQ(listener.events, Events{"failed"});
    EXPECT_FALSE(helper->isRewardLoaded());

    // The total is now 2.95 seconds, just short of the three that Unity Ads takes in this mode;
    // the 0.1 below carries it past.
    run(1.9);
    EXPECT_FALSE(helper->isUnityRewardLoaded());
    EXPECT_STREQ(UnityAdsGetPlacementState("rewardedVideo"), "WAITING");
    run(0.1);
    ASSERT_TRUE(helper->isRewardLoaded());
    EXPECT_FALSE(helper->isAdmobRewardLoaded());

    helper->showRewardAd();
    ASSERT_NE(overlayOnScene(), nullptr);
    watchAndClose(5.0);
    // The earlier AdMob failure stays in the list, and the Unity video adds no opened or started
    // event.
    EXPECT_EQ(listener.events, (Events{"failed", "rewarded", "closed"}));

    // Unity Ads fills its placement again by itself, as slowly as the first time.
    EXPECT_FALSE(helper->isRewardLoaded());
    // The refill takes three seconds again. watchAndClose already ran two frames after the tap, so
    // this stops at about 2.93 and the next 0.2 goes past the end.
    run(2.9);
    EXPECT_FALSE(helper->isRewardLoaded());
    run(0.2);
    EXPECT_TRUE(helper->isUnityRewardLoaded());
}

TEST_F(VideoCycleTest, SlowModeKeepsThePlayerWaitingSixSeconds) {
    install(AdsMode::eSlow);
    startAdBridge();
    AdmobHelper* helper = AdmobHelper::getInstance();
    run(5.9);
    EXPECT_FALSE(helper->isRewardLoaded());
    EXPECT_TRUE(listener.events.empty());
    // Both networks take six seconds in this mode, so one step from 5.9 to 6.1 fills them both.
    run(0.2);
    EXPECT_EQ(listener.events, Events{"loaded"});
    EXPECT_TRUE(helper->isAdmobRewardLoaded());
    EXPECT_TRUE(helper->isUnityRewardLoaded());
}

TEST_F(VideoCycleTest, OfflineModeHasNoVideoAnywhere) {
    install(AdsMode::eOffline);
    desktop.reportInternetAtStart();
    startAdBridge();
    AdmobHelper* helper = AdmobHelper::getInstance();
    EXPECT_FALSE(helper->getInternetConnected());
    // The forced request at start-up fails at once: on the first frame.
    run(hosttest::kFrame);
    EXPECT_EQ(listener.events, Events{"failed"});
    // Longer than the six seconds of the slow mode, so a late fill or a repeated failure would
    // show.
    run(10.0);
    EXPECT_FALSE(helper->isRewardLoaded());
    EXPECT_STREQ(UnityAdsGetPlacementState("rewardedVideo"), "NO_FILL");

    // Asking to show with nothing loaded puts up no overlay and sends no event, not even a close.
    helper->showRewardAd();
    EXPECT_EQ(overlayOnScene(), nullptr);
    run(1.0);
    EXPECT_EQ(listener.events, Events{"failed"});
}

TEST_F(VideoCycleTest, ASecondShowWhileAVideoPlaysIsRefused) {
    install(AdsMode::eReady);
    startAdBridge();
    run(0.6);
    AdmobHelper* helper = AdmobHelper::getInstance();
    helper->showRewardAd();
    // A second press of the watch button: AdMob's video is on screen, Unity's is ready, and
    // neither may start a second video over the first.
    helper->showRewardAd();
    std::size_t overlays = 0;
    for (engine::Node* child : scene->getChildren()) {
        overlays += child->getName() == VideoOverlay::kName ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1u);
    // The refused press must not use up Unity's video, which stays ready for the next offer.
    EXPECT_TRUE(helper->isUnityRewardLoaded());
    watchAndClose(5.0);
    // One set of events in all: the second press adds no opened or closed of its own.
    EXPECT_EQ(listener.events, (Events{"loaded", "opened", "started", "rewarded", "closed"}));
}

TEST_F(VideoCycleTest, ASceneChangeEndsTheVideoWithoutReward) {
    install(AdsMode::eReady);
    startAdBridge();
    run(0.6);
    AdmobHelper::getInstance()->showRewardAd();
    run(1.0);
    // Leaves only what the scene change causes; the opened and started events came before it.
    listener.events.clear();
    // The overlay belongs to the old scene and goes with it. The fixture's scene member still
    // names that old scene, so the check below asks the video player and not overlayOnScene.
    engine::Director::shared().replaceScene(engine::Scene::create());
    run(0.1);
    EXPECT_EQ(listener.events, Events{"closed"});
    EXPECT_FALSE(desktop.getVideoPlayer()->isPlaying());
}

TEST_F(VideoCycleTest, LoadResultsWithNoPopupWaitingReachAnalytics) {
    // With no listener the reward result is written to analytics as well; in the offline test
    // below the listener takes it and the file has no such line.
    AdmobHelper::getInstance()->setListener(nullptr);
    install(AdsMode::eReady);
    startAdBridge();
    run(0.6);
    EXPECT_EQ(
        hosttest::readLines(dataDir() + "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"category":"reward_ads","label":"reward_loadsuccessful_GameLayer","value1":0.0,"value2":0.0})",
            R"({"category":"reward_ads","label":"banner_loadsuccessful","value1":0.0,"value2":0.0})",
            R"({"category":"reward_ads","label":"interstitial_loadsuccessful","value1":0.0,"value2":0.0})"}));
    // A loaded banner stays hidden, because startAdBridge ends its requests with
    // showBanner(false).
    EXPECT_FALSE(desktop.getAdmob()->isBannerVisible());
}

TEST_F(VideoCycleTest, FailedDisplayUnitsAreReportedOffline) {
    install(AdsMode::eOffline);
    startAdBridge();
    // Offline requests fail on the first update, so one frame is enough for both lines and the
    // listener's event.
    run(hosttest::kFrame);
    EXPECT_EQ(
        hosttest::readLines(dataDir() + "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"category":"reward_ads","label":"banner_loadfailed","value1":0.0,"value2":0.0})",
            R"({"category":"reward_ads","label":"interstitial_loadfailed","value1":0.0,"value2":0.0})"}));
    EXPECT_EQ(listener.events, Events{"failed"});
}

} // namespace
