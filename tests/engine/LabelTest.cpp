// Bitmap-font labels: line layout and widths, kerning, wrapping, alignment, one quad per glyph
// with its texture region, and fonts that cannot be loaded.
#include "engine/nodes/Label.h"

#include "NodeTestSupport.h"
#include "engine/nodes/FontAtlasCache.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;

// Line height 20. "A" and "B" advance 10 (the pair "AB" is kerned by -2), a space 5, "W" 20,
// "é" 10; "C" lives on a second page.
const char* const kFont =
    R"(info face="Test" size=20 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2 packed=0
page id=0 file="test_0.png"
page id=1 file="test_1.png"
chars count=6
char id=65   x=0  y=0  width=8  height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15
char id=66   x=8  y=0  width=8  height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15
char id=87   x=16 y=0  width=18 height=10 xoffset=1 yoffset=2 xadvance=20 page=0 chnl=15
char id=233  x=0  y=16 width=8  height=14 xoffset=1 yoffset=0 xadvance=10 page=0 chnl=15
char id=67   x=0  y=0  width=8  height=10 xoffset=1 yoffset=2 xadvance=10 page=1 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class LabelTest : public nodetest::NodeTest {
protected:
    void SetUp() override {
        NodeTest::SetUp();
        std::filesystem::create_directories(temp.file("fonts"));
        nodetest::writeFile(temp.file("fonts/test.fnt"), kFont);
        writePicture("fonts/test_0.png", 64, 64);
        writePicture("fonts/test_1.png", 32, 32);
    }

    Label* makeLabel(const std::string& text, TextHAlignment alignment = TextHAlignment::eLeft,
                     float maxLineWidth = 0.0f) {
        Label* label = Label::createWithBMFont("fonts/test.fnt", text, alignment, maxLineWidth);
        EXPECT_NE(label, nullptr);
        return label;
    }

    // The left edges of the drawn glyph quads, in drawing order.
    std::vector<float> glyphLefts() {
        std::vector<float> lefts;
        for (const auto& command : drawFrame()) {
            for (std::size_t i = 0; i < command.vertices.size(); i += 4) {
                lefts.push_back(command.vertices[i].position.x);
            }
        }
        return lefts;
    }
};

TEST_F(LabelTest, LinesAreMeasuredByAdvancesAndKerning) {
    struct Case {
        const char* text;
        Size size;
    };
    const Case cases[] = {
        {"", Size(0, 0)},
        {"A", Size(10, 20)},
        {"AB", Size(18, 20)}, // kerned pair
        {"BA", Size(20, 20)}, // no kerning this way round
        {"A B", Size(25, 20)},
        {"AB  ", Size(18, 20)}, // trailing spaces do not widen the line
        {"A?B", Size(18, 20)},  // a glyph the font lacks is skipped
        {"W\nA", Size(20, 40)},
        {"A\n", Size(10, 40)},
        {"\xC3\xA9"
         "A",
         Size(20, 20)}, // UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = makeLabel(c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
    }
}

TEST_F(LabelTest, WrapsAtSpacesAndBreaksOverlongWords) {
    struct Case {
        const char* text;
        float maxWidth;
        std::size_t lines;
        float width;
    };
    const Case cases[] = {
        {"AB AB AB", 0, 1, 64},   // no wrapping without a limit
        {"AB AB AB", 30, 3, 18},  // "AB" + space + "AB" would be 41
        {"AB AB AB", 45, 2, 41},  // two words fit, the third goes down
        {"AB AB AB", 41, 2, 41},  // exactly at the limit still fits
        {"AAAAA", 25, 3, 20},     // a word wider than a line breaks between letters
        {"A WWW", 30, 4, 20},     // "WWW" alone is too wide: one W per line
        {"AB\nAB AB", 30, 3, 18}, // explicit breaks are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.maxWidth);
        Label* label = makeLabel(c.text, TextHAlignment::eLeft, c.maxWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_EQ(label->getContentSize(), Size(c.width, 20.0f * static_cast<float>(c.lines)));
    }
}

TEST_F(LabelTest, DrawsOneQuadPerGlyphFromItsTextureRegion) {
    Label* label = makeLabel("A B");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 50);
    scene->addChild(label);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u) << "glyphs of one page share a command";
    const auto& command = commands[0];
    ASSERT_EQ(command.vertices.size(), 8u) << "the space has nothing to draw";
    EXPECT_EQ(command.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(command.texture->getPath(), temp.file("fonts/test_0.png"));
    // "A": 8 x 10, one right of the pen and two below the line's top (y 70).
    EXPECT_EQ(command.vertices[0].position, Vec2(101, 58));
    EXPECT_EQ(command.vertices[2].position, Vec2(109, 68));
    // "B" after the space's 5 on top of A's 10.
    EXPECT_EQ(command.vertices[4].position, Vec2(116, 58));
    EXPECT_EQ(command.vertices[4].texCoord, Vec2(8 / 64.0f, 10 / 64.0f));
    EXPECT_EQ(command.vertices[6].texCoord, Vec2(16 / 64.0f, 0.0f));
}

