// The Java call bridge: descriptor parsing, registration, exact lookup by class path, name and
// signature, and the checks on arguments and results.
#include "engine/java/JavaBridge.h"

#include "engine/java/JavaValue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;
using engine::JavaValue;
using Kind = JavaValue::Kind;
using testsupport::LogCapture;

// Expected log lines further down spell this path out in full, so a change here must be repeated
// there.
constexpr const char* kClass = "com/fusecell/test/Probe";
// The leading L and the closing semicolon belong to the descriptor; without the semicolon the type
// is malformed.
constexpr const char* kString = "Ljava/lang/String;";

// ---- Descriptor parsing ----------------------------------------------------------------------

TEST(JavaBridgeSignatureTest, ParsesEveryCarriedTypeInOrder) {
    // The letters are those of JNI descriptors, where Z is boolean and J is long. String is the
    // one class that is carried. The rows mix it with single letters to show that parsing resumes
    // right after the semicolon.
    const struct {
        std::string signature;
        std::vector<Kind> parameters;
        Kind returnKind;
    } cases[] = {
        {"()V", {}, Kind::eVoid},
        {"(I)V", {Kind::eInt}, Kind::eVoid},
        {"()Z", {}, Kind::eBool},
        {"()F", {}, Kind::eFloat},
        {"(Ljava/lang/String;)I", {Kind::eString}, Kind::eInt},
        {"()Ljava/lang/String;", {}, Kind::eString},
        {"(Ljava/lang/String;Ljava/lang/String;DD)V",
         {Kind::eString, Kind::eString, Kind::eDouble, Kind::eDouble},
         Kind::eVoid},
        {"(ZIJFDLjava/lang/String;)J",
         {Kind::eBool, Kind::eInt, Kind::eLong, Kind::eFloat, Kind::eDouble, Kind::eString},
         Kind::eLong},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)D",
         {Kind::eString, Kind::eString, Kind::eString, Kind::eString, Kind::eLong},
         Kind::eDouble},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.signature);
        // The outputs start with values of their own, so the parser must replace them and not
        // append. For "()V" the list has to end up empty.
        std::vector<Kind> parameters{Kind::eFloat};
        Kind returnKind = Kind::eString;

        ASSERT_TRUE(JavaBridge::parseSignature(test.signature, parameters, returnKind));

        EXPECT_EQ(parameters, test.parameters);
        EXPECT_EQ(returnKind, test.returnKind);
    }
}

TEST(JavaBridgeSignatureTest, RefusesMalformedDescriptorsAndTypesItDoesNotCarry) {
    // The list covers missing parts, text before or after a complete descriptor, void as a
    // parameter, unknown or lower-case letters, arrays, classes other than String, and a String
    // whose semicolon is missing or doubled.
    const std::string refused[] = {
        "",
        "V",
        "I)V",
        "(",
        "()",
        "(I",
        "(I)",
        "()VV",
        "()V ",
        " ()V",
        "(V)V",
        "(IV)V",
        "(Q)V",
        "(i)V",
        "([I)V",
        "()[I",
        "(Ljava/lang/Object;)V",
        "(Ljava/lang/String)V",
        "(Ljava/lang/String",
        "()Ljava/lang/Strin",
        "(Ljava/lang/String;;)V",
    };
    for (const std::string& signature : refused) {
        SCOPED_TRACE(signature);
        // The same starting values must survive here, so results may be handed over only once the
        // whole descriptor is accepted. "(IV)V" fails after a valid int has been read, and that
        // int must not show up in the list.
        std::vector<Kind> parameters{Kind::eFloat};
        Kind returnKind = Kind::eString;

        EXPECT_FALSE(JavaBridge::parseSignature(signature, parameters, returnKind));

        // A refused descriptor leaves the outputs alone.
        EXPECT_EQ(parameters, (std::vector<Kind>{Kind::eFloat}));
        EXPECT_EQ(returnKind, Kind::eString);
    }
}

