// The property-list reader and its value tree: every value kind, key order, typed reads with
// fallbacks, number spellings, and refused documents with their one log line.
#include "engine/formats/PropertyList.h"

#include "FormatTestSupport.h"
#include "engine/formats/PlistValue.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::PlistValue;
using engine::PropertyList;
using formattest::plistDocument;
using Kind = PlistValue::Kind;

// One document holds each kind of value, so the checks below also show that neighbouring entries
// don't disturb each other.
TEST(PropertyListTest, ReadsEveryValueKind) {
    testsupport::LogCapture log;
    const std::string text = plistDocument(R"(<dict>
    <key>name</key><string>  giftbox_watch ads.png &amp; more </string>
    <key>empty</key><string/>
    <key>count</key><integer>-42</integer>
    <key>ratio</key><real>2.5e-1</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date> 2020-01-02T03:04:05Z </date>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>list</key><array><integer>1</integer><string>two</string><array/></array>
    <key>nested</key><dict><key>inner</key><real>3</real></dict>
</dict>)");

    const PlistValue root = PropertyList::parse(text, "kinds.plist");

    ASSERT_TRUE(root.isDict());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(root.get("name").kind(), Kind::eString);
    // Strings keep their leading and trailing spaces, and entities are decoded, so &amp; becomes a
    // plain ampersand.
    EXPECT_EQ(root.get("name").asString(), "  giftbox_watch ads.png & more ");
    EXPECT_EQ(root.get("empty").kind(), Kind::eString);
    // An empty element is a present string, not a missing value, so the fallback must not be used.
    EXPECT_EQ(root.get("empty").asString("fallback"), "");
    EXPECT_EQ(root.get("count").kind(), Kind::eInteger);
    EXPECT_EQ(root.get("count").asInteger(), -42);
    EXPECT_EQ(root.get("ratio").kind(), Kind::eReal);
    EXPECT_DOUBLE_EQ(root.get("ratio").asReal(), 0.25);
    EXPECT_EQ(root.get("yes").kind(), Kind::eBool);
    EXPECT_TRUE(root.get("yes").asBool(false));
    // The fallback is the opposite of the stored value, here and for the key above, so a read that
    // merely returned its fallback would fail.
    EXPECT_FALSE(root.get("no").asBool(true));
    EXPECT_EQ(root.get("when").kind(), Kind::eDate);
    // Unlike a string, a date loses its surrounding spaces. It stays text and is not converted to
    // a time.
    EXPECT_EQ(root.get("when").asString(), "2020-01-02T03:04:05Z");
    EXPECT_EQ(root.get("blob").kind(), Kind::eData);
    // Line breaks and indentation inside the element are dropped, but the base64 text is left
    // encoded. Callers that want bytes must decode it.
    EXPECT_EQ(root.get("blob").asString(), "aGVsbG8=");

    const PlistValue& list = root.get("list");
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).asInteger(), 1);
    EXPECT_EQ(list.at(1).asString(), "two");
    EXPECT_TRUE(list.at(2).isArray());
    EXPECT_EQ(list.at(2).size(), 0u);
    // An index past the end gives a null value instead of failing, so callers can read optional
    // trailing elements without checking the size.
    EXPECT_TRUE(list.at(3).isNull());
    EXPECT_DOUBLE_EQ(root.get("nested").get("inner").asReal(), 3.0);
}

TEST(PropertyListTest, DictionariesKeepFileOrderAndFindByKey) {
    const PlistValue root = PropertyList::parse(
        plistDocument(
            "<dict><key>zeta</key><integer>1</integer><key>alpha</key><integer>2</integer>"
            "<key>Block-Front-3.png</key><integer>3</integer><key></key><integer>4"
            "</integer></dict>"),
        "order.plist");

    ASSERT_TRUE(root.isDict());
    ASSERT_EQ(root.size(), 4u);
    const std::vector<std::string> keys = {root.keyAt(0), root.keyAt(1), root.keyAt(2),
                                           root.keyAt(3)};
    // The keys are stored out of alphabetical order, so a sorted container would fail here. An
    // empty key is legal and is kept like the others.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "Block-Front-3.png", ""}));
    EXPECT_EQ(root.at(1).asInteger(), 2);
    EXPECT_EQ(root.get("Block-Front-3.png").asInteger(), 3);
    EXPECT_EQ(root.get("").asInteger(), 4);
    EXPECT_EQ(root.find("missing"), nullptr);
    EXPECT_TRUE(root.get("missing").isNull());
    // Past the end, keyAt() returns the same empty string as the real empty key at index 3. Loops
    // over a dictionary must stop at size(), not at an empty key.
    EXPECT_EQ(root.keyAt(4), "");
    // Lookups on anything but a dictionary find nothing rather than failing.
    EXPECT_EQ(root.get("zeta").find("zeta"), nullptr);
    // A missing key yields a null value that can itself be queried, so a chain of lookups needs no
    // checks in between and ends in the caller's fallback.
    EXPECT_EQ(root.get("missing").get("deeper").asInteger(-9), -9);
}