TEST_F(LabelTest, GlyphsOfAnotherPageGetTheirOwnCommandInOrder) {
    Label* label = makeLabel("ACA");
    scene->addChild(label);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].texture, commands[2].texture);
    EXPECT_NE(commands[0].texture, commands[1].texture);
    EXPECT_EQ(commands[1].texture->getPath(), temp.file("fonts/test_1.png"));
    EXPECT_EQ(commands[1].vertices[2].texCoord, Vec2(8 / 32.0f, 0.0f));
}

TEST_F(LabelTest, AlignsEachLineWithinTheWidestOne) {
    struct Case {
        TextHAlignment alignment;
        std::vector<float> lefts; // "A", "B" of the first line, "A" of the second
    };
    const Case cases[] = {
        {TextHAlignment::eLeft, {1, 9, 1}},
        {TextHAlignment::eCenter, {1, 9, 5}},
        {TextHAlignment::eRight, {1, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        scene->removeAllChildren();
        Label* label = makeLabel("AB\nA");
        label->setAlignment(c.alignment);
        label->setAnchorPoint(Vec2(0, 0));
        scene->addChild(label);
        EXPECT_EQ(glyphLefts(), c.lefts);
    }
}

TEST_F(LabelTest, IsCentredOnItsPositionByDefault) {
    Label* label = makeLabel("W");
    label->setPosition(320, 568);
    scene->addChild(label);

    const auto& commands = drawFrame();

    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(commands.size(), 1u);
    // The 20 x 20 line box is centred: the glyph starts 1 right of its left edge at 310.
    EXPECT_EQ(commands[0].vertices[0].position, Vec2(311, 566));
}

TEST_F(LabelTest, SetStringMaxWidthAndLineHeightRelayOut) {
    Label* label = makeLabel("A");
    scene->addChild(label);

    label->setString("AB AB");
    EXPECT_EQ(label->getString(), "AB AB");
    EXPECT_EQ(label->getContentSize(), Size(41, 20));

    label->setMaxLineWidth(20);
    EXPECT_EQ(label->getContentSize(), Size(18, 40));

    label->setLineHeight(30);
    EXPECT_EQ(label->getLineHeight(), 30.0f);
    EXPECT_EQ(label->getContentSize(), Size(18, 60));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    const auto& commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    // The second line's top is 30 below the first's (60): glyph tops at 58 and 28.
    EXPECT_EQ(commands[0].vertices[2].position.y, 58.0f);
    EXPECT_EQ(commands[0].vertices[10].position.y, 28.0f);

    label->setLineHeight(0);
    EXPECT_EQ(label->getLineHeight(), 20.0f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(LabelTest, ColourAndOpacityReachEveryGlyph) {
    Label* label = makeLabel("AB");
    label->setColor(engine::Color3B(250, 200, 0));
    label->setOpacity(128);
    scene->addChild(label);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    for (const engine::Vertex& vertex : commands[0].vertices) {
        EXPECT_EQ(vertex.color, Color4B(250, 200, 0, 128));
    }
}

TEST_F(LabelTest, FontsThatCannotBeLoadedGiveNoLabel) {
    std::filesystem::create_directories(temp.file("bad"));
    nodetest::writeFile(temp.file("bad/nopage.fnt"),
                        "info face=\"X\" size=20\ncommon lineHeight=20 base=16 scaleW=8 "
                        "scaleH=8 pages=1\npage id=0 file=\"missing.png\"\nchars count=0\n");
    nodetest::writeFile(temp.file("bad/garbage.fnt"), "this is not a font\n");
    const char* const fonts[] = {"absent.fnt", "bad/nopage.fnt", "bad/garbage.fnt"};
    for (const char* font : fonts) {
        SCOPED_TRACE(font);
        testsupport::LogCapture log;
        EXPECT_EQ(Label::createWithBMFont(font, "A"), nullptr);
        EXPECT_TRUE(log.contains(std::string("Label: cannot use font ") + font));
    }
}

TEST_F(LabelTest, LabelsOfOneFontShareItsPages) {
    Label* first = makeLabel("A");
    Label* second = makeLabel("B");
    scene->addChild(first);
    scene->addChild(second);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].texture, commands[1].texture);
    EXPECT_EQ(engine::FontAtlasCache::shared().getFont("fonts/test.fnt"),
              engine::FontAtlasCache::shared().getFont(temp.file("fonts/test.fnt")));
}

} // namespace