// ---- Registration and lookup -------------------------------------------------------------------

class JavaBridgeTest : public ::testing::Test {
protected:
    // Registers a method that counts its calls in `counter` and answers `result`.
    bool registerCounting(const std::string& classPath, const std::string& name,
                          const std::string& signature, int& counter,
                          JavaValue result = JavaValue()) {
        // The counter is held by reference and must live as long as calls can arrive; the answer
        // is copied into the lambda. The bridge's own verdict is returned, so tests can also use
        // this helper for registrations that should be refused.
        return bridge.registerStaticMethod(classPath, name, signature,
                                           [&counter, result](const std::vector<JavaValue>&) {
                                               ++counter;
                                               return result;
                                           });
    }

    JavaBridge bridge;
    LogCapture log;
};

TEST_F(JavaBridgeTest, ARegisteredMethodIsFoundAndCalledWithItsArguments) {
    std::vector<JavaValue> received;
    ASSERT_TRUE(bridge.registerStaticMethod(
        kClass, "sum", "(IJ)J", [&](const std::vector<JavaValue>& args) {
            received = args;
            // -3 + 5000000000 gives 4999999997, which does not fit in 32 bits, so a value cut to
            // int on the way in or out would be noticed.
            return JavaValue::ofLong(args[0].asInt() + args[1].asLong());
        }));
    ASSERT_TRUE(bridge.hasStaticMethod(kClass, "sum", "(IJ)J"));
    JavaValue result;

    EXPECT_TRUE(bridge.callStaticMethod(
        kClass, "sum", "(IJ)J", {JavaValue::ofInt(-3), JavaValue::ofLong(5000000000)}, &result));

    EXPECT_EQ(received,
              (std::vector<JavaValue>{JavaValue::ofInt(-3), JavaValue::ofLong(5000000000)}));
    EXPECT_EQ(result, JavaValue::ofLong(4999999997));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JavaBridgeTest, TheLookupNeedsTheExactClassNameAndSignature) {
    int calls = 0;
    ASSERT_TRUE(registerCounting(kClass, "ping", "(I)V", calls));
    // Each row differs from the registered method in one part: a shorter or longer class path,
    // another case, a shortened name, another parameter, or only another return type. The "(I)Z"
    // row shows that the return type is part of the key.
    const struct {
        const char* classPath;
        const char* name;
        const char* signature;
    } misses[] = {
        {"com/fusecell/test/Other", "ping", "(I)V"},
        {"com/fusecell/test/Prob", "ping", "(I)V"},
        {"com/fusecell/test/ProbeX", "ping", "(I)V"},
        {kClass, "Ping", "(I)V"},
        {kClass, "pin", "(I)V"},
        {kClass, "ping", "(J)V"},
        {kClass, "ping", "(I)Z"},
        {kClass, "ping", "()V"},
        {"", "ping", "(I)V"},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(std::string(miss.classPath) + "." + miss.name + miss.signature);
        // A method that is not found leaves the caller's result as it was. This differs from a
        // method that runs and answers the wrong kind, where the result is overwritten.
        JavaValue result = JavaValue::ofString("untouched");

        EXPECT_FALSE(bridge.hasStaticMethod(miss.classPath, miss.name, miss.signature));
        EXPECT_FALSE(bridge.callStaticMethod(miss.classPath, miss.name, miss.signature,
                                             {JavaValue::ofInt(1)}, &result));
        EXPECT_EQ(result, JavaValue::ofString("untouched"));
    }
    EXPECT_EQ(calls, 0);
    // The failed lookups must not have disturbed the entry itself.
    EXPECT_TRUE(bridge.hasStaticMethod(kClass, "ping", "(I)V"));
}

