// The native methods the Java side calls with ad events: the internet flag, the Unity Ads reward,
// AdMob's rewarded-video events and the banner and interstitial events, each with and without a
// registered listener, and the analytics reports they send.
#include "platform/AdmobHelper.h"
#include "platform/AdmobListenerNatives.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"
#include "platform/AppActivityNatives.h"
#include "platform/JavaCallRecorder.h"
#include "platform/NativeUtils.h"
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

using platformtests::JavaCallRecorder;
using platformtests::RecordingAdmobListener;
using testsupport::LogCapture;

// These two ids go into the configuration file that SetUp writes. kOtherId stays out of it, so its
// events must reach the listener without producing a report.
constexpr const char* kBannerId = "banner-unit-2";
constexpr const char* kInterstitialId = "inter-unit-3";
constexpr const char* kOtherId = "some-other-unit";

class AdNativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper is shared by the whole process, so a listener or internet flag left by an
        // earlier test would carry over without this reset.
        AdmobHelper::destroyInstanceForTests();
        const std::string path = temp.file("services.json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFromFile opens it. A named stream would need an explicit close.
        std::ofstream(path) << R"({"banner_ad_unit_id": ")" << kBannerId
                            << R"(", "interstitial_ad_unit_id": ")" << kInterstitialId << R"("})";
        ASSERT_TRUE(ServiceConfig::shared().loadFromFile(path));
        // The recorder lists calls to methods that were faked with the matching signature. Without
        // this line the report lists would stay empty, and the tests that expect no report would
        // pass for the wrong reason.
        ASSERT_TRUE(tracking.fake("googleTracking", "(Ljava/lang/String;Ljava/lang/String;DD)V"));
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the helper lets go of its
        // pointer to listener while that object still exists.
        AdmobHelper::destroyInstanceForTests();
        ServiceConfig::shared().resetToDefaults();
    }

    // Registers the fixture's own listener by address; the helper does not get a copy, so the
    // events can be read back from the member.
    void listen() { AdmobHelper::getInstance()->setListener(&listener); }

    // The analytics events sent, as "category/label".
    std::vector<std::string> sentAnalytics() const {
        std::vector<std::string> events;
        for (const JavaCallRecorder::Call& call : tracking.calls()) {
            // Arguments are "S:<category>", "S:<label>", and the two numbers.
            events.push_back(call.args.at(0).substr(2) + "/" + call.args.at(1).substr(2));
        }
        return events;
    }

    testsupport::TempDirectory temp;
    JavaCallRecorder tracking{NativeUtils::kJavaClassPath};
    // Capturing starts with the fixture, so a test interested in the lines of one later call has
    // to clear the log first.
    LogCapture log;
    RecordingAdmobListener listener;
};

// ---- AppActivity --------------------------------------------------------------------------------

TEST_F(AdNativesTest, InternetReportsSetTheFlagAndAreLogged) {
    AppActivityNatives::onNativeInternetConnected();
    EXPECT_TRUE(AdmobHelper::getInstance()->getInternetConnected());
    // Reporting the same state twice is deliberate: the flag stays true, and the second report is
    // logged again instead of being dropped as unchanged.
    AppActivityNatives::onNativeInternetConnected();
    EXPECT_TRUE(AdmobHelper::getInstance()->getInternetConnected());
    AppActivityNatives::onNativeInternetDisconnected();
    EXPECT_FALSE(AdmobHelper::getInstance()->getInternetConnected());

    EXPECT_EQ(log.lines(), (std::vector<std::string>{"AdmobHelper setInternetConnected true",
                                                     "AdmobHelper setInternetConnected true",
                                                     "AdmobHelper setInternetConnected false"}));
}

TEST_F(AdNativesTest, AfterGoingOfflineAnUnforcedReloadOnlyLogs) {
    JavaCallRecorder admob{AdmobHelper::kJavaClassPath};
    // The method is faked although no call is expected. Otherwise an empty call list could just
    // mean that Java had no such method, not that the helper decided against loading.
    ASSERT_TRUE(admob.fake("LoadRewardAd", "(Ljava/lang/String;)V"));
    AppActivityNatives::onNativeInternetConnected();
    AppActivityNatives::onNativeInternetDisconnected();
    // The two internet reports above have logged a line each, which would end up in the comparison
    // below.
    log.clear();

    // The second argument is the force flag. With true the load would go through even while
    // offline.
    AdmobHelper::getInstance()->loadRewardAd("rv-unit-1", false);

    EXPECT_TRUE(admob.calls().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"AdmobHelper cantloadRewardAds"}));
}

