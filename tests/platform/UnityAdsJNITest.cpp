// The video-network functions: the Java method, signature and arguments of each, its result, and
// the debug log line and default when the Java side lacks the method.
#include "platform/UnityAdsJNI.h"

#include "engine/java/JavaValue.h"
#include "platform/JavaCallRecorder.h"
#include "platform/UnityAdsJNINatives.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::JavaValue;
using platformtests::describe;
using platformtests::JavaCallRecorder;
using testsupport::LogCapture;

// One row describes one function from both sides of the bridge. The parameterized tests below run
// over the rows, so a function added to the table gets the same checks for its call, its missing
// method and its repeated lookup.
struct FunctionCase {
    const char* javaMethod;
    const char* signature;
    // Written as the recorder reports them: a type letter, a colon and the value, so a boolean
    // true is "Z:true" and a string is "S:" followed by its text.
    std::vector<std::string> expectedArgs;
    // What the fake Java method answers, and what the function gives without it.
    JavaValue javaResult;
    // For a function that returns something this must differ from javaResult, or the tests could
    // not tell a real answer from the fallback. The void rows use none() for both.
    JavaValue defaultResult;
    // Calls the function and wraps what it returned (void for none).
    std::function<JavaValue()> call;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const FunctionCase& c, std::ostream* out) {
    *out << c.javaMethod;
}

JavaValue none() {
    return JavaValue();
}

// Boolean rows answer true because their default is false, and text rows answer with non-empty
// text because their default is empty.
std::vector<FunctionCase> functionCases() {
    const JavaValue no = JavaValue::ofBool(false);
    const JavaValue yes = JavaValue::ofBool(true);
    const JavaValue empty = JavaValue::ofString("");
    return {
        {"UnityAdsInitialize",
         "(Ljava/lang/String;Z)V",
         {"S:game-42", "Z:true"},
         none(),
         none(),
         [] {
             // The one row where the C++ name differs from the Java name: UnityAdsInit calls
             // UnityAdsInitialize. Its signature reads as a String and a boolean in, void out.
             UnityAdsInit("game-42", true);
             return none();
         }},
        {"UnityAdsIsReady",
         "(Ljava/lang/String;)Z",
         {"S:rewardedVideo"},
         yes,
         no,
         [] { return JavaValue::ofBool(UnityAdsIsReady("rewardedVideo")); }},
        {"UnityAdsShow",
         "(Ljava/lang/String;)V",
         {"S:rewardedVideo"},
         none(),
         none(),
         [] {
             UnityAdsShow("rewardedVideo");
             return none();
         }},
        {"UnityAdsGetDebugMode",
         "()Z",
         {},
         yes,
         no,
         [] { return JavaValue::ofBool(UnityAdsGetDebugMode()); }},
        {"UnityAdsGetPlacementState",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {"S:rewardedVideo"},
         JavaValue::ofString("READY"),
         empty,
         [] { return JavaValue::ofString(UnityAdsGetPlacementState("rewardedVideo")); }},
        // Non-ASCII text arrives as the same UTF-8 bytes.
        {"UnityAdsGetVersion",
         "()Ljava/lang/String;",
         {},
         JavaValue::ofString("3.7.5-\xc3\xa9t\xc3\xa9"),
         empty,
         [] { return JavaValue::ofString(UnityAdsGetVersion()); }},
        {"UnityAdsIsInitialized",
         "()Z",
         {},
         yes,
         no,
         [] { return JavaValue::ofBool(UnityAdsIsInitialized()); }},
        {"UnityAdsIsSupported",
         "()Z",
         {},
         yes,
         no,
         [] { return JavaValue::ofBool(UnityAdsIsSupported()); }},
        {"UnityAdsSetDebugMode",
         "(Z)V",
         {"Z:false"},
         none(),
         none(),
         [] {
             UnityAdsSetDebugMode(false);
             return none();
         }},
    };
}

// Two recorders stand side by side so a test can show which class a call went to, and the log
// capture shows whether a lookup failed.
class UnityAdsFunctionTest : public ::testing::TestWithParam<FunctionCase> {
protected:
    JavaCallRecorder java{UnityAdsJNINatives::kJavaClassPath};
    // A neighbour that a lookup by the wrong class would reach.
    JavaCallRecorder otherClass{"com/fusecell/app/AdmobHelper"};
    LogCapture log;
};

TEST_P(UnityAdsFunctionTest, CallsItsJavaMethodAndGivesItsAnswer) {
    const FunctionCase& function = GetParam();
    // The fake has to be in place before the call, because the function looks its method up when
    // it runs.
    ASSERT_TRUE(java.fake(function.javaMethod, function.signature, function.javaResult));

    const JavaValue result = function.call();

    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].name, function.javaMethod);
    EXPECT_EQ(java.calls()[0].signature, function.signature);
    EXPECT_EQ(java.calls()[0].args, function.expectedArgs);
    EXPECT_EQ(describe(result), describe(function.javaResult));
    // A method that was found leaves no log line. The line belongs to a failed lookup.
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(UnityAdsFunctionTest, AMissingMethodIsLoggedAtDebugPriorityAndGivesTheDefault) {
    const FunctionCase& function = GetParam();
    // Neither the same name under another signature nor the same method of another class is it.
    ASSERT_TRUE(java.fake(function.javaMethod, "(I)I", JavaValue::ofInt(1)));
    ASSERT_TRUE(otherClass.fake(function.javaMethod, function.signature, function.javaResult));

    const JavaValue result = function.call();

    // Both decoys must stay uncalled, which shows that the lookup matches class, name and
    // signature together.
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(otherClass.calls().empty());
    EXPECT_EQ(describe(result), describe(function.defaultResult));
    // The text is priority, tag and message, so for UnityAdsShow the whole line is "D/UnityAdsJNI:
    // Failed to find static method of UnityAdsShow".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               std::string("D/UnityAdsJNI: Failed to find static method of ") +
                               function.javaMethod}));
}