TEST_F(JavaBridgeTest, OverloadsUnderOneNameAreSeparateMethods) {
    // With a counter for each overload, a call that reached the wrong one would show up in the
    // totals.
    int intCalls = 0;
    int textCalls = 0;
    ASSERT_TRUE(registerCounting(kClass, "track", "(I)V", intCalls));
    ASSERT_TRUE(registerCounting(kClass, "track", "(Ljava/lang/String;)V", textCalls));

    EXPECT_TRUE(bridge.callStaticMethod(kClass, "track", "(Ljava/lang/String;)V",
                                        {JavaValue::ofString("x")}));
    EXPECT_TRUE(bridge.callStaticMethod(kClass, "track", "(Ljava/lang/String;)V",
                                        {JavaValue::ofString("y")}));
    EXPECT_TRUE(bridge.callStaticMethod(kClass, "track", "(I)V", {JavaValue::ofInt(1)}));

    EXPECT_EQ(textCalls, 2);
    EXPECT_EQ(intCalls, 1);
}

TEST_F(JavaBridgeTest, RegisteringAgainReplacesTheImplementation) {
    int first = 0;
    int second = 0;
    ASSERT_TRUE(registerCounting(kClass, "rateApp", "()V", first));
    // Registering the same key again succeeds, and the later implementation takes over without the
    // first being unregistered.
    ASSERT_TRUE(registerCounting(kClass, "rateApp", "()V", second));

    EXPECT_TRUE(bridge.callStaticMethod(kClass, "rateApp", "()V", {}));

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(JavaBridgeTest, RefusesAMalformedSignatureWithALogLine) {
    int calls = 0;

    // The signature is checked at registration, so a type the bridge cannot carry is reported
    // there and not at the first call.
    EXPECT_FALSE(registerCounting(kClass, "open", "(Ljava/lang/Object;)V", calls));

    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "open", "(Ljava/lang/Object;)V"));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"JavaBridge: refusing com/fusecell/test/Probe.open: "
                                        "unsupported signature \"(Ljava/lang/Object;)V\""}));
}

TEST_F(JavaBridgeTest, RefusesAnEmptyClassNameOrImplementation) {
    int calls = 0;
    EXPECT_FALSE(registerCounting("", "ping", "()V", calls));
    EXPECT_FALSE(registerCounting(kClass, "", "()V", calls));
    // A default-constructed StaticMethod has nothing to call, so it is refused here instead of
    // failing when called.
    EXPECT_FALSE(bridge.registerStaticMethod(kClass, "ping", "()V", JavaBridge::StaticMethod()));

    EXPECT_FALSE(bridge.hasStaticMethod("", "ping", "()V"));
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "", "()V"));
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "ping", "()V"));
    // One line for each of the three refusals. They share one message, which names class, method
    // and signature but not which part was empty.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("JavaBridge: refusing com/fusecell/test/Probe.ping()V: empty class, "
                             "name or implementation"));
}

TEST_F(JavaBridgeTest, UnregisteringRemovesExactlyOneMethod) {
    int calls = 0;
    ASSERT_TRUE(registerCounting(kClass, "ping", "()V", calls));
    ASSERT_TRUE(registerCounting(kClass, "ping", "(I)V", calls));

    // The signature counts here as well, so the "(I)V" overload of the same name stays.
    bridge.unregisterStaticMethod(kClass, "ping", "()V");
    // Removing a method that was not registered does nothing.
    bridge.unregisterStaticMethod(kClass, "absent", "()V");

    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "ping", "()V"));
    EXPECT_FALSE(bridge.callStaticMethod(kClass, "ping", "()V", {}));
    EXPECT_TRUE(bridge.hasStaticMethod(kClass, "ping", "(I)V"));
    EXPECT_EQ(calls, 0);
}

