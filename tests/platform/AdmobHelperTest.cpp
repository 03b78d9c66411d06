// The ad bridge's singleton: its state, the Java call behind every operation, and the choice
// between AdMob and the Unity Ads fallback when testing for and showing a rewarded video.
#include "platform/AdmobHelper.h"

#include "engine/java/JavaValue.h"
#include "platform/JavaCallRecorder.h"
#include "platform/RecordingAdmobListener.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNINatives.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::JavaValue;
using platformtests::JavaCallRecorder;
using platformtests::RecordingAdmobListener;
using testsupport::LogCapture;

// These are JNI signatures: both take one String, and the first returns a boolean while the second
// returns nothing. A fake with another signature is not found, so they must match what the helper
// asks for.
constexpr const char* kIsReadySignature = "(Ljava/lang/String;)Z";
constexpr const char* kShowSignature = "(Ljava/lang/String;)V";
// Recorded arguments begin with a type tag, S: for a string and Z: for a boolean, so a value
// passed with the wrong type does not compare equal.
const std::vector<std::string> kRewardedPlacementArg = {"S:rewardedVideo"};

// Only the four operations every listener must have: the other ten keep their defaults.
class MinimalListener : public AdmobListener {
public:
    void onRewarded() override {}
    void onRewardedVideoAdClosed() override {}
    void onRewardedVideoAdFailedToLoad() override {}
    void onRewardedVideoAdLoaded() override {}
};

class AdmobHelperTest : public ::testing::Test {
protected:
    // Gives each test a new helper, without the listener and internet flag that an earlier test
    // may have set on the shared one.
    void SetUp() override { AdmobHelper::destroyInstanceForTests(); }
    void TearDown() override {
        AdmobHelper::destroyInstanceForTests();
        // One test below loads a game id into the shared configuration, which would otherwise stay
        // there for tests that run later.
        ServiceConfig::shared().resetToDefaults();
    }

    // Fetches the instance again on each call, so state that a test reads back must live in the
    // singleton itself.
    AdmobHelper& helper() { return *AdmobHelper::getInstance(); }

    // A network's ready test answering `ready`, and its show method to be called.
    void fakeAdmob(bool ready) {
        // A failing ASSERT leaves this function only, not the calling test; the test goes on but
        // is marked as failed.
        ASSERT_TRUE(admob.fake("IsRewardLoaded", "()Z", JavaValue::ofBool(ready)));
        ASSERT_TRUE(admob.fake("ShowRewardVideo", "()V"));
    }
    void fakeUnity(bool ready) {
        // Unlike the AdMob test, this one takes an argument, the placement name, which is why its
        // signature differs.
        ASSERT_TRUE(unity.fake("UnityAdsIsReady", kIsReadySignature, JavaValue::ofBool(ready)));
        ASSERT_TRUE(unity.fake("UnityAdsShow", kShowSignature));
    }

    // Keeps the call order and repeats, so comparing with a list such as UnityAdsIsReady,
    // UnityAdsShow also checks that the ready test came first.
    std::vector<std::string> namesOf(const JavaCallRecorder& recorder) const {
        std::vector<std::string> names;
        for (const JavaCallRecorder::Call& call : recorder.calls()) {
            names.push_back(call.name);
        }
        return names;
    }

    // Each recorder listens to one Java class, which lets a test tell calls to AdMob from calls to
    // Unity Ads.
    JavaCallRecorder admob{AdmobHelper::kJavaClassPath};
    JavaCallRecorder unity{UnityAdsJNINatives::kJavaClassPath};
    LogCapture log;
};

// ---- Singleton and state ----------------------------------------------------------------------

TEST_F(AdmobHelperTest, TheInstanceIsMadeOnceAndStartsWithoutListenerAndOffline) {
    AdmobHelper* first = AdmobHelper::getInstance();

    EXPECT_EQ(AdmobHelper::getInstance(), first);
    EXPECT_EQ(first->getListener(), nullptr);
    EXPECT_FALSE(first->getInternetConnected());
}

TEST_F(AdmobHelperTest, ALaterListenerReplacesTheEarlierOneAndNullClearsIt) {
    // Creating this object is a check in itself: a further pure virtual method in AdmobListener
    // would make the class abstract and stop this from compiling.
    MinimalListener first;
    RecordingAdmobListener second;

    helper().setListener(&first);
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), &first);
    helper().setListener(&second);
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), &second);
    // Null is a valid argument and means that nobody is listening; it does not leave the previous
    // listener in place.
    helper().setListener(nullptr);
    EXPECT_EQ(AdmobHelper::getInstance()->getListener(), nullptr);
}

