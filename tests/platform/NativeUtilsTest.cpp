// The native services bridge: which Java static method each function reaches and with what, the
// bucketed analytics labels, the analytics log line, and the two native methods.
#include "platform/NativeUtils.h"

#include "engine/java/JavaValue.h"
#include "platform/JavaCallRecorder.h"
#include "support/LogCapture.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::JavaValue;
using platformtests::JavaCallRecorder;
using testsupport::LogCapture;

// Runs the native services functions against recording Java fakes and a log capture. Outgoing
// calls are checked from a table of plain forwards, then singly where nulls, answers or the order
// of logging and calling matter. The count and reward reports end in the same googleTracking log
// line and Java call, so they are checked in both places. Incoming native methods hand their data
// to one registered listener. That listener is static state shared by the tests, so the main
// fixture clears it after each one.
constexpr const char* kTrackingSignature = "(Ljava/lang/String;Ljava/lang/String;DD)V";

class NativeUtilsTest : public ::testing::Test {
protected:
    // Tests register listeners that are locals of the test body, and those are gone by the time
    // this runs. Without the reset, the static pointer would dangle into the next test.
    void TearDown() override { NativeUtils::setListener(nullptr); }

    // Registers under the class path the production code itself uses, so the functions under test
    // find these fakes without any setup of their own.
    JavaCallRecorder java{NativeUtils::kJavaClassPath};
    LogCapture log;
};

// ---- Java static methods -------------------------------------------------------------------

struct ForwardCase {
    const char* name;
    // Kept apart from the case name because the two can differ beyond case: signIn reaches
    // gameServicesSignIn, openURL reaches openLink and loadGameDataDrive reaches inCloudLoad.
    const char* javaMethod;
    const char* signature;
    std::vector<std::string> expectedArgs;
    // Any return value is dropped here. The answer of isSignedIn has a test of its own.
    std::function<void()> call;
};

// Failure messages and test lists show the case name instead of the record's bytes.
void PrintTo(const ForwardCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ForwardCase> forwardCases() {
    using N = NativeUtils;
    // The score 5000000000 is larger than 32 bits can hold. Narrowed on the way, it would arrive
    // as 5000000000 - 4294967296 = 705032704 and fail its row.
    return {
        {"GoogleTracking",
         "googleTracking",
         kTrackingSignature,
         {"S:setting", "S:music_off", "D:1.5", "D:-2"},
         [] { N::googleTracking("setting", "music_off", 1.5, -2.0); }},
        {"RateApp", "rateApp", "()V", {}, [] { N::rateApp(); }},
        {"ShareGameWithTexts",
         "shareGame",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"S:FuseCell", "S:I scored 812", "S:https://share.example/x"},
         [] { N::shareGame("FuseCell", "I scored 812", "https://share.example/x"); }},
        {"ShareGameWithoutArguments", "shareGame", "()V", {}, [] { N::shareGame(); }},
        {"ShareDialog",
         "shareDialog",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"S:title", "S:text", "S:link"},
         [] { N::shareDialog("title", "text", "link"); }},
        {"SubmitScore",
         "submitScore",
         "(Ljava/lang/String;J)V",
         {"S:board-1", "J:5000000000"},
         [] { N::submitScore("board-1", 5000000000L); }},
        {"ShowLeaderboard",
         "showLeaderboard",
         "(Ljava/lang/String;)V",
         {"S:board-1"},
         [] { N::showLeaderboard("board-1"); }},
        {"ShowLeaderboards", "showLeaderboards", "()V", {}, [] { N::showLeaderboards(); }},
        {"IsSignedIn", "isSignedIn", "()Z", {}, [] { N::isSignedIn(); }},
        {"SignIn", "gameServicesSignIn", "()V", {}, [] { N::signIn(); }},
        {"SignOut", "gameServicesSignOut", "()V", {}, [] { N::signOut(); }},
        {"UnlockAchievement",
         "unlockAchievement",
         "(Ljava/lang/String;)V",
         {"S:first-m"},
         [] { N::unlockAchievement("first-m"); }},
        {"IncrementAchievement",
         "incrementAchievement",
         "(Ljava/lang/String;I)V",
         {"S:hundred-merges", "I:3"},
         [] { N::incrementAchievement("hundred-merges", 3); }},
        {"ShowAchievements", "showAchievements", "()V", {}, [] { N::showAchievements(); }},
        {"OpenURL",
         "openLink",
         "(Ljava/lang/String;)V",
         {"S:https://store.example"},
         [] { N::openURL("https://store.example"); }},
        {"OpenAppPackage",
         "openAppPackage",
         "(Ljava/lang/String;)V",
         {"S:com.example.other"},
         [] { N::openAppPackage("com.example.other"); }},
        {"PostATweet",
         "postATweet",
         "(Ljava/lang/String;)V",
         {"S:hello"},
         [] { N::postATweet("hello"); }},
        {"SaveGameDataDrive",
         "inCloudSaveOrUpdate",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
         {"S:slot", "S:payload", "S:about", "Z:true"},
         [] { N::saveGameDataDrive("slot", "payload", "about", true); }},
        {"LoadGameDataDrive",
         "inCloudLoad",
         "(Ljava/lang/String;)V",
         {"S:slot"},
         [] { N::loadGameDataDrive("slot"); }},
    };
}

