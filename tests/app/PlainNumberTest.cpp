// The one number parser of the command lines and the scripts: what it takes and what it
// refuses, every byte of the text counting.
#include "app/PlainNumber.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

TEST(PlainNumberTest, WholeNumbersArePlainDigitsInTheirRange) {
    // The s suffix keeps a zero byte and what follows it in the string. The literal "1\0" "2" is
    // split because \02 would be read as one octal escape.
    const struct {
        std::string text;
        bool taken;
        long long value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"007", true, 7},
        {"100", true, 100},
        {"101", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1\0"s, false, 0},
        {"1\0"
         "2"s,
         false, 0},
        {"0x1", false, 0},
        {"1e2", false, 0},
        {"12345678901234567890", false, 0},
    };
    for (const auto& c : cases) {
        // -99 lies outside the accepted 0 to 100, so it can only survive if a refused text leaves
        // the output untouched.
        long long value = -99;
        EXPECT_EQ(PlainNumber::parse(c.text, 0, 100, value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : -99) << c.text;
    }
    // The same call fills an int here. Both bounds are inclusive: 36000 is taken, 36001 is
    // refused, and the earlier 36000 stays in place.
    int small = -99;
    EXPECT_TRUE(PlainNumber::parse("36000", 1, 36000, small));
    EXPECT_EQ(small, 36000);
    EXPECT_FALSE(PlainNumber::parse("36001", 1, 36000, small));
    EXPECT_EQ(small, 36000);
}

TEST(PlainNumberTest, DecimalsAreAnOptionalMinusDigitsAndAnOptionalFraction) {
    // Forms that common library conversions accept, such as "1e3", "inf" and ".5", are refused
    // here. So are forty digits, although a double could hold a number of that size.
    const struct {
        std::string text;
        bool taken;
        double value;
    } cases[] = {
        {"320", true, 320.0},
        {"-4", true, -4.0},
        {"0.25", true, 0.25},
        {"100.5", true, 100.5},
        {"-0.5", true, -0.5},
        {"", false, 0},
        {"-", false, 0},
        {".5", false, 0},
        {"5.", false, 0},
        {"+5", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1.2.3", false, 0},
        {"5\0"s, false, 0},
        {"1\0.5"s, false, 0},
        {"--1", false, 0},
        {std::string(40, '1'), false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row has the value -99, so finding it afterwards means nothing was stored.
        double value = -99.0;
        EXPECT_EQ(PlainNumber::parseDecimal(c.text, value), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(value, c.taken ? c.value : -99.0) << c.text;
    }
}

} // namespace