TEST_F(AdmobHelperTest, TheInternetFlagKeepsWhatWasSet) {
    // True comes first because the flag starts as false, so a setter that did nothing would be
    // caught here.
    helper().setInternetConnected(true);
    EXPECT_TRUE(AdmobHelper::getInstance()->getInternetConnected());
    helper().setInternetConnected(false);
    EXPECT_FALSE(AdmobHelper::getInstance()->getInternetConnected());
}

// ---- Loading ----------------------------------------------------------------------------------

TEST_F(AdmobHelperTest, LoadRewardAdAsksJavaWhenForcedOrOnline) {
    ASSERT_TRUE(admob.fake("LoadRewardAd", "(Ljava/lang/String;)V"));
    // The table covers the four combinations of the two flags. Only the last, unforced and
    // offline, may refuse to load.
    const struct {
        bool force;
        bool online;
        bool loads;
    } cases[] = {
        {true, false, true},
        {true, true, true},
        {false, true, true},
        {false, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("force ") + (test.force ? "on" : "off") + ", " +
                     (test.online ? "online" : "offline"));
        // The recorder is shared by the four cases and is not cleared, so each one checks for a
        // single additional call.
        const size_t callsBefore = admob.calls().size();
        log.clear();
        // Setting the flag directly writes no log line, whereas the native internet reports do.
        // The log checked below therefore holds loadRewardAd's line alone.
        helper().setInternetConnected(test.online);

        helper().loadRewardAd("rv-unit-1", test.force);

        if (test.loads) {
            // Stops the test if nothing was recorded, because back() on an empty list would be
            // undefined.
            ASSERT_EQ(admob.calls().size(), callsBefore + 1);
            EXPECT_EQ(admob.calls().back().name, "LoadRewardAd");
            EXPECT_EQ(admob.calls().back().args, (std::vector<std::string>{"S:rv-unit-1"}));
            EXPECT_EQ(log.lines(),
                      (std::vector<std::string>{"AdmobHelper loadRewardAd rv-unit-1"}));
        } else {
            EXPECT_EQ(admob.calls().size(), callsBefore);
            EXPECT_EQ(log.lines(), (std::vector<std::string>{"AdmobHelper cantloadRewardAds"}));
        }
    }
}

struct ForwardCase {
    const char* name;
    // May differ from the case name: HideBanner and ShowBanner both go to the Java method
    // ShowBanner and differ in its boolean argument.
    const char* javaMethod;
    const char* signature;
    std::vector<std::string> expectedArgs;
    // The engine log lines the operation writes.
    std::vector<std::string> expectedLog;
    // Takes the helper as a parameter because the table is built before a fixture, and so the
    // instance under test, exists.
    std::function<void(AdmobHelper&)> call;
};

