// The popups' shared fixture.
#include "popups/PopupTest.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "platform/AdmobHelper.h"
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
    std::string text = name;
    for (const engine::JavaValue& arg : args) {
        text += ' ';
        if (arg.kind() == engine::JavaValue::Kind::eString) {
            text += arg.asString();
        } else if (arg.kind() == engine::JavaValue::Kind::eDouble) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", arg.asDouble());
            text += buffer;
        }
    }
    return text;
}

const char* const kPopupMessages[] = {"gameover_replay_msg", "play_on_continue_msg",
                                      "play_on_giveup_msg",  "pause_replay_msg",
                                      "chance_watch_msg",    "chance_no_msg"};

} // namespace

void PopupTest::SetUp() {
    SceneHarness::SetUp();
    PopupManager::destroyInstance();
    AdmobHelper::destroyInstanceForTests();
    ServiceConfig::shared().resetToDefaults();
    for (const char* message : kPopupMessages) {
        watchMessage(message);
    }
    fake(NativeUtils::kJavaClassPath, "googleTracking",
         "(Ljava/lang/String;Ljava/lang/String;DD)V");
    fake(NativeUtils::kJavaClassPath, "rateApp", "()V");
    fake(NativeUtils::kJavaClassPath, "shareGame",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    fake(NativeUtils::kJavaClassPath, "showLeaderboard", "(Ljava/lang/String;)V");
    fake(AdmobHelper::kJavaClassPath, "ShowRewardVideo", "()V");
    fake(AdmobHelper::kJavaClassPath, "LoadRewardAd", "(Ljava/lang/String;)V");
    fake(UnityAdsJNINatives::kJavaClassPath, "UnityAdsShow", "(Ljava/lang/String;)V");
    fakeReadyTests();
}

void PopupTest::TearDown() {
    // The scene goes first: destroyed popups still reach the ad bridge and the stack.
    SceneHarness::TearDown();
    AdmobHelper::destroyInstanceForTests();
    PopupManager::destroyInstance();
    ServiceConfig::shared().resetToDefaults();
}

bool PopupTest::isOpen(const BasePopup* popup) const {
    for (const engine::Node* child : scene->getChildren()) {
        if (child == popup) {
            return true;
        }
    }
    return false;
}

void PopupTest::tap(BasePopup* popup, const std::string& name) {
    engine::Node* node = find(popup, name);
    ASSERT_NE(node, nullptr) << name;
    tapAt(node->convertToWorldSpaceAR(engine::Vec2()));
}

void PopupTest::tapAt(const engine::Vec2& worldPoint) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    dispatcher.dispatchTouchBegan(0, worldPoint);
    dispatcher.dispatchTouchEnded(0, worldPoint);
}

void PopupTest::fake(const std::string& classPath, const std::string& name,
                     const std::string& signature) {
    ASSERT_TRUE(engine::JavaBridge::shared().registerStaticMethod(
        classPath, name, signature, [this, name](const std::vector<engine::JavaValue>& args) {
            record("java " + describeCall(name, args));
            return engine::JavaValue();
        }));
}

void PopupTest::fakeReadyTests() {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    ASSERT_TRUE(bridge.registerStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z",
                                            [this](const std::vector<engine::JavaValue>&) {
                                                return engine::JavaValue::ofBool(admobReady);
                                            }));
    ASSERT_TRUE(bridge.registerStaticMethod(UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady",
                                            "(Ljava/lang/String;)Z",
                                            [this](const std::vector<engine::JavaValue>&) {
                                                return engine::JavaValue::ofBool(unityReady);
                                            }));
}

} // namespace popuptest