// Each value is read through all four typed getters. Integers and reals convert to each other
// where they fit; booleans and strings never turn into numbers, even when the text is "12". Dates
// and data can be read as strings.
TEST(PropertyListTest, TypedReadsConvertNumbersAndFallBackOtherwise) {
    struct Case {
        const char* what;
        PlistValue value;
        bool asBool;
        std::int64_t asInteger;
        double asReal;
        std::string asString;
    };
    // Fallbacks: true, -1, -1.5, "none".
    const std::vector<Case> cases = {
        {"integer", PlistValue::ofInteger(7), true, 7, 7.0, "none"},
        {"real truncated up", PlistValue::ofReal(2.75), true, 2, 2.75, "none"},
        {"real truncated down", PlistValue::ofReal(-2.75), true, -2, -2.75, "none"},
        {"real beyond 64 bits", PlistValue::ofReal(1e30), true, -1, 1e30, "none"},
        {"false", PlistValue::ofBool(false), false, -1, -1.5, "none"},
        {"numeric string", PlistValue::ofString("12"), true, -1, -1.5, "12"},
        {"date", PlistValue::ofDate("2020"), true, -1, -1.5, "2020"},
        {"data", PlistValue::ofData("AAAA"), true, -1, -1.5, "AAAA"},
        {"array", PlistValue::makeArray(), true, -1, -1.5, "none"},
        {"null", PlistValue(), true, -1, -1.5, "none"},
    };
    // The fallbacks must match those the table was written for: an expected -1, -1.5 or "none"
    // means that the getter refused the conversion. Reals lose their fraction towards zero, so
    // -2.75 gives -2, and 1e30 falls back because it doesn't fit in 64 bits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.asInteger(-1), c.asInteger);
        EXPECT_DOUBLE_EQ(c.value.asReal(-1.5), c.asReal);
        EXPECT_EQ(c.value.asString("none"), c.asString);
    }
    // asFloat() follows the same rule as asReal(): an integer converts, a numeric string does not.
    EXPECT_FLOAT_EQ(PlistValue::ofInteger(3).asFloat(-1.0f), 3.0f);
    EXPECT_FLOAT_EQ(PlistValue::ofString("3").asFloat(-1.0f), -1.0f);
}

// A refused call returns false and leaves the container as it was, so the size and contents are
// checked after each group of attempts.
TEST(PropertyListTest, BuildersRefuseWrongContainersAndRepeatedKeys) {
    PlistValue dict = PlistValue::makeDict();
    EXPECT_TRUE(dict.insert("a", PlistValue::ofInteger(1)));
    // The first value wins: a repeated key neither overwrites nor adds an entry, as the size of 1
    // and the value 1 below confirm.
    EXPECT_FALSE(dict.insert("a", PlistValue::ofInteger(2)));
    EXPECT_FALSE(dict.append(PlistValue::ofInteger(3)));
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict.get("a").asInteger(), 1);

    PlistValue array = PlistValue::makeArray();
    // Containers do not change kind on demand. An array takes values only through append(), a
    // dictionary only through insert().
    EXPECT_FALSE(array.insert("a", PlistValue::ofInteger(1)));
    EXPECT_TRUE(array.append(PlistValue::ofInteger(5)));
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array.find("a"), nullptr);
}

