// Text BMFont files: metrics, pages beside the font, glyph and kerning lookups, tolerated
// spellings, and refused files with their one log line.
#include "engine/formats/BitmapFont.h"

#include "FormatTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::BitmapFont;

// Two 128 x 64 pages, the second with a space in its name; "B" ends exactly at the page's
// right and bottom edges.
const char* const kFont =
    "info face=\"Eurostile Bold\" size=32 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=38 base=30 scaleW=128 scaleH=64 pages=2 packed=0\n"
    "page id=0 file=\"EurostileBold_0.png\"\n"
    "page id=1 file=\"Eurostile Bold_1.png\"\n"
    "chars count=3\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=30    "
    "xadvance=9     page=0  chnl=15\n"
    "char id=65   x=10    y=4     width=20    height=26    xoffset=-1    yoffset=4     "
    "xadvance=21    page=0  chnl=15\n"
    "char id=66   x=108   y=38    width=20    height=26    xoffset=1     yoffset=4     "
    "xadvance=20    page=1  chnl=15\n"
    "kernings count=2\n"
    "kerning first=65 second=86 amount=-2\n"
    "kerning first=66 second=65 amount=1\n";

TEST(BitmapFontTest, ReadsMetricsPagesGlyphsAndKerning) {
    testsupport::LogCapture log;

    // The second argument names the font in log lines and gives the folder for its pages:
    // "res/Font/" plus the page's file name. The text itself comes from the first argument.
    const auto font = BitmapFont::parse(kFont, "res/Font/EurostileBold.fnt");

    ASSERT_TRUE(font.has_value());
    // A valid font must log nothing, since the tests of refused fonts take a log line as the sign
    // of a problem.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(font->getFace(), "Eurostile Bold");
    EXPECT_EQ(font->getSize(), 32);
    EXPECT_EQ(font->getLineHeight(), 38);
    EXPECT_EQ(font->getBase(), 30);
    EXPECT_EQ(font->getScaleW(), 128);
    EXPECT_EQ(font->getScaleH(), 64);

    ASSERT_EQ(font->getPages().size(), 2u);
    EXPECT_EQ(font->getPages()[0].id, 0);
    EXPECT_EQ(font->getPages()[0].file, "EurostileBold_0.png");
    EXPECT_EQ(font->getPages()[0].path, "res/Font/EurostileBold_0.png");
    // The space in the name shows that a quoted value is read up to its closing quote and not
    // split at blanks.
    EXPECT_EQ(font->getPages()[1].file, "Eurostile Bold_1.png");
    EXPECT_EQ(font->getPages()[1].path, "res/Font/Eurostile Bold_1.png");

    ASSERT_EQ(font->getGlyphs().size(), 3u);
    const BitmapFont::Glyph* a = font->findGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 65u);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 4);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->height, 26);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 21);
    EXPECT_EQ(a->page, 0);
    // This glyph touches both page edges: 108 + 20 = 128 and 38 + 26 = 64. Reaching the edge is
    // allowed, and only going past it is refused.
    ASSERT_NE(font->findGlyph('B'), nullptr);
    EXPECT_EQ(font->findGlyph('B')->page, 1);
    EXPECT_EQ(font->findGlyph('B')->x, 108);
    // The space has no width and no height, yet it must stay a glyph of its own because its
    // advance of 9 moves the text on.
    ASSERT_NE(font->findGlyph(' '), nullptr);
    EXPECT_EQ(font->findGlyph(' ')->xAdvance, 9);
    EXPECT_EQ(font->findGlyph('C'), nullptr);
    // The highest Unicode code point, so a lookup far beyond the glyphs of the font still gives
    // null.
    EXPECT_EQ(font->findGlyph(0x10FFFF), nullptr);

    EXPECT_EQ(font->getKerningCount(), 2u);
    EXPECT_EQ(font->getKerning('A', 'V'), -2);
    EXPECT_EQ(font->getKerning('B', 'A'), 1);
    // Kerning pairs are ordered: 65 then 86 is in the font, 86 then 65 is not. A pair that is not
    // listed gives 0, so callers can add the result without checking.
    EXPECT_EQ(font->getKerning('V', 'A'), 0);
    EXPECT_EQ(font->getKerning('A', 'B'), 0);
}