TEST_F(JavaBridgeTest, UnregisteringAClassLeavesClassesWithSimilarPaths) {
    int calls = 0;
    // The names surround "a/B" closely: "a/BC" and "a/B/C" begin with it, "a/A" sorts just before
    // it, and "b/B" has the same last part. Removal by a plain text prefix would also take "a/BC"
    // and "a/B/C".
    const std::string classes[] = {"a/B", "a/BC", "a/A", "a/B/C", "b/B"};
    for (const std::string& classPath : classes) {
        ASSERT_TRUE(registerCounting(classPath, "m", "()V", calls));
        // Two methods in each class show that unregisterClass removes all of a class and not just
        // the first match.
        ASSERT_TRUE(registerCounting(classPath, "n", "(I)V", calls));
    }

    bridge.unregisterClass("a/B");

    for (const std::string& classPath : classes) {
        SCOPED_TRACE(classPath);
        const bool kept = classPath != "a/B";
        EXPECT_EQ(bridge.hasStaticMethod(classPath, "m", "()V"), kept);
        EXPECT_EQ(bridge.hasStaticMethod(classPath, "n", "(I)V"), kept);
    }
}

TEST_F(JavaBridgeTest, ClearForgetsEveryMethod) {
    int calls = 0;
    ASSERT_TRUE(registerCounting("a/B", "m", "()V", calls));
    // One counter is enough for both methods, since neither may run.
    ASSERT_TRUE(registerCounting("c/D", "n", "()Z", calls, JavaValue::ofBool(true)));

    bridge.clear();

    EXPECT_FALSE(bridge.hasStaticMethod("a/B", "m", "()V"));
    EXPECT_FALSE(bridge.callStaticMethod("c/D", "n", "()Z", {}));
    EXPECT_EQ(calls, 0);
}

TEST_F(JavaBridgeTest, TheSharedBridgeIsOneInstance) {
    EXPECT_EQ(&JavaBridge::shared(), &JavaBridge::shared());
    // A bridge of its own is not the shared one.
    int calls = 0;
    // Registered in the fixture's own bridge, so the shared one must not know it and nothing is
    // left behind for other tests.
    ASSERT_TRUE(registerCounting(kClass, "privateOnly", "()V", calls));
    EXPECT_FALSE(JavaBridge::shared().hasStaticMethod(kClass, "privateOnly", "()V"));
}

// ---- Call checks -----------------------------------------------------------------------------

TEST_F(JavaBridgeTest, ArgumentsThatDoNotMatchTheParametersAreNotPassed) {
    int calls = 0;
    const std::string signature = std::string("(") + kString + "I)V";
    ASSERT_TRUE(registerCounting(kClass, "submit", signature, calls));
    // The rows are no arguments, one too few, the right kinds in the wrong order, a long where an
    // int is due, one too many, and a void value. The long holds 1, which would fit in an int, but
    // kinds are compared and values are not converted.
    const std::vector<std::vector<JavaValue>> wrongArguments = {
        {},
        {JavaValue::ofString("board")},
        {JavaValue::ofInt(1), JavaValue::ofString("board")},
        {JavaValue::ofString("board"), JavaValue::ofLong(1)},
        {JavaValue::ofString("board"), JavaValue::ofInt(1), JavaValue::ofInt(2)},
        {JavaValue::ofString("board"), JavaValue()},
    };
    for (const std::vector<JavaValue>& args : wrongArguments) {
        SCOPED_TRACE(args.size());
        EXPECT_FALSE(bridge.callStaticMethod(kClass, "submit", signature, args));
    }
    EXPECT_EQ(calls, 0);
    // Each refused call leaves one line, which shows the kinds that were passed as a descriptor: a
    // string and a long appear as (Ljava/lang/String;J).
    EXPECT_EQ(log.lines().size(), wrongArguments.size());
    EXPECT_TRUE(log.contains("JavaBridge: not calling com/fusecell/test/Probe.submit"
                             "(Ljava/lang/String;I)V with arguments (Ljava/lang/String;J)"));

    // The same registration still works after the refusals.
    EXPECT_TRUE(bridge.callStaticMethod(kClass, "submit", signature,
                                        {JavaValue::ofString("board"), JavaValue::ofInt(1)}));
    EXPECT_EQ(calls, 1);
}

