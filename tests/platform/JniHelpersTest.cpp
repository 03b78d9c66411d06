// Every JniHelpers overload: the exact signature it looks up, its arguments, its result and its
// default when the Java side lacks the method.
#include "platform/JniHelpers.h"

#include "engine/java/JavaValue.h"
#include "platform/JavaCallRecorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::JavaValue;
using platformtests::describe;
using platformtests::JavaCallRecorder;

// Checks the C++ helpers that call static Java methods by running them against recording fakes. A
// table holds one record per overload: the lookup signature, the expected arguments, the fake's
// answer, the default and a closure that makes the call. Three parameterised tests run each record
// with the method present, with only near misses present, and with the method added and then
// removed. Fakes live in a bridge shared by the process, so each fixture builds its own recorders,
// whose destructors unregister their classes before the next test. Two plain tests cover null
// texts and null names.
constexpr const char* kProbeClass = "com/fusecell/test/JniProbe";
constexpr const char* kMethod = "probe";

// A value no int or long default could be mistaken for.
constexpr unsigned int kLargeUnsigned = 4000000000u;
// This is 2 to the 40th, whose low 32 bits are all zero, so a helper that narrowed it to 32 bits
// would record J:0 instead of J:1099511627776.
constexpr long kLargeLong = 1099511627776L;

// One overload under test. Results are wrapped as JavaValue so that overloads with different C++
// return types fit one table and share the same test bodies.
struct OverloadCase {
    const char* name;
    const char* signature;
    // Written in the text form describe gives, in parameter order. The letter before the colon is
    // the kind, so an int 12 (I:12) and a long 12 (J:12) do not compare equal.
    std::vector<std::string> expectedArgs;
    // What the fake Java method answers, and what the overload gives without it.
    JavaValue javaResult;
    // In the void rows this equals javaResult, so there only the recorded calls can tell a hit
    // from a miss.
    JavaValue defaultResult;
    // Calls the overload and wraps what it returned (void for none).
    std::function<JavaValue()> call;
};

// Test names and failure messages show the overload's name instead of the record's bytes.
void PrintTo(const OverloadCase& overload, std::ostream* out) {
    *out << overload.name;
}

JavaValue none() {
    return JavaValue();
}

std::vector<OverloadCase> overloadCases() {
    using H = JniHelpers;
    // The closures copy these two pointers, which point at string literals. Capturing them by
    // reference would leave the closures, which outlive this function, reading dead locals.
    const char* c = kProbeClass;
    const char* m = kMethod;
    return {
        {"Void",
         "()V",
         {},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c);
             return none();
         }},
        {"VoidInt",
         "(I)V",
         {"I:-7"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, -7);
             return none();
         }},
        {"VoidUnsigned",
         "(I)V",
         {"I:-294967296"},
         none(),
         none(),
         [=] {
             // Java's int is signed, so the same 32 bits arrive as a negative number: 4000000000 -
             // 4294967296 = -294967296.
             H::jniCommonVoidCall(m, c, kLargeUnsigned);
             return none();
         }},
        {"VoidFloat",
         "(F)V",
         {"F:2.5"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, 2.5f);
             return none();
         }},
        {"VoidText",
         "(Ljava/lang/String;)V",
         {"S:alpha"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha");
             return none();
         }},
        {"VoidTextBool",
         "(Ljava/lang/String;Z)V",
         {"S:alpha", "Z:true"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", true);
             return none();
         }},
        {"VoidTextInt",
         "(Ljava/lang/String;I)V",
         {"S:alpha", "I:12"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", 12);
             return none();
         }},
        {"VoidTextLong",
         "(Ljava/lang/String;J)V",
         {"S:alpha", "J:1099511627776"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", kLargeLong);
             return none();
         }},
        {"VoidTextText",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"S:alpha", "S:beta"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", "beta");
             return none();
         }},
        {"VoidTextTextDoubleDouble",
         "(Ljava/lang/String;Ljava/lang/String;DD)V",
         {"S:alpha", "S:beta", "D:1.5", "D:-2.25"},
         none(),
         none(),
         [=] {
             // The two numbers differ, as do the two texts, so swapped arguments would show in the
             // recorded list.
             H::jniCommonVoidCall(m, c, "alpha", "beta", 1.5, -2.25);
             return none();
         }},
        {"VoidThreeTexts",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"S:alpha", "S:beta", "S:gamma"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", "beta", "gamma");
             return none();
         }},
        {"VoidThreeTextsBool",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
         {"S:alpha", "S:beta", "S:gamma", "Z:false"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", "beta", "gamma", false);
             return none();
         }},
        {"VoidFourTextsLong",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
         {"S:alpha", "S:beta", "S:gamma", "S:delta", "J:-1099511627776"},
         none(),
         none(),
         [=] {
             H::jniCommonVoidCall(m, c, "alpha", "beta", "gamma", "delta", -kLargeLong);
             return none();
         }},
        {"IntText",
         "(Ljava/lang/String;)I",
         {"S:alpha"},
         JavaValue::ofInt(42),
         JavaValue::ofInt(0),
         [=] { return JavaValue::ofInt(H::jniCommonIntCall(m, c, "alpha")); }},
        {"IntTextBool",
         "(Ljava/lang/String;Z)I",
         {"S:alpha", "Z:true"},
         JavaValue::ofInt(-9),
         JavaValue::ofInt(0),
         [=] { return JavaValue::ofInt(H::jniCommonIntCall(m, c, "alpha", true)); }},
        {"Float",
         "()F",
         {},
         JavaValue::ofFloat(0.75f),
         JavaValue::ofFloat(0.0f),
         [=] { return JavaValue::ofFloat(H::jniCommonFloatCall(m, c)); }},
        {"Bool",
         "()Z",
         {},
         JavaValue::ofBool(true),
         JavaValue::ofBool(false),
         [=] { return JavaValue::ofBool(H::jniCommonBoolCall(m, c)); }},
        {"BoolUnsigned",
         "(I)Z",
         {"I:-294967296"},
         JavaValue::ofBool(true),
         JavaValue::ofBool(false),
         [=] { return JavaValue::ofBool(H::jniCommonBoolCall(m, c, kLargeUnsigned)); }},
        {"String",
         "()Ljava/lang/String;",
         {},
         JavaValue::ofString("answer"),
         JavaValue::ofString(""),
         [=] { return JavaValue::ofString(H::jniCommonVoidCallReturnString(m, c)); }},
    };
}

