// The composition root: every Java method the game calls is registered with its exact class and
// signature, taken back on uninstall, and the start-up internet report follows the ads mode.
#include "HostTestSupport.h"
#include "engine/java/JavaBridge.h"
#include "platform/AdmobListenerNatives.h"
#include "platform/AppActivityNatives.h"
#include "platform/UnityAdsJNI.h"
#include "platform/UnityAdsJNINatives.h"
#include "support/LogCapture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using host::AdsMode;

// Compares a hand-written table of class paths, names and signatures with what the JavaBridge
// holds after an install and after an uninstall. The bridge and AdmobHelper are shared by the
// whole process, so the tests lean on the HostTest fixture to uninstall the host and destroy the
// helper around each of them. The parameterized suite sets the opposite connection state, installs
// a mode and expects the start-up report to overwrite it. The remaining tests pin down an update
// with no install and a second install on top of the first.
struct JavaMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};

// Repeated as literals instead of being taken from the kJavaClassPath constants, because a test
// below compares the two. JNI writes class names with slashes, not dots.
const char* const kAdmob = "com/fusecell/app/AdmobHelper";
const char* const kUnity = "com/fusecell/app/UnityAdsJNI";
const char* const kNative = "com/fusecell/app/NativeUtils";
const char* const kS = "(Ljava/lang/String;)V";
const char* const kSSS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Written out by hand from the game's calls, so a wrong class path or signature in the host
// shows here rather than as an offer that silently never appears.
const std::vector<JavaMethod> kEveryMethod = {
    {kAdmob, "LoadRewardAd", kS},
    {kAdmob, "LoadBannerAd", kS},
    {kAdmob, "LoadInterstitialAd", kS},
    {kAdmob, "ShowBanner", "(Z)V"},
    {kAdmob, "IsRewardLoaded", "()Z"},
    {kAdmob, "ShowRewardVideo", "()V"},
    {kUnity, "UnityAdsInitialize", "(Ljava/lang/String;Z)V"},
    {kUnity, "UnityAdsIsReady", "(Ljava/lang/String;)Z"},
    {kUnity, "UnityAdsShow", kS},
    {kUnity, "UnityAdsGetDebugMode", "()Z"},
    {kUnity, "UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;"},
    {kUnity, "UnityAdsGetVersion", "()Ljava/lang/String;"},
    {kUnity, "UnityAdsIsInitialized", "()Z"},
    {kUnity, "UnityAdsIsSupported", "()Z"},
    {kUnity, "UnityAdsSetDebugMode", "(Z)V"},
    {kNative, "googleTracking", "(Ljava/lang/String;Ljava/lang/String;DD)V"},
    {kNative, "rateApp", "()V"},
    {kNative, "shareGame", kSSS},
    {kNative, "shareGame", "()V"},
    {kNative, "shareDialog", kSSS},
    {kNative, "submitScore", "(Ljava/lang/String;J)V"},
    {kNative, "showLeaderboard", kS},
    {kNative, "showLeaderboards", "()V"},
    {kNative, "isSignedIn", "()Z"},
    {kNative, "gameServicesSignIn", "()V"},
    {kNative, "gameServicesSignOut", "()V"},
    {kNative, "unlockAchievement", kS},
    {kNative, "incrementAchievement", "(Ljava/lang/String;I)V"},
    {kNative, "showAchievements", "()V"},
    {kNative, "openLink", kS},
    {kNative, "openAppPackage", kS},
    {kNative, "postATweet", kS},
    {kNative, "inCloudSaveOrUpdate", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V"},
    {kNative, "inCloudLoad", kS},
};

class DesktopHostTest : public hosttest::HostTest {};

TEST_F(DesktopHostTest, InstallRegistersEveryJavaMethodAndUninstallTakesThemBack) {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    // Someone else's method on one of our classes must survive our uninstall.
    bridge.registerStaticMethod(
        kNative, "customMethod", "()V",
        [](const std::vector<engine::JavaValue>&) { return engine::JavaValue(); });
    // The custom method is already registered at this point, so the uninstall below has to tell
    // the host's own entries from one that was there first.
    install(AdsMode::eReady);
    for (const JavaMethod& method : kEveryMethod) {
        EXPECT_TRUE(bridge.hasStaticMethod(method.classPath, method.name, method.signature))
            << method.classPath << "." << method.name << method.signature;
    }
    // TearDown calls uninstall again after the test body, so a second call on a host already taken
    // down has to be harmless.
    desktop.uninstall();
    EXPECT_FALSE(desktop.isInstalled());
    for (const JavaMethod& method : kEveryMethod) {
        EXPECT_FALSE(bridge.hasStaticMethod(method.classPath, method.name, method.signature))
            << method.classPath << "." << method.name << method.signature;
    }
    // This entry shares its class path with the NativeUtils rows, so an uninstall that dropped
    // whole classes instead of single methods would fail here.
    EXPECT_TRUE(bridge.hasStaticMethod(kNative, "customMethod", "()V"));
}

TEST_F(DesktopHostTest, TheClassPathsAreTheGames) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(AdmobHelper::kJavaClassPath, kAdmob);
    EXPECT_STREQ(UnityAdsJNINatives::kJavaClassPath, kUnity);
    EXPECT_STREQ(NativeUtils::kJavaClassPath, kNative);
}