TEST(BitmapFontTest, ToleratesLineEndingsTabsOrderAndUnknownParts) {
    // The same font with CRLF endings, tabs, the lines in another order, an unknown tag and
    // key, no info line, no page key on a glyph, and non-ASCII code points.
    const std::string text = "\r\n"
                             "char\tid=8364\tx=0\ty=0\twidth=8\theight=8\txoffset=0\tyoffset=0"
                             "\txadvance=8\r\n"
                             "page id=0 file=FONT2-export.png\r\n"
                             "  common lineHeight=20 base=16 scaleW=16 scaleH=16 pages=1\r\n"
                             "kerning first=8364 second=128512 amount=3 extra=1\r\n"
                             "chars count=9\r\n"
                             "char id=128512 x=8 y=8 width=8 height=8 xoffset=0 yoffset=0 "
                             "xadvance=8 page=0\r\n"
                             "distanceField fieldType=msdf\r\n";
    testsupport::LogCapture log;

    // The first glyph comes before the page and common lines, so checking its page and its bounds
    // has to wait until those are known. The text also declares 9 glyphs and holds 2, which shows
    // that the count is not compared with the glyphs found.
    const auto font = BitmapFont::parse(text, "FONT2-export.fnt");

    ASSERT_TRUE(font.has_value());
    EXPECT_TRUE(log.lines().empty());
    // The face comes from the info line, and without that line it stays empty.
    EXPECT_EQ(font->getFace(), "");
    EXPECT_EQ(font->getLineHeight(), 20);
    ASSERT_EQ(font->getPages().size(), 1u);
    EXPECT_EQ(font->getPages()[0].file, "FONT2-export.png");
    // The font's name has no folder part, so the page's path is just its file name.
    EXPECT_EQ(font->getPages()[0].path, "FONT2-export.png");
    // 0x20AC is 8364 in decimal, the glyph whose line has no page key, so the page below is the
    // default of 0.
    ASSERT_NE(font->findGlyph(0x20AC), nullptr);
    EXPECT_EQ(font->findGlyph(0x20AC)->page, 0);
    ASSERT_NE(font->findGlyph(0x1F600), nullptr);
    EXPECT_EQ(font->findGlyph(0x1F600)->x, 8);
    // 0x1F600 is 128512, beyond 16 bits. Both members of a pair must be kept in full for this
    // lookup to work.
    EXPECT_EQ(font->getKerning(0x20AC, 0x1F600), 3);
}

// A minimal valid font whose lines a case can replace or extend.
const char* const kCommon = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
const char* const kPage = "page id=0 file=\"f.png\"\n";

// Ends the line itself, so a case can append glyph lines one after another and the line numbers it
// expects stay right.
std::string charLine(const std::string& fields) {
    return "char " + fields + "\n";
}