// ---- UnityAdsJNI
// ----------------------------------------------------------------------------------

TEST_F(AdNativesTest, UnityRewardSendsTheRewardBeforeTheCloseOrTheCloseAlone) {
    const struct {
        int placement;
        bool rewarded;
        std::vector<std::string> events;
    } cases[] = {
        {0, true, {"onRewarded", "onRewardedVideoAdClosed"}},
        {0, false, {"onRewardedVideoAdClosed"}},
        // The first argument is not read.
        {-7, true, {"onRewarded", "onRewardedVideoAdClosed"}},
        {12, false, {"onRewardedVideoAdClosed"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.placement) + (test.rewarded ? " rewarded" : " declined"));
        // A fresh listener per case keeps the event lists apart, so each comparison sees the
        // events of a single reward call.
        RecordingAdmobListener popup;
        AdmobHelper::getInstance()->setListener(&popup);

        UnityAdsJNINatives::reward(test.placement, test.rewarded);

        EXPECT_EQ(popup.events(), test.events);
    }
    // The Unity path sends no analytics, whether or not the video was rewarded.
    EXPECT_TRUE(tracking.calls().empty());
    // The last popup was destroyed when its loop pass ended, so the helper must drop the pointer
    // it still holds.
    AdmobHelper::getInstance()->setListener(nullptr);
}

TEST_F(AdNativesTest, UnityRewardWithoutAListenerReachesNobody) {
    listen();
    // Registering first and then clearing tests the state after a listener has left, and listener
    // can prove that nothing reaches it any more.
    AdmobHelper::getInstance()->setListener(nullptr);

    UnityAdsJNINatives::reward(0, true);
    UnityAdsJNINatives::reward(0, false);

    EXPECT_TRUE(listener.events().empty());
    EXPECT_TRUE(tracking.calls().empty());
}

// The reward and the close of one video reach the same listener, whatever happens to the
// registration while the reward is taken.
TEST_F(AdNativesTest, TheCloseFollowsTheRewardToTheSameListener) {
    RecordingAdmobListener later;
    const struct {
        const char* name;
        // Null stands for unregistering, because it is handed to setListener as it is.
        AdmobListener* registeredDuringReward;
    } cases[] = {
        {"another listener registers", &later},
        {"the listener unregisters", nullptr},
        {"the listener registers again", &listener},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingAdmobListener waiting;
        AdmobHelper::getInstance()->setListener(&waiting);
        // The callback changes the registration while onRewarded is still being delivered. If
        // reward asked the helper again before sending the close, the close would go to the new
        // listener, or nowhere when that is null.
        waiting.setOnEvent([&test](const std::string& event) {
            // The switch is tied to the reward event, so the close that follows does not trigger
            // it a second time.
            if (event == "onRewarded") {
                AdmobHelper::getInstance()->setListener(test.registeredDuringReward);
            }
        });

        UnityAdsJNINatives::reward(0, true);

        EXPECT_EQ(waiting.events(),
                  (std::vector<std::string>{"onRewarded", "onRewardedVideoAdClosed"}));
        // The new registration must survive the close: reward sticks to the old listener for this
        // video but does not put it back into the helper.
        EXPECT_EQ(AdmobHelper::getInstance()->getListener(), test.registeredDuringReward);
    }
    // The replacement was registered before the close went out, so an empty list shows that the
    // close was not sent to both.
    EXPECT_TRUE(later.events().empty());
    EXPECT_TRUE(listener.events().empty());
    AdmobHelper::getInstance()->setListener(nullptr);
}

// ---- AdmobRewardedVideoListener
// -------------------------------------------------------------------

struct RewardedVideoCase {
    // Doubles as the suffix of the generated test name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    const char* name;
    std::function<void()> call;
    const char* listenerEvent;
    // The analytics event sent when no listener is registered; null for none.
    const char* analyticsWithoutListener;
};