// Separate from NativeUtilsTest because a parameterised test needs a fixture that carries the row.
// It has no listener reset, so rows that register a listener do not belong here.
class NativeUtilsForwardTest : public ::testing::TestWithParam<ForwardCase> {
protected:
    JavaCallRecorder java{NativeUtils::kJavaClassPath};
    LogCapture log;
};

TEST_P(NativeUtilsForwardTest, CallsItsJavaMethodOnceWithItsArguments) {
    const ForwardCase& forward = GetParam();
    // The fake answers void for each row, isSignedIn included, so this test can judge the call
    // that was made but not the value returned.
    ASSERT_TRUE(java.fake(forward.javaMethod, forward.signature));

    forward.call();

    // Stops the test on a wrong count, since the checks below read the first call and would index
    // an empty vector if none was made.
    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].name, forward.javaMethod);
    EXPECT_EQ(java.calls()[0].signature, forward.signature);
    EXPECT_EQ(java.calls()[0].args, forward.expectedArgs);
}

// Also shows that a missing Java method is harmless to the caller: each function has to return
// normally when its lookup fails.
TEST_P(NativeUtilsForwardTest, WithoutTheJavaMethodNothingIsCalled) {
    const ForwardCase& forward = GetParam();
    // The same method under another class path is not ours.
    JavaCallRecorder elsewhere{"com/fusecell/test/NativeUtils"};
    ASSERT_TRUE(elsewhere.fake(forward.javaMethod, forward.signature));

    forward.call();

    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(elsewhere.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, NativeUtilsForwardTest, ::testing::ValuesIn(forwardCases()),
                         [](const ::testing::TestParamInfo<ForwardCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(NativeUtilsTest, TheJavaClassIsNamedNativeUtils) {
    const std::string classPath = NativeUtils::kJavaClassPath;
    const std::string suffix = "/NativeUtils";
    // Guards the subtraction below. The sizes are unsigned, so a path shorter than the 12
    // characters of the suffix would wrap to a huge offset and make substr throw. Being strictly
    // greater also demands a package in front of the slash.
    ASSERT_GT(classPath.size(), suffix.size());
    EXPECT_EQ(classPath.substr(classPath.size() - suffix.size()), suffix);
}

TEST_F(NativeUtilsTest, IsSignedInGivesWhatJavaAnswersAndFalseWithoutIt) {
    // Nothing is registered yet, so this false is the default for a missing method.
    EXPECT_FALSE(NativeUtils::isSignedIn());

    ASSERT_TRUE(java.fake("isSignedIn", "()Z", JavaValue::ofBool(true)));
    EXPECT_TRUE(NativeUtils::isSignedIn());

    // The fake that answers true is taken out first, so the one that answers false is the only
    // isSignedIn left to find.
    java.remove("isSignedIn", "()Z");
    ASSERT_TRUE(java.fake("isSignedIn", "()Z", JavaValue::ofBool(false)));
    EXPECT_FALSE(NativeUtils::isSignedIn());
}

TEST_F(NativeUtilsTest, IsSignedInUnderAnotherSignatureIsNotFound) {
    // Two near misses: the first has the right parameters but the wrong return type, the second
    // the right return type but an extra parameter. Both give a truthy answer, so matching either
    // would turn the result true.
    ASSERT_TRUE(java.fake("isSignedIn", "()I", JavaValue::ofInt(1)));
    ASSERT_TRUE(java.fake("isSignedIn", "(I)Z", JavaValue::ofBool(true)));

    EXPECT_FALSE(NativeUtils::isSignedIn());
    EXPECT_TRUE(java.calls().empty());
}

TEST_F(NativeUtilsTest, NullTextsReachJavaAsEmptyStrings) {
    ASSERT_TRUE(java.fake("submitScore", "(Ljava/lang/String;J)V"));
    ASSERT_TRUE(java.fake("googleTracking", kTrackingSignature));

    // The int 7 is still expected as J:7, because the parameter's type decides the Java kind and
    // not the literal's.
    NativeUtils::submitScore(nullptr, 7);
    NativeUtils::googleTracking(nullptr, nullptr, 0.0, 0.0);

    ASSERT_EQ(java.calls().size(), 2u);
    EXPECT_EQ(java.calls()[0].args, (std::vector<std::string>{"S:", "J:7"}));
    EXPECT_EQ(java.calls()[1].args, (std::vector<std::string>{"S:", "S:", "D:0", "D:0"}));
    // The doubled spaces are where the empty category and label stand, so the log treats null as
    // empty text too.
    EXPECT_TRUE(log.contains("cpp Analytic googleTracking  -  - 0 - 0"));
}

TEST_F(NativeUtilsTest, SaveGameDataDriveLogsTheNameBeforeCallingJava) {
    ASSERT_TRUE(java.fake("inCloudSaveOrUpdate",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V"));
    bool loggedBeforeCall = false;
    // Runs inside the fake, so it sees the log as it was when Java was reached. If the line were
    // written after the call, the flag would stay false. The hook refers to locals but stays
    // stored in the fixture, so nothing may call Java once the test body has ended.
    java.setOnCall([&](const JavaCallRecorder::Call&) {
        loggedBeforeCall = log.contains("cpp NativeUtils saveGameDataDrive slot-7");
    });

    NativeUtils::saveGameDataDrive("slot-7", "data", "about", false);

    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_TRUE(loggedBeforeCall);
    EXPECT_EQ(java.calls()[0].args,
              (std::vector<std::string>{"S:slot-7", "S:data", "S:about", "Z:false"}));
}

// ---- Analytics --------------------------------------------------------------------------------

TEST_F(NativeUtilsTest, GoogleTrackingLogsTheEventWithTruncatedNumbersBeforeSendingIt) {
    ASSERT_TRUE(java.fake("googleTracking", kTrackingSignature));
    std::vector<std::string> linesAtCall;
    // Copies the whole log at the moment of the call. A later look could not tell whether the line
    // came before or after the Java call.
    java.setOnCall([&](const JavaCallRecorder::Call&) { linesAtCall = log.lines(); });

    NativeUtils::googleTracking("reward_ads", "watchgift", 2.9, -3.7);

    // The log cuts the fraction toward zero, so 2.9 gives 2 and -3.7 gives -3, where rounding down
    // would give -4. Comparing the full list also proves that one line, and no more, was written
    // by then.
    EXPECT_EQ(linesAtCall, (std::vector<std::string>{
                               "cpp Analytic googleTracking reward_ads - watchgift - 2 - -3"}));
    ASSERT_EQ(java.calls().size(), 1u);
    // Java still receives the full doubles. The truncation applies to the log text only.
    EXPECT_EQ(java.calls()[0].args,
              (std::vector<std::string>{"S:reward_ads", "S:watchgift", "D:2.9", "D:-3.7"}));
}

TEST_F(NativeUtilsTest, GoogleTrackingClampsNumbersNoIntCanHoldInTheLog) {
    // Converting a double that int cannot hold is undefined in C++, so the value has to be clamped
    // before the cast. Here 1e12 is logged as INT_MAX and -1e12 as INT_MIN.
    NativeUtils::googleTracking("c", "l", 1e12, -1e12);

    EXPECT_EQ(log.lines(), (std::vector<std::string>{"cpp Analytic googleTracking c - l - " +
                                                     std::to_string(INT_MAX) + " - " +
                                                     std::to_string(INT_MIN)}));
}

TEST_F(NativeUtilsTest, GoogleTrackingIsLoggedEvenWhenJavaLacksTheMethod) {
    // No fake is registered, so the log line is the only trace of the event. The label must appear
    // in it letter for letter.
    NativeUtils::googleTracking("setting", "vibtate_off", 0.0, 0.0);

    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "cpp Analytic googleTracking setting - vibtate_off - 0 - 0"}));
    EXPECT_TRUE(java.calls().empty());
}

// One count and the bucket label it must produce. The label is the whole result, as these reports
// send both numbers as 0.
struct CountCase {
    // Used only in the failure trace, together with the count.
    const char* report;
    std::function<void(int)> send;
    int count;
    // Filled in even for rows that send nothing, where it is not read.
    const char* category;
    // Null when nothing may be sent.
    const char* label;
};

// Pairs counts with labels, mostly at bucket edges, where an off-by-one would show. The five
// reports share the label style but differ in widths, limits and handling of negatives, so a
// change to one must not be copied to the others.
std::vector<CountCase> countCases() {
    // Buckets are 10 wide up to 199, then one open bucket from 200: 105 falls in from_100_to_109.
    // Negative counts are not sent at all, which no other report here does.
    const auto mStep = [](int n) { NativeUtils::AnalyticMStepCount(n); };
    // Counts up to 9 get an exact label, negatives included, so -1 gives at_-1. From 10 to 49 the
    // buckets are 5 wide, and 50 starts the open one.
    const auto mNumber = [](int n) { NativeUtils::AnalyticMNumber(n); };
    // Exact labels stop at 4 here. Buckets 5 wide follow up to 24, so 9 gives from_5_to_9, and 25
    // starts the open one.
    const auto chance = [](int n) { NativeUtils::AnalyticChance(n); };
    // Buckets are 25 wide up to 499, then open from 500: 30 falls in from_25_to_49. Negatives land
    // in the first bucket, although its label says it starts at 0.
    const auto step = [](int n) { NativeUtils::AnalyticStep(n); };
    // The width changes at 1000: 100 below it and 500 from there to 3999, so 550 gives
    // from_500_to_599 but 1234 gives from_1000_to_1499. From 4000 the bucket is open, and
    // negatives count as the first one.
    const auto score = [](int n) { NativeUtils::AnalyticScore(n); };
    const char* mStepCategory = "merge_m_stepcount";
    const char* mNumberCategory = "m_per_session";
    const char* chanceCategory = "chance_per_session";
    const char* stepCategory = "step_per_session";
    const char* scoreCategory = "score_per_session";
    return {
        {"MStepCount", mStep, INT_MIN, mStepCategory, nullptr},
        {"MStepCount", mStep, -1, mStepCategory, nullptr},
        {"MStepCount", mStep, 0, mStepCategory, "from_0_to_9"},
        {"MStepCount", mStep, 9, mStepCategory, "from_0_to_9"},
        {"MStepCount", mStep, 10, mStepCategory, "from_10_to_19"},
        {"MStepCount", mStep, 105, mStepCategory, "from_100_to_109"},
        {"MStepCount", mStep, 199, mStepCategory, "from_190_to_199"},
        {"MStepCount", mStep, 200, mStepCategory, "from_200"},
        {"MStepCount", mStep, INT_MAX, mStepCategory, "from_200"},

        {"MNumber", mNumber, INT_MIN, mNumberCategory, "at_-2147483648"},
        {"MNumber", mNumber, -1, mNumberCategory, "at_-1"},
        {"MNumber", mNumber, 0, mNumberCategory, "at_0"},
        {"MNumber", mNumber, 9, mNumberCategory, "at_9"},
        {"MNumber", mNumber, 10, mNumberCategory, "from_10_to_14"},
        {"MNumber", mNumber, 14, mNumberCategory, "from_10_to_14"},
        {"MNumber", mNumber, 15, mNumberCategory, "from_15_to_19"},
        {"MNumber", mNumber, 49, mNumberCategory, "from_45_to_49"},
        {"MNumber", mNumber, 50, mNumberCategory, "from_50"},
        {"MNumber", mNumber, INT_MAX, mNumberCategory, "from_50"},

        {"Chance", chance, -2, chanceCategory, "at_-2"},
        {"Chance", chance, 0, chanceCategory, "at_0"},
        {"Chance", chance, 4, chanceCategory, "at_4"},
        {"Chance", chance, 5, chanceCategory, "from_5_to_9"},
        {"Chance", chance, 9, chanceCategory, "from_5_to_9"},
        {"Chance", chance, 10, chanceCategory, "from_10_to_14"},
        {"Chance", chance, 24, chanceCategory, "from_20_to_24"},
        {"Chance", chance, 25, chanceCategory, "from_25"},
        {"Chance", chance, INT_MAX, chanceCategory, "from_25"},

        {"Step", step, INT_MIN, stepCategory, "from_0_to_24"},
        {"Step", step, 0, stepCategory, "from_0_to_24"},
        {"Step", step, 24, stepCategory, "from_0_to_24"},
        {"Step", step, 25, stepCategory, "from_25_to_49"},
        {"Step", step, 30, stepCategory, "from_25_to_49"},
        {"Step", step, 50, stepCategory, "from_50_to_74"},
        {"Step", step, 499, stepCategory, "from_475_to_499"},
        {"Step", step, 500, stepCategory, "from_500"},
        {"Step", step, INT_MAX, stepCategory, "from_500"},

        {"Score", score, -40, scoreCategory, "from_0_to_99"},
        {"Score", score, 0, scoreCategory, "from_0_to_99"},
        {"Score", score, 99, scoreCategory, "from_0_to_99"},
        {"Score", score, 100, scoreCategory, "from_100_to_199"},
        {"Score", score, 550, scoreCategory, "from_500_to_599"},
        {"Score", score, 999, scoreCategory, "from_900_to_999"},
        {"Score", score, 1000, scoreCategory, "from_1000_to_1499"},
        {"Score", score, 1234, scoreCategory, "from_1000_to_1499"},
        {"Score", score, 1500, scoreCategory, "from_1500_to_1999"},
        {"Score", score, 2999, scoreCategory, "from_2500_to_2999"},
        {"Score", score, 3999, scoreCategory, "from_3500_to_3999"},
        {"Score", score, 4000, scoreCategory, "from_4000"},
        {"Score", score, INT_MAX, scoreCategory, "from_4000"},
    };
}

// All rows run in one test with one recorder, whose call list only grows. Each round therefore
// compares against the count it started with, while the log is emptied each time.
TEST_F(NativeUtilsTest, CountReportsSendTheirBucketLabels) {
    ASSERT_TRUE(java.fake("googleTracking", kTrackingSignature));
    for (const CountCase& report : countCases()) {
        // Names the failing row, for example Score(1234), since the loop would otherwise report
        // the same line for each of them.
        SCOPED_TRACE(std::string(report.report) + "(" + std::to_string(report.count) + ")");
        const std::size_t callsBefore = java.calls().size();
        log.clear();

        report.send(report.count);

        // A skipped count must leave no trace on either side: no Java call and no log line.
        if (report.label == nullptr) {
            EXPECT_EQ(java.calls().size(), callsBefore);
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // Ends the whole test, not just this round, because back() below would otherwise read an
        // earlier row's call, or an empty list.
        ASSERT_EQ(java.calls().size(), callsBefore + 1);
        EXPECT_EQ(java.calls().back().args,
                  (std::vector<std::string>{std::string("S:") + report.category,
                                            std::string("S:") + report.label, "D:0", "D:0"}));
        // The log was cleared at the start of the round, so this also proves that the report wrote
        // a single line.
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{std::string("cpp Analytic googleTracking ") +
                                            report.category + " - " + report.label + " - 0 - 0"}));
    }
}

// The parts are joined with nothing between them. The underscore in
// reward_startloading_PopupPlayOn comes from the first part, so callers have to supply it.
TEST_F(NativeUtilsTest, RewardVideoReportJoinsItsTwoParts) {
    ASSERT_TRUE(java.fake("googleTracking", kTrackingSignature));
    // A null part counts as empty on either side, so a null second part leaves
    // reward_loadsuccessful_ with its trailing underscore.
    const struct {
        const char* first;
        const char* second;
        const char* label;
    } cases[] = {
        {"reward_startloading_", "PopupPlayOn", "reward_startloading_PopupPlayOn"},
        {"reward_loadfailed_", "GameLayer", "reward_loadfailed_GameLayer"},
        {"watchgift", "", "watchgift"},
        {"reward_loadsuccessful_", nullptr, "reward_loadsuccessful_"},
        {nullptr, "PopupChance", "PopupChance"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const std::size_t callsBefore = java.calls().size();
        log.clear();

        NativeUtils::AnalyticRewardVideo(test.first, test.second);

        ASSERT_EQ(java.calls().size(), callsBefore + 1);
        EXPECT_EQ(java.calls().back().args,
                  (std::vector<std::string>{"S:reward_ads", std::string("S:") + test.label, "D:0",
                                            "D:0"}));
        // Looks for the line rather than comparing the full log, so other lines written by the
        // report would not fail this test.
        EXPECT_TRUE(log.contains(std::string("cpp Analytic googleTracking reward_ads - ") +
                                 test.label + " - 0 - 0"));
    }
}

// ---- Native methods -------------------------------------------------------------------------

class RecordingListener : public NativeUtilsListener {
public:
    // The text arrives by value, so it can be moved into the list without a second copy.
    void onSavedGameLoaded(std::string data) override { loaded.push_back(std::move(data)); }
    void onShareDialogResult(bool shared) override { shareResults.push_back(shared); }

    // Both lists keep arrival order, which lets a test check the sequence of calls as well as
    // their values.
    std::vector<std::string> loaded;
    std::vector<bool> shareResults;
};

// Holds in any test order, including a shuffled run, because TearDown clears the listener after
// each test of this fixture.
TEST_F(NativeUtilsTest, NoListenerIsRegisteredAtFirst) {
    EXPECT_EQ(NativeUtils::getListener(), nullptr);
}

TEST_F(NativeUtilsTest, NativeMethodsReachTheRegisteredListener) {
    RecordingListener listener;
    // Registered by address, so the listener has to outlive its registration or be replaced first.
    // Here TearDown drops the pointer before another test can use it.
    NativeUtils::setListener(&listener);
    ASSERT_EQ(NativeUtils::getListener(), &listener);

    NativeUtils::nativeLoadSavedGame("{\"score\":12}");
    // Empty data is still delivered as a load, so a listener has to be ready for an empty string.
    NativeUtils::nativeLoadSavedGame("");
    NativeUtils::nativeFBShareDialog(true);
    NativeUtils::nativeFBShareDialog(false);

    // The saved text comes through unparsed, with its quotes and braces as they were given.
    EXPECT_EQ(listener.loaded, (std::vector<std::string>{"{\"score\":12}", ""}));
    EXPECT_EQ(listener.shareResults, (std::vector<bool>{true, false}));
}

TEST_F(NativeUtilsTest, NativeMethodsWithoutAListenerDoNothing) {
    RecordingListener listener;
    NativeUtils::setListener(&listener);
    // Registering first and then clearing proves that null really removes a listener. With the old
    // pointer kept, the calls below would land in these lists.
    NativeUtils::setListener(nullptr);

    NativeUtils::nativeLoadSavedGame("ignored");
    NativeUtils::nativeFBShareDialog(true);

    EXPECT_TRUE(listener.loaded.empty());
    EXPECT_TRUE(listener.shareResults.empty());
    EXPECT_TRUE(java.calls().empty());
}

// There is a single listener slot, so setting a second one silently cuts off the first and does
// not add to it.
TEST_F(NativeUtilsTest, ANewListenerReplacesTheOldOne) {
    RecordingListener first;
    RecordingListener second;
    NativeUtils::setListener(&first);
    NativeUtils::setListener(&second);

    NativeUtils::nativeFBShareDialog(true);

    EXPECT_TRUE(first.shareResults.empty());
    EXPECT_EQ(second.shareResults, (std::vector<bool>{true}));
}

} // namespace