void PrintTo(const ForwardCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ForwardCase> forwardCases() {
    // The load operations log nothing, while showBanner logs its flag as 0 or 1. The recorder
    // writes the same flag as Z:false or Z:true, hence the two spellings in one row.
    return {
        {"LoadBannerAd",
         "LoadBannerAd",
         "(Ljava/lang/String;)V",
         {"S:banner-unit-2"},
         {},
         [](AdmobHelper& h) { h.loadBannerAd("banner-unit-2"); }},
        {"LoadInterstitialAd",
         "LoadInterstitialAd",
         "(Ljava/lang/String;)V",
         {"S:inter-unit-3"},
         {},
         [](AdmobHelper& h) { h.loadInterstitialAd("inter-unit-3"); }},
        {"HideBanner",
         "ShowBanner",
         "(Z)V",
         {"Z:false"},
         {"cpp AdmobHelper showBanner visible 0"},
         [](AdmobHelper& h) { h.showBanner(false); }},
        {"ShowBanner",
         "ShowBanner",
         "(Z)V",
         {"Z:true"},
         {"cpp AdmobHelper showBanner visible 1"},
         [](AdmobHelper& h) { h.showBanner(true); }},
    };
}

class AdmobHelperForwardTest : public AdmobHelperTest,
                               public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(AdmobHelperForwardTest, CallsItsJavaMethodWithItsArguments) {
    const ForwardCase& operation = GetParam();
    // The fake has to be in place before the operation runs, since a call to a method that Java
    // lacks leaves no record.
    ASSERT_TRUE(admob.fake(operation.javaMethod, operation.signature));

    operation.call(helper());

    // Asserting the exact count guards the [0] accesses below and also rejects an operation that
    // calls Java twice.
    ASSERT_EQ(admob.calls().size(), 1u);
    EXPECT_EQ(admob.calls()[0].name, operation.javaMethod);
    EXPECT_EQ(admob.calls()[0].signature, operation.signature);
    EXPECT_EQ(admob.calls()[0].args, operation.expectedArgs);
    EXPECT_EQ(log.lines(), operation.expectedLog);
}

TEST_P(AdmobHelperForwardTest, AMissingJavaMethodIsSkippedSilently) {
    const ForwardCase& operation = GetParam();
    // The same name under another signature is another method.
    ASSERT_TRUE(admob.fake(operation.javaMethod, "(I)V"));

    operation.call(helper());

    EXPECT_TRUE(admob.calls().empty());
    // The log is the same as when the method exists, so the line is no proof that Java was
    // reached, and no extra line announces the skip.
    EXPECT_EQ(log.lines(), operation.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Operations, AdmobHelperForwardTest, ::testing::ValuesIn(forwardCases()),
                         [](const ::testing::TestParamInfo<ForwardCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

// ---- Ready test and showing -------------------------------------------------------------------

TEST_F(AdmobHelperTest, EachNetworksReadyTestAsksOnlyThatNetwork) {
    // The two networks give opposite answers, so a ready test that asked the wrong one would
    // return the wrong value.
    fakeAdmob(true);
    fakeUnity(false);

    EXPECT_TRUE(helper().isAdmobRewardLoaded());
    EXPECT_FALSE(helper().isUnityRewardLoaded());

    ASSERT_EQ(admob.calls().size(), 1u);
    EXPECT_EQ(admob.calls()[0].name, "IsRewardLoaded");
    EXPECT_TRUE(admob.calls()[0].args.empty());
    ASSERT_EQ(unity.calls().size(), 1u);
    EXPECT_EQ(unity.calls()[0].name, "UnityAdsIsReady");
    EXPECT_EQ(unity.calls()[0].args, kRewardedPlacementArg);
}

TEST_F(AdmobHelperTest, WithoutTheJavaMethodsNeitherNetworkIsReady) {
    // No method is faked in this test, so the lookups find nothing. The answer must then be false,
    // which lets showRewardAd treat an absent network like one without a video.
    EXPECT_FALSE(helper().isAdmobRewardLoaded());
    EXPECT_FALSE(helper().isUnityRewardLoaded());
    EXPECT_FALSE(helper().isRewardLoaded());
}

// A network is missing (no Java methods), not ready, or ready.
enum class Network { eMissing, eNotReady, eReady };

struct ChoiceCase {
    const char* name;
    Network admob;
    Network unity;
    // Serves two tests: it is the expected answer of isRewardLoaded and also that of showRewardAd,
    // which succeeds exactly when one of the networks is ready.
    bool loaded;
    // The Java calls the ready test makes to Unity Ads, and the show calls of showRewardAd.
    std::vector<std::string> unityReadyTestCalls;
    std::vector<std::string> admobShowCalls;
    std::vector<std::string> unityShowCalls;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ChoiceCase> choiceCases() {
    // An empty list has two causes. In AdmobReadyWins Unity Ads is not asked at all; in the rows
    // with a missing network there is no Java method that could record a call.
    const std::vector<std::string> none;
    const std::vector<std::string> isReady = {"UnityAdsIsReady"};
    // Showing begins with a ready test, so a played AdMob video leaves two calls. In UnityFallback
    // AdMob stops after IsRewardLoaded, and Unity Ads then records UnityAdsIsReady and
    // UnityAdsShow.
    const std::vector<std::string> showAdmob = {"IsRewardLoaded", "ShowRewardVideo"};
    const std::vector<std::string> admobAsked = {"IsRewardLoaded"};
    const std::vector<std::string> showUnity = {"UnityAdsIsReady", "UnityAdsShow"};
    return {
        {"AdmobReadyWins", Network::eReady, Network::eReady, true, none, showAdmob, none},
        {"AdmobReadyUnityMissing", Network::eReady, Network::eMissing, true, none, showAdmob, none},
        {"UnityFallback", Network::eNotReady, Network::eReady, true, isReady, admobAsked,
         showUnity},
        {"UnityFallbackAdmobMissing", Network::eMissing, Network::eReady, true, isReady, none,
         showUnity},
        {"NeitherReady", Network::eNotReady, Network::eNotReady, false, isReady, admobAsked,
         isReady},
        {"NeitherPresent", Network::eMissing, Network::eMissing, false, none, none, none},
    };
}

class AdmobHelperChoiceTest : public AdmobHelperTest,
                              public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void SetUp() override {
        // This override hides the base version, so it must call it to get a new helper before the
        // networks are faked.
        AdmobHelperTest::SetUp();
        const ChoiceCase& choice = GetParam();
        // A missing network gets no fakes at all, which is different from eNotReady, where the
        // method exists and answers false.
        if (choice.admob != Network::eMissing) {
            fakeAdmob(choice.admob == Network::eReady);
        }
        if (choice.unity != Network::eMissing) {
            fakeUnity(choice.unity == Network::eReady);
        }
    }
};

TEST_P(AdmobHelperChoiceTest, IsRewardLoadedAsksUnityAdsOnlyWhenAdmobHasNone) {
    const ChoiceCase& choice = GetParam();

    EXPECT_EQ(helper().isRewardLoaded(), choice.loaded);

    // With AdMob ready this list must be empty, which shows that the check stops at the first
    // network that has a video.
    EXPECT_EQ(namesOf(unity), choice.unityReadyTestCalls);
    if (choice.unity != Network::eMissing) {
        for (const JavaCallRecorder::Call& call : unity.calls()) {
            EXPECT_EQ(call.args, kRewardedPlacementArg);
        }
    }
}

TEST_P(AdmobHelperChoiceTest, ShowRewardAdPlaysTheFirstReadyNetwork) {
    const ChoiceCase& choice = GetParam();

    // It answers whether it asked a network for a video.
    EXPECT_EQ(helper().showRewardAd(), choice.loaded);

    // The lists are exact, so asking a network twice, or showing a video on both, would fail here
    // even if the return value were right.
    EXPECT_EQ(namesOf(admob), choice.admobShowCalls);
    EXPECT_EQ(namesOf(unity), choice.unityShowCalls);
    for (const JavaCallRecorder::Call& call : unity.calls()) {
        EXPECT_EQ(call.args, kRewardedPlacementArg);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, AdmobHelperChoiceTest, ::testing::ValuesIn(choiceCases()),
                         [](const ::testing::TestParamInfo<ChoiceCase>& paramInfo) {
                             // The case name ends the test name, as in
                             // Networks/AdmobHelperChoiceTest.ShowRewardAdPlaysTheFirstReadyNetwork/UnityFallback.
                             return std::string(paramInfo.param.name);
                         });

TEST_F(AdmobHelperTest, ShowUnityAdsFuncShowsThePlacementOnlyWhenReady) {
    // A loaded AdMob video is not this function's business.
    fakeAdmob(true);
    const struct {
        bool ready;
        std::vector<std::string> calls;
    } cases[] = {
        {false, {"UnityAdsIsReady"}},
        {true, {"UnityAdsIsReady", "UnityAdsShow"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.ready ? "ready" : "not ready");
        // Made anew in each pass so that the call list starts empty and UnityAdsIsReady gives this
        // case's answer.
        JavaCallRecorder unityAds{UnityAdsJNINatives::kJavaClassPath};
        ASSERT_TRUE(
            unityAds.fake("UnityAdsIsReady", kIsReadySignature, JavaValue::ofBool(test.ready)));
        ASSERT_TRUE(unityAds.fake("UnityAdsShow", kShowSignature));

        helper().showUnityAdsFunc();

        // When not ready, the list ends after the question, although UnityAdsShow is faked and
        // could have been called.
        EXPECT_EQ(namesOf(unityAds), test.calls);
        for (const JavaCallRecorder::Call& call : unityAds.calls()) {
            EXPECT_EQ(call.args, kRewardedPlacementArg);
        }
    }
    // AdMob was faked as ready, so an empty list means that it was not even asked, unlike in
    // showRewardAd, where it comes first.
    EXPECT_TRUE(admob.calls().empty());
}

TEST_F(AdmobHelperTest, InitUnityAdsFuncInitialisesWithTheConfiguredGameIdInLiveMode) {
    testsupport::TempDirectory temp;
    const std::string path = temp.file("services.json");
    // The temporary stream closes at the end of the statement, so the JSON is complete on disk
    // before it is loaded.
    std::ofstream(path) << R"({"unity_ads_game_id": "unity-game-77"})";
    ASSERT_TRUE(ServiceConfig::shared().loadFromFile(path));
    ASSERT_TRUE(unity.fake("UnityAdsInitialize", "(Ljava/lang/String;Z)V"));

    helper().initUnityAdsFunc();

    ASSERT_EQ(unity.calls().size(), 1u);
    EXPECT_EQ(unity.calls()[0].name, "UnityAdsInitialize");
    // The first argument must be the id from the file just loaded, which shows that the helper
    // reads the shared configuration when it is called.
    EXPECT_EQ(unity.calls()[0].args, (std::vector<std::string>{"S:unity-game-77", "Z:false"}));
    EXPECT_TRUE(admob.calls().empty());
}

} // namespace