// GoogleTest finds this function through the argument's namespace and prints the case name on a
// failure, in place of a dump of the struct's bytes.
void PrintTo(const RewardedVideoCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<RewardedVideoCase> rewardedVideoCases() {
    using N = AdmobRewardedVideoListenerNatives;
    // Just the two load results carry an analytics event. For the other five rows null means that
    // the event is lost when nobody listens.
    return {
        {"Loaded", [] { N::nativeRewardedVideoAdLoaded(); }, "onRewardedVideoAdLoaded",
         "reward_ads/reward_loadsuccessful_GameLayer"},
        {"FailedToLoad", [] { N::nativeRewardedVideoAdFailedToLoad(); },
         "onRewardedVideoAdFailedToLoad", "reward_ads/reward_loadfailed_GameLayer"},
        {"Rewarded", [] { N::nativeRewarded(); }, "onRewarded", nullptr},
        {"Closed", [] { N::nativeRewardedVideoAdClosed(); }, "onRewardedVideoAdClosed", nullptr},
        {"Opened", [] { N::nativeRewardedVideoAdOpened(); }, "onRewardedVideoAdOpened", nullptr},
        {"Started", [] { N::nativeRewardedVideoStarted(); }, "onRewardedVideoStarted", nullptr},
        {"LeftApplication", [] { N::nativeRewardedVideoAdLeftApplication(); },
         "onRewardedVideoAdLeftApplication", nullptr},
    };
}

class RewardedVideoNativesTest : public AdNativesTest,
                                 public ::testing::WithParamInterface<RewardedVideoCase> {};

TEST_P(RewardedVideoNativesTest, WithAListenerTheEventGoesToItAlone) {
    const RewardedVideoCase& native = GetParam();
    listen();

    native.call();

    EXPECT_EQ(listener.events(), (std::vector<std::string>{native.listenerEvent}));
    // With a listener even Loaded and FailedToLoad send no report. This differs from the banner
    // and interstitial events below, which report load results in both situations.
    EXPECT_TRUE(tracking.calls().empty());
}

TEST_P(RewardedVideoNativesTest, WithoutAListenerOnlyLoadResultsAreReported) {
    const RewardedVideoCase& native = GetParam();
    listen();
    AdmobHelper::getInstance()->setListener(nullptr);

    native.call();

    EXPECT_TRUE(listener.events().empty());
    // Starts empty and gains at most one entry, so the comparison below also fails on a duplicate
    // or unexpected report.
    std::vector<std::string> expected;
    if (native.analyticsWithoutListener != nullptr) {
        expected.push_back(native.analyticsWithoutListener);
    }
    EXPECT_EQ(sentAnalytics(), expected);
}

TEST_P(RewardedVideoNativesTest, OnlyTheLatestListenerHearsTheEvent) {
    const RewardedVideoCase& native = GetParam();
    RecordingAdmobListener later;
    listen();
    AdmobHelper::getInstance()->setListener(&later);

    native.call();

    EXPECT_TRUE(listener.events().empty());
    EXPECT_EQ(later.events(), (std::vector<std::string>{native.listenerEvent}));
    // later is destroyed when this body ends, before TearDown runs, so it has to be unregistered
    // here.
    AdmobHelper::getInstance()->setListener(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Events, RewardedVideoNativesTest,
                         ::testing::ValuesIn(rewardedVideoCases()),
                         [](const ::testing::TestParamInfo<RewardedVideoCase>& paramInfo) {
                             // The suffix makes a failing row readable, for example
                             // Events/RewardedVideoNativesTest.OnlyTheLatestListenerHearsTheEvent/Closed
                             // instead of a bare index.
                             return std::string(paramInfo.param.name);
                         });

// ---- AdmobListener
// --------------------------------------------------------------------------------

struct AdEventCase {
    const char* name;
    // Takes the ad unit id, so one row can be run for the banner, the interstitial and the unknown
    // unit in turn.
    std::function<void(std::string)> call;
    const char* listenerEvent;
    // The analytics labels of a banner and an interstitial unit's event; null for none.
    const char* bannerLabel;
    const char* interstitialLabel;
};

void PrintTo(const AdEventCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<AdEventCase> adEventCases() {
    using N = AdmobListenerNatives;
    // The rows with two labels are again the load results; a null pair means no report for that
    // event, whichever unit it came from.
    return {
        {"Loaded", [](std::string id) { N::nativeAdLoaded(id); }, "onAdLoaded",
         "banner_loadsuccessful", "interstitial_loadsuccessful"},
        {"FailedToLoad", [](std::string id) { N::nativeAdFailedToLoad(id); }, "onAdFailedToLoad",
         "banner_loadfailed", "interstitial_loadfailed"},
        {"Closed", [](std::string id) { N::nativeAdClosed(id); }, "onAdClosed", nullptr, nullptr},
        {"Opened", [](std::string id) { N::nativeAdOpened(id); }, "onAdOpened", nullptr, nullptr},
        {"LeftApplication", [](std::string id) { N::nativeAdLeftApplication(id); },
         "onAdLeftApplication", nullptr, nullptr},
        {"Clicked", [](std::string id) { N::nativeAdClicked(id); }, "onAdClicked", nullptr,
         nullptr},
        {"Impression", [](std::string id) { N::nativeAdImpression(id); }, "onAdImpression", nullptr,
         nullptr},
    };
}

class AdEventNativesTest : public AdNativesTest, public ::testing::WithParamInterface<AdEventCase> {
protected:
    // The analytics events expected for the event of `adUnitId`, listener or not.
    std::vector<std::string> expectedAnalytics(const std::string& adUnitId) const {
        // The result depends on both the event and the unit. FailedToLoad with the banner id gives
        // reward_ads/banner_loadfailed, while Closed with the same id, or Loaded with kOtherId,
        // gives an empty list.
        const AdEventCase& native = GetParam();
        const char* label = nullptr;
        // One side is a std::string, so this compares characters and not pointers.
        if (adUnitId == kBannerId) {
            label = native.bannerLabel;
        } else if (adUnitId == kInterstitialId) {
            label = native.interstitialLabel;
        }
        // Null arrives here in two ways: the id matched neither unit, or the event has no label
        // for it.
        if (label == nullptr) {
            return {};
        }
        return {std::string("reward_ads/") + label};
    }
};

TEST_P(AdEventNativesTest, WithAListenerTheEventArrivesWithItsIdBeforeAnyReport) {
    const AdEventCase& native = GetParam();
    listen();
    // Holds, for each event heard, how many reports had been sent when the listener was called.
    // This is how the test sees the order of two things that are recorded in separate places.
    std::vector<size_t> reportsSentAtEvent;
    listener.setOnEvent(
        [&](const std::string&) { reportsSentAtEvent.push_back(tracking.calls().size()); });

    for (const char* adUnitId : {kBannerId, kInterstitialId, kOtherId}) {
        SCOPED_TRACE(adUnitId);
        // The listener and the recorder keep collecting across the three ids, so each pass
        // measures from its own starting counts.
        const size_t eventsBefore = listener.events().size();
        const size_t reportsBefore = tracking.calls().size();

        native.call(adUnitId);

        // This has to be an ASSERT because the next two lines call back(), which is undefined on
        // an empty vector.
        ASSERT_EQ(listener.events().size(), eventsBefore + 1);
        EXPECT_EQ(listener.events().back(), std::string(native.listenerEvent) + " " + adUnitId);
        // Equal counts mean that no report of this event had gone out yet. If the report were sent
        // first, the banner's Loaded event would record 1 here instead of 0.
        EXPECT_EQ(reportsSentAtEvent.back(), reportsBefore);
        const std::vector<std::string> sent = sentAnalytics();
        // Cuts off the reports of earlier ids. For Loaded the banner's slice starts at 0 and the
        // interstitial's at 1, each holding one entry; kOtherId starts at 2 and finds nothing.
        EXPECT_EQ(
            std::vector<std::string>(sent.begin() + static_cast<long>(reportsBefore), sent.end()),
            expectedAnalytics(adUnitId));
    }
}

TEST_P(AdEventNativesTest, WithoutAListenerLoadResultsAreStillReported) {
    const AdEventCase& native = GetParam();
    listen();
    // After this the expected reports stay the same as with a listener, which is why both tests
    // share expectedAnalytics.
    AdmobHelper::getInstance()->setListener(nullptr);

    for (const char* adUnitId : {kBannerId, kInterstitialId, kOtherId}) {
        SCOPED_TRACE(adUnitId);
        const size_t reportsBefore = tracking.calls().size();

        native.call(adUnitId);

        const std::vector<std::string> sent = sentAnalytics();
        EXPECT_EQ(
            std::vector<std::string>(sent.begin() + static_cast<long>(reportsBefore), sent.end()),
            expectedAnalytics(adUnitId));
    }
    EXPECT_TRUE(listener.events().empty());
}

// Every case runs through both AdEventNativesTest tests, so a new row in adEventCases is covered
// with and without a listener.
INSTANTIATE_TEST_SUITE_P(Events, AdEventNativesTest, ::testing::ValuesIn(adEventCases()),
                         [](const ::testing::TestParamInfo<AdEventCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(AdNativesTest, AnEmptyIdMatchesNoConfiguredUnit) {
    listen();

    AdmobListenerNatives::nativeAdLoaded("");

    // The listener still hears an event whose id is unknown. The trailing space is the separator
    // between the event name and the id.
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"onAdLoaded "}));
    EXPECT_TRUE(tracking.calls().empty());
}

} // namespace
