// Tests of the layout text parser on its own: how the nesting limit treats strings, where a
// duplicate key is reported deep in arrays, and the library's error text made printable.
#include "engine/layout/LayoutJsonParser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engine::detail::Json;
using engine::detail::LayoutJsonParser;

// A text the parser must take under its limit. The expected tree is not stored, because the
// library's own parse of the same text supplies it.
struct Accepted {
    const char* label;
    int maxDepth;
    std::string text;
};

TEST(LayoutJsonParserTest, TextWithinTheRulesGivesTheLibrarysTree) {
    // The two strings of opening brackets sit one level deep under a limit of 2, so counting even
    // two of those brackets would refuse the text.
    const std::vector<Accepted> cases = {
        {"nesting exactly at the limit", 3, R"([[{"a": 1}]])"},
        {"brackets inside a string do not nest", 2, R"({"a": "[[[[{{{{"})"},
        {"an escaped quote does not end the string", 2, R"({"a": "\"[[[[{{"})"},
        {"closing brackets inside a string do not unnest", 2, R"({"a": "]]]]", "b": [1]})"},
        {"one key in sibling objects", 8, R"([{"kind": 1}, {"kind": 2}, [{"kind": 3}]])"},
        {"one key at two levels", 8, R"({"k": {"k": {"k": 1}}, "j": [{"k": 2}]})"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutJsonParser parser(c.maxDepth);
        Json out;
        ASSERT_TRUE(parser.parse(c.text, out)) << parser.faultMessage();
        EXPECT_EQ(out, Json::parse(c.text));
        EXPECT_EQ(parser.faultMessage(), "");
    }
}

// A text the parser must refuse. The path leads to the object holding the duplicate and is empty
// for the top-level object and for a nesting fault.
struct Refused {
    const char* label;
    int maxDepth;
    std::string text;
    std::string path;
    std::string message;
};

TEST(LayoutJsonParserTest, TextBreakingTheRulesGivesThePathAndMessageOfTheFirstFault) {
    // In a[2][1] the scalar 1 and the closed list [2, 3] take indexes 0 and 1, so the list around
    // the object is 2, and the 4 before the object makes it 1. In the backslash case the string
    // ends at its second quote, so the outer list and the three after it make 4 levels against a
    // limit of 3.
    const std::vector<Refused> cases = {
        {"nesting one past the limit", 3, "[[[[]]]]", "",
         "arrays and objects nested deeper than 3 levels"},
        {"an escaped backslash ends the string before the brackets", 3, R"(["\\", [[[1]]]])", "",
         "arrays and objects nested deeper than 3 levels"},
        {"a key twice at the top level", 8, R"({"a": 1, "b": 2, "a": 3})", "",
         "duplicate field \"a\""},
        {"a key twice in an object in a list in a list", 8,
         R"({"nodes": [{"kind": "A"}, {"children": [{"k": 1}, {"k": 1, "k": 2}]}]})",
         "nodes[1].children[1]", "duplicate field \"k\""},
        {"a key twice after scalars and a closed list", 8,
         R"({"a": [1, [2, 3], [4, {"k": 0, "k": 1}]]})", "a[2][1]", "duplicate field \"k\""},
        {"only the first of two duplicates", 8, R"({"a": {"x": 1, "x": 2}, "b": 1, "b": 2})", "a",
         "duplicate field \"x\""},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutJsonParser parser(c.maxDepth);
        Json out;
        EXPECT_FALSE(parser.parse(c.text, out));
        EXPECT_EQ(parser.faultPath(), c.path);
        EXPECT_EQ(parser.faultMessage(), c.message);
    }
}

TEST(LayoutJsonParserTest, BrokenJsonIsReportedInPrintableTextWithoutTheLibrarysPrefix) {
    const std::string prefix = "not valid JSON: ";
    // Three kinds of breakage: bytes that are not UTF-8, a raw tab inside a string, and a misspelt
    // literal after a valid non-ASCII key.
    const std::vector<std::string> texts = {
        "{\"a\": \xff\xfe}",
        "{\"a\": \"tab\there\"}",
        "{\"caf\xc3\xa9\": tru}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        LayoutJsonParser parser(8);
        Json out;
        ASSERT_FALSE(parser.parse(text, out));
        EXPECT_EQ(parser.faultPath(), "");
        const std::string& message = parser.faultMessage();
        // With a start position of 0, rfind can match only at the front, so this is a starts-with
        // check.
        ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_GT(message.size(), prefix.size());
        EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
        // A byte above 0x7f fails whether char is signed (negative, so below the space) or
        // unsigned (above the tilde).
        for (const char c : message) {
            EXPECT_TRUE(c >= ' ' && c <= '~')
                << "byte " << static_cast<int>(c) << " in " << message;
        }
    }
}

} // namespace