// Each case is a font with a single fault and the exact text to be logged for it. Adding a check
// to the parser, or changing the order of its checks, can change which message a case gets.
TEST(BitmapFontTest, RefusedFontsGiveNoFontAndOneClearLine) {
    struct Case {
        const char* what;
        std::string text;
        // The whole log line: the font's name, the line number where one applies, and the reason.
        // Faults of the file as a whole, such as a missing common line or page, have no line
        // number.
        std::string line;
    };
    const std::string base = std::string(kCommon) + kPage;
    // A 10 x 10 glyph in the corner of the 64 x 32 page. It is valid by itself, so only what a
    // case adds around it is at fault.
    const std::string glyphA = "id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10";
    // The bounds cases just miss the 64 x 32 page: 60 + 5 = 65 is one too wide and 30 + 3 = 33 one
    // too low. In the huge one, x plus width does not fit in 32 bits, and a wrapped sum would seem
    // to lie inside the page. Values such as 99999999999 must be read in a wider type, or the
    // message could not repeat them. 1114112 is one more than the highest code point.
    const std::vector<Case> cases = {
        {"empty file", "", "f.fnt: no \"common\" line"},
        {"no common line", std::string(kPage) + charLine(glyphA), "f.fnt: no \"common\" line"},
        {"binary form", std::string("BMF\x03\x01\x02", 6),
         "f.fnt: binary BMFont files are not supported"},
        {"two common lines", base + kCommon,
         "f.fnt: line 3: a second \"common\" line (the first is line 1)"},
        {"common without scaleW",
         "common lineHeight=20 base=16 scaleH=32 pages=1\n" + std::string(kPage),
         "f.fnt: line 1: \"common\" has no \"scaleW\""},
        {"zero page width",
         "common lineHeight=20 base=16 scaleW=0 scaleH=32 pages=1\n" + std::string(kPage),
         "f.fnt: line 1: \"scaleW\" is 0, outside 1..2147483647"},
        {"no pages", "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=0\n",
         "f.fnt: line 1: \"pages\" is 0, outside 1..64"},
        {"a declared page is missing",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2\n" + std::string(kPage),
         "f.fnt: page 1 of 2 is missing"},
        {"a page beyond the declared ones", base + "page id=3 file=\"g.png\"\n",
         "f.fnt: line 3: page 3 is beyond the 1 declared pages"},
        {"a page twice", base + kPage, "f.fnt: line 3: page 0 appears twice"},
        {"a page without a file", std::string(kCommon) + "page id=0\n",
         "f.fnt: line 2: page 0 has no file"},
        {"a glyph on a missing page", base + charLine(glyphA + " page=1"),
         "f.fnt: line 3: glyph 65 is on page 1, which is missing"},
        {"a glyph wider than the page",
         base + charLine("id=65 x=60 y=0 width=5 height=10 xoffset=0 yoffset=0 xadvance=10"),
         "f.fnt: line 3: glyph 65 reaches outside the 64x32 page"},
        {"a glyph below the page",
         base + charLine("id=65 x=0 y=30 width=5 height=3 xoffset=0 yoffset=0 xadvance=10"),
         "f.fnt: line 3: glyph 65 reaches outside the 64x32 page"},
        {"a huge glyph that would overflow",
         base + charLine("id=65 x=2147483647 y=0 width=2147483647 height=3 xoffset=0 yoffset=0 "
                         "xadvance=10"),
         "f.fnt: line 3: glyph 65 reaches outside the 64x32 page"},
        {"a negative width",
         base + charLine("id=65 x=0 y=0 width=-5 height=3 xoffset=0 yoffset=0 xadvance=10"),
         "f.fnt: line 3: \"width\" is -5, outside 0..2147483647"},
        {"a word for a width",
         base + charLine("id=65 x=0 y=0 width=abc height=3 xoffset=0 yoffset=0 xadvance=10"),
         "f.fnt: line 3: \"width\" is not an integer: \"abc\""},
        {"a unit after a number",
         base + charLine("id=65 x=0 y=0 width=5px height=3 xoffset=0 yoffset=0 xadvance=10"),
         "f.fnt: line 3: \"width\" is not an integer: \"5px\""},
        {"a fraction",
         base + charLine("id=65 x=0 y=0 width=5 height=3 xoffset=0.5 yoffset=0 "
                         "xadvance=10"),
         "f.fnt: line 3: \"xoffset\" is not an integer: \"0.5\""},
        {"an empty value",
         base + charLine("id= x=0 y=0 width=5 height=3 xoffset=0 yoffset=0 "
                         "xadvance=10"),
         "f.fnt: line 3: \"id\" is not an integer: \"\""},
        {"a number beyond 32 bits",
         base + charLine("id=65 x=0 y=0 width=5 height=3 xoffset=0 yoffset=0 "
                         "xadvance=99999999999"),
         "f.fnt: line 3: \"xadvance\" is 99999999999, outside -2147483648..2147483647"},
        {"a code point beyond Unicode",
         base + charLine("id=1114112 x=0 y=0 width=5 height=3 xoffset=0 yoffset=0 xadvance=1"),
         "f.fnt: line 3: \"id\" is 1114112, outside 0..1114111"},
        {"a glyph without an advance",
         base + charLine("id=65 x=0 y=0 width=5 height=3 "
                         "xoffset=0 yoffset=0"),
         "f.fnt: line 3: \"char\" has no \"xadvance\""},
        {"a glyph twice", base + charLine(glyphA) + charLine(glyphA),
         "f.fnt: line 4: glyph 65 appears twice"},
        {"an absurd glyph count", base + "chars count=100000000\n",
         "f.fnt: line 3: \"count\" is 100000000, outside 0..65536"},
        {"a negative glyph count", base + "chars count=-1\n",
         "f.fnt: line 3: \"count\" is -1, outside 0..65536"},
        {"an absurd kerning count", base + "kernings count=4000000000\n",
         "f.fnt: line 3: \"count\" is 4000000000, outside 0..1048576"},
        {"a kerning pair twice",
         base + "kerning first=65 second=66 amount=1\nkerning first=65 second=66 amount=2\n",
         "f.fnt: line 4: kerning 65,66 appears twice"},
        {"a kerning without an amount", base + "kerning first=65 second=66\n",
         "f.fnt: line 3: \"kerning\" has no \"amount\""},
        {"an unterminated quote", std::string(kCommon) + "page id=0 file=\"f.png\n",
         "f.fnt: line 2: unterminated quote in \"file\""},
        {"text after a quote", std::string(kCommon) + "page id=0 file=\"f\".png\n",
         "f.fnt: line 2: text right after the quoted value of \"file\""},
        {"a key without a value", std::string(kCommon) + "page id=0 file\n",
         "f.fnt: line 2: \"file\" has no '=' value"},
        {"a value without a key", std::string(kCommon) + "page =0\n",
         "f.fnt: line 2: a value without a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the comparison below sees only the lines of this one.
        testsupport::LogCapture log;

        EXPECT_FALSE(BitmapFont::parse(c.text, "f.fnt").has_value());
        // Comparing the whole list also requires that there is just one line: the first fault ends
        // the parsing and no follow-up messages appear.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
}

TEST(BitmapFontTest, ATruncatedFontIsRefused) {
    // Cut inside the common line, inside the page's quoted name, or before the page's file.
    const std::string whole = std::string(kCommon) + kPage;
    const size_t pageStart = std::string(kCommon).size();
    // The common line has 57 characters, so the page line starts at 57. Cut at 25, the text ends
    // in "base" with no value. Cut 10 characters into the page line, it ends after "page id=0 "
    // with no file, and 18 characters in, it ends inside the quotes after "f.". The cut at 0
    // leaves an empty text.
    for (size_t cut : {size_t{0}, size_t{25}, pageStart + 10, pageStart + 18}) {
        SCOPED_TRACE(cut);
        testsupport::LogCapture log;
        EXPECT_FALSE(BitmapFont::parse(whole.substr(0, cut), "f.fnt").has_value());
        // Only the number of lines is checked, since the reason differs from cut to cut.
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // The uncut text parses, so the refusals above come from the cuts and not from a fault in the
    // text.
    EXPECT_TRUE(BitmapFont::parse(whole, "f.fnt").has_value());
}

TEST(BitmapFontTest, LoadsFontsThroughTheSearchPathsWithPagesBesideThem) {
    testsupport::TempDirectory temp;
    formattest::writeFixture(temp.file("res/Font/EurostileBold.fnt"), kFont);
    // The font does not lie directly in the first folder, so loadFile has to go on to the second
    // to find it.
    formattest::SearchPathGuard paths({temp.file("res"), temp.file("res/Font")});
    testsupport::LogCapture log;

    const auto font = BitmapFont::loadFile("EurostileBold.fnt");
    ASSERT_TRUE(font.has_value());
    // The page's path starts from the folder where the font was found, not from the bare name that
    // was asked for. The images were not created here, so loading a font does not need them to
    // exist.
    EXPECT_EQ(font->getPages().at(1).path, temp.file("res/Font/Eurostile Bold_1.png"));
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(BitmapFont::loadFile("FONT2-export.fnt").has_value());
    // The log was still empty before this call, so the one line belongs to the missing font. It
    // gives the name as it was asked for, without any search folder.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"FONT2-export.fnt: cannot read the file"}));
}

} // namespace