TEST_F(JavaBridgeTest, AResultOfTheWrongKindBecomesTheZeroOfTheDeclaredKind) {
    const struct {
        const char* signature;
        JavaValue answered;
        JavaValue expected;
    } cases[] = {
        {"()Z", JavaValue::ofInt(1), JavaValue::ofBool(false)},
        {"()I", JavaValue::ofLong(7), JavaValue::ofInt(0)},
        {"()J", JavaValue::ofInt(7), JavaValue::ofLong(0)},
        {"()F", JavaValue::ofDouble(0.5), JavaValue::ofFloat(0.0f)},
        {"()D", JavaValue::ofFloat(0.5f), JavaValue::ofDouble(0.0)},
        {"()Ljava/lang/String;", JavaValue(), JavaValue::ofString("")},
        {"()V", JavaValue::ofString("stray"), JavaValue()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.signature);
        // The capture belongs to the whole test, so it is cleared for the count at the end of the
        // row to cover this row alone.
        log.clear();
        int calls = 0;
        ASSERT_TRUE(registerCounting(kClass, "answer", test.signature, calls, test.answered));
        JavaValue result = JavaValue::ofString("untouched");

        // The call reports success because the method did run; the replaced answer shows up in the
        // result and in one log line.
        EXPECT_TRUE(bridge.callStaticMethod(kClass, "answer", test.signature, {}, &result));

        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, test.expected);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(JavaBridgeTest, AResultOfTheRightKindIsPassedBackAndMayBeIgnored) {
    int calls = 0;
    ASSERT_TRUE(registerCounting(kClass, "name", "()Ljava/lang/String;", calls,
                                 JavaValue::ofString("FuseCell")));
    JavaValue result;

    EXPECT_TRUE(bridge.callStaticMethod(kClass, "name", "()Ljava/lang/String;", {}, &result));
    // Without a result pointer the method still runs and its answer is dropped, hence two calls in
    // total.
    EXPECT_TRUE(bridge.callStaticMethod(kClass, "name", "()Ljava/lang/String;", {}));

    EXPECT_EQ(result, JavaValue::ofString("FuseCell"));
    EXPECT_EQ(calls, 2);
}

TEST_F(JavaBridgeTest, AMethodMayUnregisterItselfWhileItRuns) {
    int calls = 0;
    ASSERT_TRUE(bridge.registerStaticMethod(kClass, "once", "()I",
                                            [this, &calls](const std::vector<JavaValue>&) {
                                                ++calls;
                                                // This removes the entry of the lambda that is
                                                // running, and the next line still reads its
                                                // captured counter. The bridge therefore has to keep
                                                // the callable alive until it returns, whatever
                                                // happens to the registration.
                                                bridge.unregisterClass(kClass);
                                                return JavaValue::ofInt(calls * 10);
                                            }));
    JavaValue result;

    EXPECT_TRUE(bridge.callStaticMethod(kClass, "once", "()I", {}, &result));
    // The entry is gone, so this call fails and leaves the result at 10, the 1 * 10 from the first
    // run.
    EXPECT_FALSE(bridge.callStaticMethod(kClass, "once", "()I", {}, &result));

    EXPECT_EQ(result, JavaValue::ofInt(10));
    EXPECT_EQ(calls, 1);
}

TEST_F(JavaBridgeTest, AMethodMayRegisterAnotherWhileItRuns) {
    int laterCalls = 0;
    ASSERT_TRUE(bridge.registerStaticMethod(
        kClass, "install", "()V", [this, &laterCalls](const std::vector<JavaValue>&) {
            // The registry grows while one of its methods is being called, so the running call
            // must not depend on anything that an insertion could move. The return value is
            // ignored here because the call to "later" below proves that the registration took
            // hold.
            registerCounting(kClass, "later", "()V", laterCalls);
            return JavaValue();
        }));

    EXPECT_TRUE(bridge.callStaticMethod(kClass, "install", "()V", {}));
    EXPECT_TRUE(bridge.callStaticMethod(kClass, "later", "()V", {}));

    EXPECT_EQ(laterCalls, 1);
}

} // namespace
