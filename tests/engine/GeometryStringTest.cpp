// The brace notation of sprite-sheet files: accepted spellings and refused ones.
#include "engine/formats/GeometryString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GeometryString;
using engine::Rect;

TEST(GeometryStringTest, ReadsRectangles) {
    struct Case {
        const char* text;
        Rect rect;
    };
    // Blanks and tabs are accepted around each brace, comma and number. Negative sizes are read as
    // written, not refused or turned around. The fractions have exact float values, so plain
    // equality is enough.
    const std::vector<Case> cases = {
        {"{{2,3},{40,50}}", Rect(2, 3, 40, 50)},
        {" { { 2 , 3 } , { 40 , 50 } } ", Rect(2, 3, 40, 50)},
        {"{{0.5,-1.25},{1e2,0}}", Rect(0.5f, -1.25f, 100, 0)},
        {"{{-2,-3},{-4,-5}}", Rect(-2, -3, -4, -5)},
        {"\t{{1,2},{3,4}}\t", Rect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rect = GeometryString::parseRect(c.text);
        // ASSERT leaves the test here, so an empty optional is not dereferenced on the next line.
        ASSERT_TRUE(rect.has_value());
        EXPECT_EQ(*rect, c.rect);
    }
}

TEST(GeometryStringTest, RefusesMalformedRectangles) {
    // Besides wrong nesting and wrong counts, the list holds number spellings that many parsers
    // take: "nan", "inf" and a leading plus. 1e39 is well formed but beyond the largest float,
    // about 3.4e38.
    const std::vector<std::string> texts = {
        "",
        "{{2,3},{40}}",
        "{{2,3},{40,50}",
        "{2,3,40,50}",
        "{{2,3}{40,50}}",
        "{{2,3},{40,50}}x",
        "{{2,3},{40,50,6}}",
        "{{a,3},{40,50}}",
        "{{nan,3},{40,50}}",
        "{{2,3},{inf,50}}",
        "{{+2,3},{40,50}}",
        "{{2,3},{1e39,50}}",
        "{{2;3},{40,50}}",
        "[[2,3],[40,50]]",
        "{{2,3},{40,50}}}",
        "{{2,3}}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GeometryString::parseRect(text).has_value());
    }
}

TEST(GeometryStringTest, ReadsPointsAndSizes) {
    const auto point = GeometryString::parsePoint("{1.5, -2}");
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->x, 1.5f);
    EXPECT_EQ(point->y, -2.0f);

    const auto size = GeometryString::parseSize("{97,117}");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, engine::Size(97, 117));

    // Points and sizes share one form, so both must refuse the same texts, including a valid pair
    // with something after it.
    for (const char* text : {"", "{1}", "{1,2,3}", "{1,2}{", "1,2", "{{1,2}}", "{1,2} 3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GeometryString::parsePoint(text).has_value());
        EXPECT_FALSE(GeometryString::parseSize(text).has_value());
    }
}

} // namespace