TEST(PropertyListTest, IntegerSpellings) {
    struct Case {
        const char* text;
        bool accepted;
        std::int64_t value;
    };
    // Surrounding white space and a single sign are accepted. Everything else must be decimal
    // digits to the end, so "12abc" is refused rather than read as 12. Both 64-bit limits are
    // accepted, and one past the maximum is refused, not wrapped or clamped. The value column is
    // ignored for refused rows.
    const std::vector<Case> cases = {
        {"42", true, 42},
        {" \n\t-7 ", true, -7},
        {"+3", true, 3},
        {"0", true, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"4.5", false, 0},
        {"12abc", false, 0},
        {"0x10", false, 0},
        {"1 2", false, 0},
        {"+-1", false, 0},
        {"+", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created afresh for each case, so that lines logged by one spelling are not counted
        // against the next.
        testsupport::LogCapture log;
        // The number is the document's only value: the top level need not be a dictionary.
        const PlistValue value = PropertyList::parse(
            plistDocument(std::string("<integer>") + c.text + "</integer>"), "integer.plist");
        if (c.accepted) {
            EXPECT_EQ(value.kind(), Kind::eInteger);
            EXPECT_EQ(value.asInteger(), c.value);
            EXPECT_TRUE(log.lines().empty());
        } else {
            // A bad number makes the whole parse null; it does not become 0, which a caller
            // couldn't tell from a real zero.
            EXPECT_TRUE(value.isNull());
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

TEST(PropertyListTest, RealSpellings) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // The fraction or the digits before the point may be left out, and an exponent may use either
    // case. Spellings of nan and infinity are refused, although the C library's strtod accepts
    // them, and so is 1e999, which overflows a double. The point is the only decimal separator:
    // "1,5" is refused.
    const std::vector<Case> cases = {
        {"1.5", true, 1.5},    {"-2e3", true, -2000.0}, {".5", true, 0.5},
        {"+0.25", true, 0.25}, {" 7 ", true, 7.0},      {"1E-2", true, 0.01},
        {"nan", false, 0.0},   {"inf", false, 0.0},     {"-infinity", false, 0.0},
        {"1e999", false, 0.0}, {"abc", false, 0.0},     {"1.5.2", false, 0.0},
        {"", false, 0.0},      {"1,5", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::LogCapture log;
        const PlistValue value = PropertyList::parse(
            plistDocument(std::string("<real>") + c.text + "</real>"), "real.plist");
        if (c.accepted) {
            // " 7 " has no fraction but still gives a real: the element name decides the kind, not
            // the look of the number.
            EXPECT_EQ(value.kind(), Kind::eReal);
            EXPECT_DOUBLE_EQ(value.asReal(), c.value);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(value.isNull());
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

// The reader is all or nothing. One fault at any depth discards the values already read, and the
// caller gets null plus a line naming the document, the source line where known, and the cause.
TEST(PropertyListTest, RefusedDocumentsGiveNullAndOneClearLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    // plistDocument() puts its body on line 4.
    const std::vector<Case> cases = {
        {"empty text", "", "bad.plist: malformed XML (XML_ERROR_EMPTY_DOCUMENT)"},
        {"unclosed element", plistDocument("<dict><key>a</key><string>x</string>"),
         "bad.plist: line 4: malformed XML (XML_ERROR_MISMATCHED_ELEMENT)"},
        {"not XML", "frames = {}", "bad.plist: line 1: malformed XML (XML_ERROR_PARSING_TEXT)"},
        {"wrong root", "<dict><key>a</key><true/></dict>",
         "bad.plist: line 1: root element is <dict>, not <plist>"},
        {"two top-level elements", "<plist><true/></plist>\n<plist><true/></plist>",
         "bad.plist: line 2: more than one top-level element"},
        {"other version", "<plist version=\"2.0\"><true/></plist>",
         "bad.plist: line 1: unsupported plist version \"2.0\""},
        {"no value", plistDocument(""), "bad.plist: line 3: <plist> holds no value"},
        {"two values", plistDocument("<true/>\n<false/>"),
         "bad.plist: line 5: <plist> holds more than one value"},
        {"key at the end of a dict", plistDocument("<dict><key>frames</key></dict>"),
         "bad.plist: line 4: key \"frames\" has no value"},
        {"key followed by a key", plistDocument("<dict>\n<key>a</key>\n<key>b</key><true/></dict>"),
         "bad.plist: line 5: key \"a\" has no value"},
        {"value without a key", plistDocument("<dict><string>x</string></dict>"),
         "bad.plist: line 4: <string> without a <key>"},
        {"repeated key", plistDocument("<dict><key>a</key><true/>\n<key>a</key><false/></dict>"),
         "bad.plist: line 5: key \"a\" appears twice"},
        {"unknown element", plistDocument("<array><float>1</float></array>"),
         "bad.plist: line 4: unknown element <float>"},
        {"key in an array", plistDocument("<array><key>a</key></array>"),
         "bad.plist: line 4: <key> outside a <dict>"},
        {"text in a dict", plistDocument("<dict>stray<key>a</key><true/></dict>"),
         "bad.plist: line 4: text inside <dict>"},
        {"element in a string", plistDocument("<string>a<b/>c</string>"),
         "bad.plist: line 4: element <b> inside <string>"},
        {"text in true", plistDocument("<true>yes</true>"),
         "bad.plist: line 4: <true> must be empty"},
        {"bad integer deep inside",
         plistDocument("<dict><key>a</key><array>\n<integer>x"
                       "</integer></array></dict>"),
         "bad.plist: line 5: bad integer \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;

        const PlistValue value = PropertyList::parse(c.text, "bad.plist");

        EXPECT_TRUE(value.isNull());
        // Comparing the whole list checks the wording and also that no second message follows from
        // the same fault.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
}

std::string nestedArrays(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</array>";
    }
    return plistDocument(text);
}

// Checks both sides of the limit: exactly kMaxDepth levels are accepted in silence, and one more
// is refused.
TEST(PropertyListTest, NestingIsLimited) {
    testsupport::LogCapture log;

    const PlistValue deepest = PropertyList::parse(nestedArrays(PropertyList::kMaxDepth), "d");
    ASSERT_TRUE(deepest.isArray());
    EXPECT_TRUE(log.lines().empty());
    int depth = 0;
    // Steps into the first element until it is no longer an array. The innermost array is empty,
    // so its at(0) is the null value, which ends the loop after every level has been counted once.
    // Taking the address relies on at() returning a reference that stays valid, even for a missing
    // element.
    for (const PlistValue* value = &deepest; value->isArray(); value = &value->at(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, PropertyList::kMaxDepth);

    EXPECT_TRUE(PropertyList::parse(nestedArrays(PropertyList::kMaxDepth + 1), "d").isNull());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"d: line 4: values nested deeper than " +
                                        std::to_string(PropertyList::kMaxDepth) + " levels"}));

    // Far beyond what the XML reader itself takes: still one line, no crash.
    log.clear();
    // Only the number of lines is checked, because at this depth the XML reader may give up before
    // the nesting limit is tested, with a message of its own.
    EXPECT_TRUE(PropertyList::parse(nestedArrays(100000), "d").isNull());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PropertyListTest, LoadsFilesThroughTheSearchPaths) {
    // Declared first and so destroyed last: the folder still exists while the search-path guard
    // and the log capture are being torn down.
    testsupport::TempDirectory temp;
    formattest::writeFixture(temp.file("res/Particle/a.plist"),
                             plistDocument("<dict><key>speed</key><real>12</real></dict>"));
    // Points the search paths at the folder that holds the file, which lets the bare name
    // "a.plist" be found below. The guard has to stay in scope until the last load.
    formattest::SearchPathGuard paths({temp.file("res/Particle")});
    testsupport::LogCapture log;

    EXPECT_DOUBLE_EQ(PropertyList::loadFile("a.plist").get("speed").asReal(), 12.0);
    // A full path must work as well, without being appended to a search folder.
    EXPECT_DOUBLE_EQ(
        PropertyList::loadFile(temp.file("res/Particle/a.plist")).get("speed").asReal(), 12.0);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_TRUE(PropertyList::loadFile("missing.plist").isNull());
    // A directory exists but has no contents to read, so it must end like a missing file: null and
    // one line, with no exception or empty document.
    EXPECT_TRUE(PropertyList::loadFile(temp.path()).isNull());
    // Messages quote the name as the caller passed it, not a resolved location, and keep the order
    // of the calls.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"missing.plist: cannot read the file",
                                                     temp.path() + ": cannot read the file"}));
}

TEST(PropertyListTest, ATruncatedFileIsRefused) {
    const std::string whole =
        plistDocument("<dict><key>frames</key><dict><key>a.png</key><dict/></dict></dict>");
    // Every cut inside the document leaves it unbalanced.
    const size_t bodyEnd = whole.rfind("</plist>");
    // Samples every seventh offset, so cuts fall inside tags, names and text alike. Cut 0 is the
    // empty text. The bound stays before the closing tag, so a complete document is never among
    // the samples.
    for (size_t cut = 0; cut < bodyEnd; cut += 7) {
        SCOPED_TRACE(cut);
        testsupport::LogCapture log;
        EXPECT_TRUE(PropertyList::parse(whole.substr(0, cut), "cut.plist").isNull());
        // Which error is reported depends on where the cut falls, so the test fixes only the
        // count: one line for each refused text.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

} // namespace
