// Tests of the bridge's call values: each kind keeps its value and the others read as zero.
#include "engine/java/JavaValue.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::JavaValue;
using Kind = JavaValue::Kind;

// Each row builds one value and lists what every accessor must give for it, so a value that leaks
// into another kind's accessor fails here. The ofInt(1) row is the sharpest case: asInt gives 1,
// but asBool must stay false and asLong must stay 0, because accessors don't convert between
// kinds.
TEST(JavaValueTest, EachKindGivesItsValueAndZeroThroughTheOtherAccessors) {
    struct Case {
        JavaValue value;
        Kind kind;
        bool asBool;
        std::int32_t asInt;
        std::int64_t asLong;
        float asFloat;
        double asDouble;
        std::string asString;
    };
    const Case cases[] = {
        {JavaValue(), Kind::eVoid, false, 0, 0, 0.0f, 0.0, ""},
        {JavaValue::ofBool(true), Kind::eBool, true, 0, 0, 0.0f, 0.0, ""},
        {JavaValue::ofBool(false), Kind::eBool, false, 0, 0, 0.0f, 0.0, ""},
        {JavaValue::ofInt(INT32_MIN), Kind::eInt, false, INT32_MIN, 0, 0.0f, 0.0, ""},
        {JavaValue::ofInt(1), Kind::eInt, false, 1, 0, 0.0f, 0.0, ""},
        {JavaValue::ofLong(INT64_MAX), Kind::eLong, false, 0, INT64_MAX, 0.0f, 0.0, ""},
        {JavaValue::ofFloat(0.4f), Kind::eFloat, false, 0, 0, 0.4f, 0.0, ""},
        {JavaValue::ofDouble(-2.75), Kind::eDouble, false, 0, 0, 0.0f, -2.75, ""},
        {JavaValue::ofString("leaderboard"), Kind::eString, false, 0, 0, 0.0f, 0.0, "leaderboard"},
    };
    for (const Case& test : cases) {
        // The trace shows the type descriptor, so the two bool rows both appear as "Z" and the two
        // int rows as "I".
        SCOPED_TRACE(JavaValue::descriptorOf(test.kind));
        EXPECT_EQ(test.value.kind(), test.kind);
        EXPECT_EQ(test.value.isVoid(), test.kind == Kind::eVoid);
        EXPECT_EQ(test.value.asBool(), test.asBool);
        EXPECT_EQ(test.value.asInt(), test.asInt);
        EXPECT_EQ(test.value.asLong(), test.asLong);
        // Exact comparison works for 0.4f because the value is only stored and returned, with no
        // arithmetic to round it.
        EXPECT_EQ(test.value.asFloat(), test.asFloat);
        EXPECT_EQ(test.value.asDouble(), test.asDouble);
        EXPECT_EQ(test.value.asString(), test.asString);
    }
}

TEST(JavaValueTest, DescriptorsAreTheJniTypeLetters) {
    const std::pair<Kind, std::string> cases[] = {
        {Kind::eVoid, "V"},
        {Kind::eBool, "Z"},
        {Kind::eInt, "I"},
        {Kind::eLong, "J"},
        {Kind::eFloat, "F"},
        {Kind::eDouble, "D"},
        {Kind::eString, "Ljava/lang/String;"},
    };
    for (const auto& [kind, descriptor] : cases) {
        EXPECT_EQ(JavaValue::descriptorOf(kind), descriptor);
    }
}

// Equality compares the kind as well as the payload.
TEST(JavaValueTest, EqualityNeedsTheSameKindAndValue) {
    EXPECT_EQ(JavaValue(), JavaValue());
    EXPECT_EQ(JavaValue::ofInt(7), JavaValue::ofInt(7));
    EXPECT_EQ(JavaValue::ofString("a"), JavaValue::ofString("a"));
    EXPECT_NE(JavaValue::ofInt(7), JavaValue::ofInt(8));
    EXPECT_NE(JavaValue::ofString("a"), JavaValue::ofString("b"));
    EXPECT_NE(JavaValue::ofInt(1), JavaValue::ofBool(true));
    EXPECT_NE(JavaValue::ofInt(1), JavaValue::ofLong(1));
    // 0.5 is exact in both float and double, so rounding can't cause the inequality, only the kind
    // can.
    EXPECT_NE(JavaValue::ofFloat(0.5f), JavaValue::ofDouble(0.5));
    // An empty string and the int 0 read like a void value through the value accessors; only the
    // kind tells them apart.
    EXPECT_NE(JavaValue::ofString(""), JavaValue());
    EXPECT_NE(JavaValue::ofInt(0), JavaValue());
}

} // namespace