// Goes through absent, present and absent again. A remembered failure would break the second call,
// and a remembered method would break the third.
TEST_P(UnityAdsFunctionTest, LooksTheMethodUpOnEveryCall) {
    const FunctionCase& function = GetParam();

    EXPECT_EQ(describe(function.call()), describe(function.defaultResult));
    ASSERT_TRUE(java.fake(function.javaMethod, function.signature, function.javaResult));
    EXPECT_EQ(describe(function.call()), describe(function.javaResult));
    java.remove(function.javaMethod, function.signature);
    EXPECT_EQ(describe(function.call()), describe(function.defaultResult));

    // The one recorded call is the middle one, and the two log lines come from the first and the
    // third.
    EXPECT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, UnityAdsFunctionTest, ::testing::ValuesIn(functionCases()),
                         [](const ::testing::TestParamInfo<FunctionCase>& paramInfo) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and needs the names to be unique. The Java method
                             // names meet both rules as long as no method is listed twice.
                             return std::string(paramInfo.param.javaMethod);
                         });

// The functions return plain char pointers, so the text must be stored somewhere after the Java
// string is gone. The rule checked here is that a function's text is replaced by its own next call
// and not by a call of another function.
TEST(UnityAdsJNITest, ATextResultStaysValidUntilTheNextCallOfItsOwnFunction) {
    JavaCallRecorder java{UnityAdsJNINatives::kJavaClassPath};
    ASSERT_TRUE(
        java.fake("UnityAdsGetVersion", "()Ljava/lang/String;", JavaValue::ofString("3.7.5")));
    ASSERT_TRUE(java.fake("UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;",
                          JavaValue::ofString("NOT_AVAILABLE")));
    ASSERT_TRUE(java.fake("UnityAdsIsReady", "(Ljava/lang/String;)Z", JavaValue::ofBool(true)));

    // The pointers are kept uncopied on purpose. If the two text functions shared one buffer,
    // version would read "NOT_AVAILABLE" after the next line.
    const char* version = UnityAdsGetVersion();
    const char* state = UnityAdsGetPlacementState("rewardedVideo");
    UnityAdsIsReady("rewardedVideo");

    EXPECT_STREQ(version, "3.7.5");
    EXPECT_STREQ(state, "NOT_AVAILABLE");

    // The next call of the same function gives the new answer.
    ASSERT_TRUE(
        java.fake("UnityAdsGetVersion", "()Ljava/lang/String;", JavaValue::ofString("4.0.0")));
    // From this call on, version is not read again, because its text was promised only up to here.
    // state belongs to the other function and must still hold.
    EXPECT_STREQ(UnityAdsGetVersion(), "4.0.0");
    EXPECT_STREQ(state, "NOT_AVAILABLE");
}

TEST(UnityAdsJNITest, AnEmptyJavaStringGivesEmptyText) {
    JavaCallRecorder java{UnityAdsJNINatives::kJavaClassPath};
    ASSERT_TRUE(java.fake("UnityAdsGetVersion", "()Ljava/lang/String;", JavaValue::ofString("")));
    // A text left from an earlier answer must not show through.
    ASSERT_TRUE(java.fake("UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;",
                          JavaValue::ofString("READY")));
    // Fills the stored text with "READY" first, so the empty answer below has something to
    // replace.
    ASSERT_STREQ(UnityAdsGetPlacementState("rewardedVideo"), "READY");
    ASSERT_TRUE(java.fake("UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;",
                          JavaValue::ofString("")));

    EXPECT_STREQ(UnityAdsGetVersion(), "");
    EXPECT_STREQ(UnityAdsGetPlacementState("rewardedVideo"), "");
}

TEST(UnityAdsJNITest, ANullTextArgumentTravelsAsAnEmptyJavaString) {
    JavaCallRecorder java{UnityAdsJNINatives::kJavaClassPath};
    ASSERT_TRUE(java.fake("UnityAdsInitialize", "(Ljava/lang/String;Z)V"));
    ASSERT_TRUE(java.fake("UnityAdsIsReady", "(Ljava/lang/String;)Z", JavaValue::ofBool(true)));

    UnityAdsInit(nullptr, false);
    // A null placement does not cut the call short: Java is still asked, and its true comes back.
    EXPECT_TRUE(UnityAdsIsReady(nullptr));

    ASSERT_EQ(java.calls().size(), 2u);
    // "S:" is a string argument with no characters, so Java receives an empty string where C++
    // passed null.
    EXPECT_EQ(java.calls()[0].args, (std::vector<std::string>{"S:", "Z:false"}));
    EXPECT_EQ(java.calls()[1].args, (std::vector<std::string>{"S:"}));
}

TEST(UnityAdsJNITest, AMissingTextResultAfterAnAnswerIsEmptyAgain) {
    JavaCallRecorder java{UnityAdsJNINatives::kJavaClassPath};
    ASSERT_TRUE(
        java.fake("UnityAdsGetVersion", "()Ljava/lang/String;", JavaValue::ofString("3.7.5")));
    // Leaves "3.7.5" in the stored text, so the call after the removal must replace it with the
    // default and not hand out the old answer.
    ASSERT_STREQ(UnityAdsGetVersion(), "3.7.5");
    java.remove("UnityAdsGetVersion", "()Ljava/lang/String;");

    EXPECT_STREQ(UnityAdsGetVersion(), "");
}

} // namespace