struct InternetCase {
    AdsMode mode;
    bool connected;
};

std::ostream& operator<<(std::ostream& out, const InternetCase& c) {
    return out << host::HostOptions::adsModeName(c.mode);
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class InternetReport : public DesktopHostTest,
                       public ::testing::WithParamInterface<InternetCase> {};

TEST_P(InternetReport, FollowsTheAdsMode) {
    const InternetCase& c = GetParam();
    // Start from the other answer, so the report has to change it.
    AdmobHelper::getInstance()->setInternetConnected(!c.connected);
    install(c.mode);
    // The capture starts after install, so only lines written by the report are compared.
    // Comparing the whole list also proves that the report logs exactly one line.
    testsupport::LogCapture log;
    desktop.reportInternetAtStart();
    EXPECT_EQ(AdmobHelper::getInstance()->getInternetConnected(), c.connected);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{c.connected ? "AdmobHelper setInternetConnected true"
                                                   : "AdmobHelper setInternetConnected false"});
}

// Slow and failing ads still count as connected; only the offline mode reports false.
INSTANTIATE_TEST_SUITE_P(Modes, InternetReport,
                         ::testing::Values(InternetCase{AdsMode::eReady, true},
                                           InternetCase{AdsMode::eSlow, true},
                                           InternetCase{AdsMode::eFailing, true},
                                           InternetCase{AdsMode::eOffline, false}),
                         [](const ::testing::TestParamInfo<InternetCase>& paramInfo) {
                             // The mode's name becomes part of the test name, so it has to be
                             // unique in the suite and made of letters, digits or underscores.
                             return host::HostOptions::adsModeName(paramInfo.param.mode);
                         });

TEST_F(DesktopHostTest, UpdateDoesNothingBeforeInstall) {
    desktop.update(1.0f);
    EXPECT_EQ(desktop.getVideoPlayer(), nullptr);
    EXPECT_FALSE(AdmobHelper::getInstance()->isRewardLoaded());
}

TEST_F(DesktopHostTest, InstallingAgainStartsOverWithTheNewMode) {
    install(AdsMode::eReady);
    AdmobHelper::getInstance()->initUnityAdsFunc();
    // Installed on top of the first host with no uninstall between, and with a Unity request
    // already made under the ready mode.
    install(AdsMode::eOffline);
    AdmobHelper::getInstance()->initUnityAdsFunc();
    // Two seconds is well past the time the ready mode needs to fill a placement, so a load left
    // over from the first install would show as a loaded reward here.
    run(2.0);
    EXPECT_FALSE(AdmobHelper::getInstance()->isRewardLoaded());
    EXPECT_STREQ(UnityAdsGetPlacementState("rewardedVideo"), "NO_FILL");
}

} // namespace