// GoogleTest builds a fresh fixture for each test and row, so calls() starts empty and no fake
// from an earlier row is still registered.
class JniHelpersOverloadTest : public ::testing::TestWithParam<OverloadCase> {
protected:
    JavaCallRecorder java{kProbeClass};
    // Neighbours that a lookup by the wrong class or name would reach.
    JavaCallRecorder otherClass{"com/fusecell/test/OtherProbe"};
};

TEST_P(JniHelpersOverloadTest, CallsTheMethodOfItsSignatureWithItsArguments) {
    const OverloadCase& overload = GetParam();
    ASSERT_TRUE(java.fake(kMethod, overload.signature, overload.javaResult));

    const JavaValue result = overload.call();

    // Must be an assertion that stops the test: the lines below index the first call, which is
    // undefined on an empty vector.
    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].signature, overload.signature);
    EXPECT_EQ(java.calls()[0].args, overload.expectedArgs);
    // The text carries both kind and value. Floats are printed with %g, which keeps six
    // significant digits, so a new row should use values that fit in that.
    EXPECT_EQ(describe(result), describe(overload.javaResult));
}

TEST_P(JniHelpersOverloadTest, MissingMethodCallsNothingAndGivesTheDefault) {
    const OverloadCase& overload = GetParam();
    // Every other signature of the table under the same name, and this signature under
    // another name and another class: none of them is the method asked for.
    std::set<std::string> otherSignatures;
    for (const OverloadCase& other : overloadCases()) {
        // Rows are skipped by signature, not by name: VoidInt and VoidUnsigned both look up (I)V,
        // so a fake added for one would be a real match for the other. The std::string makes this
        // compare characters, where two plain pointers would compare addresses.
        if (std::string(other.signature) != overload.signature) {
            otherSignatures.insert(other.signature);
        }
    }
    // Several rows can share a signature, and the set makes sure each is registered once under
    // this name.
    for (const std::string& signature : otherSignatures) {
        ASSERT_TRUE(java.fake(kMethod, signature));
    }
    ASSERT_TRUE(java.fake("probeOther", overload.signature, overload.javaResult));
    ASSERT_TRUE(otherClass.fake(kMethod, overload.signature, overload.javaResult));

    const JavaValue result = overload.call();

    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(otherClass.calls().empty());
    EXPECT_EQ(describe(result), describe(overload.defaultResult));
}

// Guards against remembering a lookup. A cached miss would break the second call, and a cached
// method would break the third.
TEST_P(JniHelpersOverloadTest, LooksTheMethodUpOnEveryCall) {
    const OverloadCase& overload = GetParam();

    EXPECT_EQ(describe(overload.call()), describe(overload.defaultResult));
    ASSERT_TRUE(java.fake(kMethod, overload.signature, overload.javaResult));
    EXPECT_EQ(describe(overload.call()), describe(overload.javaResult));
    java.remove(kMethod, overload.signature);
    EXPECT_EQ(describe(overload.call()), describe(overload.defaultResult));

    // Only the middle call may reach the fake. For void overloads this count is the real check,
    // since their three results look alike.
    EXPECT_EQ(java.calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AllOverloads, JniHelpersOverloadTest, ::testing::ValuesIn(overloadCases()),
                         [](const ::testing::TestParamInfo<OverloadCase>& paramInfo) {
                             // GoogleTest refuses duplicate names and names with characters such
                             // as spaces or dashes, so a new row needs a unique, plain name.
                             return std::string(paramInfo.param.name);
                         });

TEST(JniHelpersTest, NullTextTravelsAsAnEmptyJavaString) {
    JavaCallRecorder java{kProbeClass};
    ASSERT_TRUE(java.fake(kMethod, "(Ljava/lang/String;Ljava/lang/String;)V"));

    // The second text shows that a null keeps its place as an empty argument and is not dropped,
    // which would move "beta" forward.
    JniHelpers::jniCommonVoidCall(kMethod, kProbeClass, nullptr, "beta");

    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].args, (std::vector<std::string>{"S:", "S:beta"}));
}

TEST(JniHelpersTest, NullMethodOrClassFindsNothing) {
    JavaCallRecorder java{kProbeClass};
    // The fake answers true, the opposite of the default, so a null name that still reached it
    // would show in the result as well as in the call list.
    ASSERT_TRUE(java.fake(kMethod, "()Z", JavaValue::ofBool(true)));

    EXPECT_FALSE(JniHelpers::jniCommonBoolCall(nullptr, kProbeClass));
    EXPECT_FALSE(JniHelpers::jniCommonBoolCall(kMethod, nullptr));
    EXPECT_TRUE(java.calls().empty());
}

} // namespace
