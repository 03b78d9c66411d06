// The popups' shared fixture.
#include "popups/PopupTest.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNINatives.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace popuptest {

namespace {

// Texts as they are, numbers as %g: "googleTracking reward_ads watchgift 0 0".
std::string describeCall(const std::string& name, const std::vector<engine::JavaValue>& args) {
    // An argument of another kind adds its separating space but no text.
    std::string text = name;
    for (const engine::JavaValue& arg : args) {
        text += ' ';
        if (arg.kind() == engine::JavaValue::Kind::eString) {
            text += arg.asString();
        } else if (arg.kind() == engine::JavaValue::Kind::eDouble) {
            char buffer[32];
            // The %g format drops needless zeros, so a double of 0.0 reads "0" and 1.5 reads
            // "1.5". It prints six significant digits at the most, which fits the buffer for any
            // double.
            std::snprintf(buffer, sizeof buffer, "%g", arg.asDouble());
            text += buffer;
        }
    }
    return text;
}

// The messages the real popups post when they close. A new popup's message has to be added here,
// or watched by its own fixture, before a test can see it on the timeline.
const char* const kPopupMessages[] = {"gameover_replay_msg", "play_on_continue_msg",
                                      "play_on_giveup_msg",  "pause_replay_msg",
                                      "chance_watch_msg",    "chance_no_msg"};

} // namespace

std::vector<VideoEnding> videoEndings() {
    using AdMob = AdmobRewardedVideoListenerNatives;
    // Left empty on purpose: an empty function tests as false, which is how the tests and the
    // faked show call know that nothing is reported at that moment.
    const std::function<void()> nothing;
    const std::function<void()> reward = [] { AdMob::nativeRewarded(); };
    const std::function<void()> close = [] { AdMob::nativeRewardedVideoAdClosed(); };
    // The reward comes before the close, so the popup already knows of it when the close makes it
    // choose its message.
    const std::function<void()> rewardAndClose = [] {
        AdMob::nativeRewarded();
        AdMob::nativeRewardedVideoAdClosed();
    };
    // AdMob reports the reward and the close as two events, so they can be split around the end of
    // the show call. Unity Ads reports both in one call, whose flag tells whether the video was
    // watched, so it has no split case.
    return {
        {"AdMob watched to the end", false, nothing, rewardAndClose, true},
        {"AdMob closed early", false, nothing, close, false},
        {"AdMob reward during the show call", false, reward, close, true},
        {"AdMob reward and close during the show call", false, rewardAndClose, nothing, true},
        {"Unity Ads watched to the end", true, nothing, [] { UnityAdsJNINatives::reward(0, true); },
         true},
        {"Unity Ads closed early", true, nothing, [] { UnityAdsJNINatives::reward(0, false); },
         false},
        {"Unity Ads watched during the show call", true,
         [] { UnityAdsJNINatives::reward(0, true); }, nothing, true},
    };
}

void PopupTest::SetUp() {
    SceneHarness::SetUp();
    // The stack and the ad helper outlive a fixture. Starting from new instances keeps entries and
    // listeners of an earlier test out of this one.
    PopupManager::destroyInstance();
    AdmobHelper::destroyInstanceForTests();
    ServiceConfig::shared().resetToDefaults();
    for (const char* message : kPopupMessages) {
        watchMessage(message);
    }
    // The signature is part of what a method is registered under: here two strings and two
    // doubles, returning nothing. It has to match the one the game's call uses.
    fake(NativeUtils::kJavaClassPath, "googleTracking",
         "(Ljava/lang/String;Ljava/lang/String;DD)V");
    fake(NativeUtils::kJavaClassPath, "rateApp", "()V");
    fake(NativeUtils::kJavaClassPath, "shareGame",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    fake(NativeUtils::kJavaClassPath, "showLeaderboard", "(Ljava/lang/String;)V");
    // The last argument marks a call that shows a video, which lets a test play the video's events
    // from inside it.
    fake(AdmobHelper::kJavaClassPath, "ShowRewardVideo", "()V", true);
    fake(AdmobHelper::kJavaClassPath, "LoadRewardAd", "(Ljava/lang/String;)V");
    fake(UnityAdsJNINatives::kJavaClassPath, "UnityAdsShow", "(Ljava/lang/String;)V", true);
    fakeReadyTests();
    // Online, so that the popups' reload after a video reaches the Java side.
    AdmobHelper::getInstance()->setInternetConnected(true);
}

void PopupTest::TearDown() {
    // The scene goes first: destroyed popups still reach the ad bridge and the stack.
    SceneHarness::TearDown();
    // Both are created anew by the next getInstance(), so a popup destroyed after this point would
    // leave a fresh instance behind for the next test.
    AdmobHelper::destroyInstanceForTests();
    PopupManager::destroyInstance();
    ServiceConfig::shared().resetToDefaults();
}

// Looks at the scene's direct children, where open() puts a popup. It stays true during the
// closing animation, when the popup is already off the stack.
bool PopupTest::isOpen(const BasePopup* popup) const {
    for (const engine::Node* child : scene->getChildren()) {
        if (child == popup) {
            return true;
        }
    }
    return false;
}

// The touch goes through the dispatcher and not straight to the widget, so a disabled button or
// something lying above it has its effect. A missing node fails the test but ends just this
// helper, not the test that called it.
void PopupTest::tap(BasePopup* popup, const std::string& name) {
    engine::Node* node = find(popup, name);
    ASSERT_NE(node, nullptr) << name;
    tapAt(node->convertToWorldSpaceAR(engine::Vec2()));
}

void PopupTest::tapAt(const engine::Vec2& worldPoint) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    // Press and release happen at one point with no step between them, so the clock stands still
    // during a tap and now() taken before it is the time of the tap.
    dispatcher.dispatchTouchBegan(0, worldPoint);
    dispatcher.dispatchTouchEnded(0, worldPoint);
}

void PopupTest::fake(const std::string& classPath, const std::string& name,
                     const std::string& signature, bool showsVideo) {
    // The handler keeps a pointer to the fixture, so it must not be called once the fixture is
    // gone. The name is copied, because the caller's string ends with this call.
    ASSERT_TRUE(engine::JavaBridge::shared().registerStaticMethod(
        classPath, name, signature,
        [this, name, showsVideo](const std::vector<engine::JavaValue>& args) {
            // Recorded before the video's events run, so the show call comes ahead of everything
            // they cause on the timeline.
            record("java " + describeCall(name, args));
            if (showsVideo && whileShowingVideo) {
                whileShowingVideo();
            }
            return engine::JavaValue();
        }));
}

void PopupTest::fakeReadyTests() {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    ASSERT_TRUE(bridge.registerStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z",
                                            [this](const std::vector<engine::JavaValue>&) {
                                                // The flag is read at each question, not at
                                                // registration, so a test can make a video appear or
                                                // vanish while a popup is open.
                                                return engine::JavaValue::ofBool(admobReady);
                                            }));
    ASSERT_TRUE(bridge.registerStaticMethod(UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady",
                                            "(Ljava/lang/String;)Z",
                                            [this](const std::vector<engine::JavaValue>&) {
                                                return engine::JavaValue::ofBool(unityReady);
                                            }));
}

} // namespace popuptest
