// Sprite-sheet atlases: frames in every packer layout, the texture name and its folder, and
// refused sheets with their one log line.
#include "engine/formats/SpriteAtlas.h"

#include "FormatTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteAtlas;
using engine::Vec2;
using formattest::plistDocument;

// A sheet of one frame named "Block-Front-3.png" with that frame's dictionary body and the
// given metadata body.
std::string oneFrameSheet(const std::string& frameBody, const std::string& metadataBody) {
    // Both bodies are pasted into the XML unescaped, so a caller must pass complete key and value
    // pairs. An empty metadataBody still leaves a metadata dict, just one without keys. The frame
    // name is fixed, which lets the tests below spell it out in the records and log lines they
    // expect.
    return plistDocument("<dict><key>frames</key><dict><key>Block-Front-3.png</key><dict>" +
                         frameBody + "</dict></dict><key>metadata</key><dict>" + metadataBody +
                         "</dict></dict>");
}

// The metadata holds no size key, so a sheet built from it has no texture bounds to break; a test
// about bounds appends its own size pair to this string. Numbers outside the known formats pass
// through unchanged, which the refusal rows for 4 and -1 use.
std::string formatMetadata(int format) {
    return "<key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>block.png</string>";
}

// A format-2 frame at (2, 3), 40 x 50, rotated, trimmed from 44 x 56.
const char* const kGoodFrame2 = "<key>frame</key><string>{{2,3},{40,50}}</string>"
                                "<key>offset</key><string>{1,-2}</string>"
                                "<key>rotated</key><true/>"
                                "<key>sourceColorRect</key><string>{{3,1},{40,50}}</string>"
                                "<key>sourceSize</key><string>{44,56}</string>";

void expectFrame(const SpriteAtlas::Frame& frame, const std::string& name, const Rect& rect,
                 bool rotated, const Vec2& offset, const Size& originalSize) {
    EXPECT_EQ(frame.name, name);
    EXPECT_EQ(frame.rect, rect);
    EXPECT_EQ(frame.rotated, rotated);
    EXPECT_EQ(frame.offset, offset);
    EXPECT_EQ(frame.originalSize, originalSize);
}

// The indexes rely on frames keeping the order of the document: giftbox_watch ads.png stands
// before board 2.png in the sheet, so a result sorted by name would swap records 1 and 2 and fail.
// The sourceColorRect values are accepted but have no counterpart in the record that is compared.
TEST(SpriteAtlasTest, ReadsAPackedSheet) {
    const std::string text = plistDocument(R"(<dict>
    <key>frames</key>
    <dict>
        <key>Block-Front-3.png</key>
        <dict>
            <key>frame</key><string>{{2,3},{40,50}}</string>
            <key>offset</key><string>{1,-2}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{3,1},{40,50}}</string>
            <key>sourceSize</key><string>{44,56}</string>
        </dict>
        <key>giftbox_watch ads.png</key>
        <dict>
            <key>frame</key><string>{{60,0},{30,20}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
            <key>sourceSize</key><string>{30,20}</string>
        </dict>
        <key>board 2.png</key>
        <dict>
            <key>frame</key><string>{{98,34},{30,30}}</string>
            <key>offset</key><string>{0.5,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{1,0},{30,30}}</string>
            <key>sourceSize</key><string>{31,30}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>realTextureFileName</key><string>block.png</string>
        <key>size</key><string>{128,64}</string>
        <key>smartupdate</key><string>$TexturePacker:SmartUpdate:0123$</string>
        <key>textureFileName</key><string>block.png</string>
    </dict>
</dict>)");
    testsupport::LogCapture log;

    const auto atlas = SpriteAtlas::parse(text, "res/block.plist");

    // An ASSERT ends the test here on a refused sheet; the lines below dereference the optional,
    // which is undefined when it is empty.
    ASSERT_TRUE(atlas.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(atlas->getFormat(), 2);
    EXPECT_EQ(atlas->getTextureFileName(), "block.png");
    EXPECT_EQ(atlas->getTexturePath(), "res/block.png");
    // The size also bounds the frames. The third one ends at 98 + 30 = 128 and 34 + 30 = 64, so a
    // check that refused equality would throw away the whole sheet.
    EXPECT_EQ(atlas->getTextureSize(), Size(128, 64));
    ASSERT_EQ(atlas->getFrames().size(), 3u);
    expectFrame(atlas->getFrames()[0], "Block-Front-3.png", Rect(2, 3, 40, 50), true, Vec2(1, -2),
                Size(44, 56));
    expectFrame(atlas->getFrames()[1], "giftbox_watch ads.png", Rect(60, 0, 30, 20), false,
                Vec2(0, 0), Size(30, 20));
    // Touches the right and bottom edges of the texture exactly.
    expectFrame(atlas->getFrames()[2], "board 2.png", Rect(98, 34, 30, 30), false, Vec2(0.5f, 0),
                Size(31, 30));

    const SpriteAtlas::Frame* gift = atlas->findFrame("giftbox_watch ads.png");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->rect, Rect(60, 0, 30, 20));
    // Just an underscore in place of the space sets this name apart from a stored one, so the
    // lookup must compare names exactly and answer null for a near match.
    EXPECT_EQ(atlas->findFrame("giftbox_watch_ads.png"), nullptr);
    EXPECT_EQ(atlas->findFrame("Block-Front-4.png"), nullptr);
}

// The layouts must all end in one common record: rect (2, 3, 40, 50), offset (1, -2) and original
// size 44 x 56. Code that uses the frames then needs no knowledge of the format; rotation is the
// single expected frame value that differs between rows.
TEST(SpriteAtlasTest, EveryLayoutGivesTheSameRecord) {
    struct Case {
        int format;
        std::string frameBody;
        bool rotated;
    };
    // Format 0 spreads the frame over plain numbers and may mix integer and real, as height and
    // offsetX do. Formats 1 and 2 pack the values into brace strings, and format 3 does so under
    // other key names. Extra keys such as aliases and spriteTrimmed must be passed over silently,
    // since the loop also expects an empty log.
    const std::vector<Case> cases = {
        {0,
         "<key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
         "<key>width</key><integer>40</integer><key>height</key><real>50</real>"
         "<key>offsetX</key><real>1</real><key>offsetY</key><integer>-2</integer>"
         "<key>originalWidth</key><integer>44</integer>"
         "<key>originalHeight</key><integer>56</integer>",
         false},
        {1,
         "<key>frame</key><string>{{2,3},{40,50}}</string><key>offset</key><string>{1,-2}</string>"
         "<key>sourceColorRect</key><string>{{3,1},{40,50}}</string>"
         "<key>sourceSize</key><string>{44,56}</string>",
         false},
        // Format 1 has no rotation: a stray flag does not turn the frame.
        {1,
         "<key>frame</key><string>{{2,3},{40,50}}</string><key>offset</key><string>{1,-2}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{44,56}</string>",
         false},
        {2, kGoodFrame2, true},
        {3,
         "<key>aliases</key><array/><key>spriteOffset</key><string>{1,-2}</string>"
         "<key>spriteSize</key><string>{40,50}</string>"
         "<key>spriteSourceSize</key><string>{44,56}</string>"
         "<key>textureRect</key><string>{{2,3},{40,50}}</string>"
         "<key>textureRotated</key><true/><key>spriteTrimmed</key><true/>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameBody);
        // A new capture for each row keeps a line logged by one row from failing the next.
        testsupport::LogCapture log;

        const auto atlas =
            SpriteAtlas::parse(oneFrameSheet(c.frameBody, formatMetadata(c.format)), "s.plist");

        ASSERT_TRUE(atlas.has_value());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(atlas->getFormat(), c.format);
        ASSERT_EQ(atlas->getFrames().size(), 1u);
        expectFrame(atlas->getFrames()[0], "Block-Front-3.png", Rect(2, 3, 40, 50), c.rotated,
                    Vec2(1, -2), Size(44, 56));
    }
}

// With just a rectangle given, the picture counts as untrimmed: offset (0, 0), not rotated, and an
// original size equal to the frame's own 40 x 50. A default of 0 x 0 for the original size would
// leave sprites without a size, because they take their content size from it.
TEST(SpriteAtlasTest, OptionalFrameKeysDefaultToTheUntrimmedPicture) {
    struct Case {
        int format;
        const char* frameBody;
    };
    const std::vector<Case> cases = {
        {0, "<key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
            "<key>width</key><integer>40</integer><key>height</key><integer>50</integer>"},
        {2, "<key>frame</key><string>{{2,3},{40,50}}</string>"},
        {3, "<key>textureRect</key><string>{{2,3},{40,50}}</string>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto atlas =
            SpriteAtlas::parse(oneFrameSheet(c.frameBody, formatMetadata(c.format)), "s.plist");
        ASSERT_TRUE(atlas.has_value());
        expectFrame(atlas->getFrames().at(0), "Block-Front-3.png", Rect(2, 3, 40, 50), false,
                    Vec2(0, 0), Size(40, 50));
    }
}

// The name is looked up in steps: realTextureFileName first, then textureFileName, and last the
// sheet's own name with .png in place of .plist. The result is joined to the folder of the sheet
// unless it is absolute.
TEST(SpriteAtlasTest, FindsTheTextureName) {
    struct Case {
        const char* what;
        std::string metadataBody;
        const char* sourcePath;
        const char* fileName;
        const char* path;
    };
    // A name may carry a folder of its own: Common/common.png beside /data/res/common.plist gives
    // /data/res/Common/common.png, while the file name stays as written. gameplay.plist has no
    // folder part, so its name and path come out equal.
    const std::vector<Case> cases = {
        {"the real name wins",
         "<key>format</key><integer>2</integer>"
         "<key>textureFileName</key><string>block.pvr.ccz</string>"
         "<key>realTextureFileName</key><string>block.png</string>",
         "res/block.plist", "block.png", "res/block.png"},
        {"only the plain name",
         "<key>format</key><integer>2</integer>"
         "<key>textureFileName</key><string>Common/common.png</string>",
         "/data/res/common.plist", "Common/common.png", "/data/res/Common/common.png"},
        {"an absolute name", "<key>textureFileName</key><string>/abs/pause.png</string>",
         "res/pause.plist", "/abs/pause.png", "/abs/pause.png"},
        {"no name: the sheet's own name", "<key>format</key><integer>2</integer>",
         "res/playon.plist", "playon.png", "res/playon.png"},
        {"empty metadata", "", "gameplay.plist", "gameplay.png", "gameplay.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows have no format key, and such a sheet is read with the format 0 layout, so its
        // frame is written with x, y, width and height instead of a frame string. The plain text
        // search works because the word format appears nowhere else in those two bodies.
        const std::string frame = c.metadataBody.find("format") != std::string::npos
                                      ? kGoodFrame2
                                      : "<key>x</key><integer>0</integer><key>y</key><integer>0"
                                        "</integer><key>width</key><integer>1</integer>"
                                        "<key>height</key><integer>1</integer>";
        const auto atlas = SpriteAtlas::parse(oneFrameSheet(frame, c.metadataBody), c.sourcePath);
        ASSERT_TRUE(atlas.has_value());
        EXPECT_EQ(atlas->getTextureFileName(), c.fileName);
        EXPECT_EQ(atlas->getTexturePath(), c.path);
        // No row gives a size, and 0 x 0 then means unknown, not an empty texture: kGoodFrame2
        // reaches well beyond 0 x 0 and is still accepted.
        EXPECT_EQ(atlas->getTextureSize(), Size(0, 0));
    }
}

// The rectangle in a sheet gives the size of the upright picture, and the rotated flag says that
// it lies on its side in the texture. The bounds check must therefore swap width and height before
// comparing.
TEST(SpriteAtlasTest, ARotatedFrameIsCheckedAgainstTheTextureOnItsSide) {
    // 40 wide and 60 tall before rotation: on its side it covers 60 x 40 texture pixels.
    const std::string frame = "<key>frame</key><string>{{0,0},{40,60}}</string>"
                              "<key>rotated</key><true/>";
    // 60 x 40 holds the turned frame exactly. Without the swap the check would compare a height of
    // 60 with 40 and refuse a good sheet.
    const std::string fits = formatMetadata(2) + "<key>size</key><string>{60,40}</string>";
    // The reverse trap: upright, the frame would fill 40 x 60 exactly, but turned it needs 60
    // pixels across and has 40.
    const std::string tooNarrow = formatMetadata(2) + "<key>size</key><string>{40,60}</string>";
    testsupport::LogCapture log;

    EXPECT_TRUE(SpriteAtlas::parse(oneFrameSheet(frame, fits), "s.plist").has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(SpriteAtlas::parse(oneFrameSheet(frame, tooNarrow), "s.plist").has_value());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "s.plist: frame \"Block-Front-3.png\": outside the 40x60 texture"}));
}

// Each row pins the complete log line, so wording, quoting and the source path prefix are all
// fixed here. Changing a message in the parser means changing its row.
TEST(SpriteAtlasTest, RefusedSheetsGiveNoAtlasAndOneClearLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    const std::string frame = "frame \"Block-Front-3.png\": ";
    const std::string meta2 = formatMetadata(2);
    // Some rows hinge on a detail. A malformed sourceColorRect refuses the sheet although no test
    // reads that value back. Format 3 ignores the frame key and asks for textureRect. In the row
    // beyond the texture, the rotated frame starts at x = 2 and covers 50 pixels, so it ends at 52
    // in a texture 51 wide; upright it would end at 42 and fit.
    const std::vector<Case> cases = {
        {"root is an array", plistDocument("<array/>"),
         "s.plist: the atlas root is not a dict (array)"},
        {"no frames", plistDocument("<dict><key>metadata</key><dict/></dict>"),
         "s.plist: the atlas has no \"frames\" dict"},
        {"frames is an array", plistDocument("<dict><key>frames</key><array/></dict>"),
         "s.plist: the atlas has no \"frames\" dict"},
        {"frame is a string",
         plistDocument("<dict><key>frames</key><dict><key>a.png</key><string>{{0,0},{1,1}}"
                       "</string></dict></dict>"),
         "s.plist: frame \"a.png\": not a dict (string)"},
        {"no frame rect", oneFrameSheet("<key>offset</key><string>{0,0}</string>", meta2),
         "s.plist: " + frame + "no \"frame\""},
        {"rect with three numbers",
         oneFrameSheet("<key>frame</key><string>{{2,3},{40}}</string>", meta2),
         "s.plist: " + frame + "\"frame\" is malformed: \"{{2,3},{40}}\""},
        {"rect with words", oneFrameSheet("<key>frame</key><string>{{a,b},{c,d}}</string>", meta2),
         "s.plist: " + frame + "\"frame\" is malformed: \"{{a,b},{c,d}}\""},
        {"rect as a number", oneFrameSheet("<key>frame</key><integer>5</integer>", meta2),
         "s.plist: " + frame + "\"frame\" is not a string (integer)"},
        {"malformed offset",
         oneFrameSheet("<key>frame</key><string>{{0,0},{1,1}}</string>"
                       "<key>offset</key><string>{0,0,0}</string>",
                       meta2),
         "s.plist: " + frame + "\"offset\" is malformed: \"{0,0,0}\""},
        {"malformed source colour rect",
         oneFrameSheet("<key>frame</key><string>{{0,0},{1,1}}</string>"
                       "<key>sourceColorRect</key><string>{0,0}</string>",
                       meta2),
         "s.plist: " + frame + "\"sourceColorRect\" is malformed: \"{0,0}\""},
        {"negative width",
         oneFrameSheet("<key>frame</key><string>{{2,3},{-40,50}}</string>", meta2),
         "s.plist: " + frame + "negative size"},
        {"negative position",
         oneFrameSheet("<key>frame</key><string>{{2,-3},{40,50}}</string>", meta2),
         "s.plist: " + frame + "negative position"},
        {"negative original size",
         oneFrameSheet("<key>frame</key><string>{{2,3},{40,50}}</string>"
                       "<key>sourceSize</key><string>{44,-1}</string>",
                       meta2),
         "s.plist: " + frame + "negative original size"},
        {"rotated as text",
         oneFrameSheet("<key>frame</key><string>{{2,3},{40,50}}</string>"
                       "<key>rotated</key><string>true</string>",
                       meta2),
         "s.plist: " + frame + "\"rotated\" is not <true/> or <false/>"},
        {"format 0 width as text",
         oneFrameSheet("<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                       "<key>width</key><string>4</string><key>height</key><integer>4</integer>",
                       formatMetadata(0)),
         "s.plist: " + frame + "\"width\" is not a number (string)"},
        {"format 3 without a texture rect",
         oneFrameSheet("<key>frame</key><string>{{2,3},{40,50}}</string>", formatMetadata(3)),
         "s.plist: " + frame + "no \"textureRect\""},
        {"unknown format", oneFrameSheet(kGoodFrame2, formatMetadata(4)),
         "s.plist: unsupported atlas format 4"},
        {"negative format", oneFrameSheet(kGoodFrame2, formatMetadata(-1)),
         "s.plist: unsupported atlas format -1"},
        {"format as text", oneFrameSheet(kGoodFrame2, "<key>format</key><string>2</string>"),
         "s.plist: the atlas format is not an integer (string)"},
        {"texture name as a number",
         oneFrameSheet(kGoodFrame2, "<key>format</key><integer>2</integer>"
                                    "<key>textureFileName</key><integer>1</integer>"),
         "s.plist: the texture file name is not a non-empty string"},
        {"empty texture name",
         oneFrameSheet(kGoodFrame2, "<key>format</key><integer>2</integer>"
                                    "<key>realTextureFileName</key><string></string>"),
         "s.plist: the texture file name is not a non-empty string"},
        {"malformed texture size",
         oneFrameSheet(kGoodFrame2, meta2 + "<key>size</key><string>{128}</string>"),
         "s.plist: the texture size is not a \"{w,h}\" string"},
        {"frame beyond the texture",
         oneFrameSheet(kGoodFrame2, meta2 + "<key>size</key><string>{51,64}</string>"),
         "s.plist: " + frame + "outside the 51x64 texture"},
        {"not a property list", "{\"frames\": {}}",
         "s.plist: line 1: malformed XML (XML_ERROR_PARSING_TEXT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;

        EXPECT_FALSE(SpriteAtlas::parse(c.text, "s.plist").has_value());
        // Comparing the whole list also catches a second line for the same fault, for example one
        // about the frame and another about the sheet.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
}

// good.png stands before bad.png, whose rectangle lacks one closing brace. A frame that was fine
// must not be handed out on its own: the result is no atlas at all, not a shorter one.
TEST(SpriteAtlasTest, OneBadFrameRefusesTheWholeSheet) {
    const std::string text = plistDocument(
        "<dict><key>frames</key><dict>"
        "<key>good.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>"
        "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1,1}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict>");
    testsupport::LogCapture log;

    EXPECT_FALSE(SpriteAtlas::parse(text, "s.plist").has_value());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"s.plist: frame \"bad.png\": \"frame\" is malformed: "
                                        "\"{{0,0},{1,1}\""}));
}

TEST(SpriteAtlasTest, LoadsSheetsThroughTheSearchPathsBesideTheirTexture) {
    testsupport::TempDirectory temp;
    // No block.png is written: loading a sheet works out the path of the texture but does not need
    // the picture.
    formattest::writeFixture(temp.file("res/block.plist"),
                             oneFrameSheet(kGoodFrame2, formatMetadata(2)));
    formattest::writeFixture(temp.file("res/broken.plist"), "<plist><dict>");
    // The relative names below resolve against this folder, so the guard has to stay in scope for
    // as long as loadFile is called.
    formattest::SearchPathGuard paths({temp.path()});
    testsupport::LogCapture log;

    const auto atlas = SpriteAtlas::loadFile("res/block.plist");
    ASSERT_TRUE(atlas.has_value());
    // The texture folder comes from the full path where the sheet was found, not from the relative
    // name that was asked for.
    EXPECT_EQ(atlas->getTexturePath(), temp.file("res/block.png"));
    EXPECT_EQ(atlas->getFrames().size(), 1u);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(SpriteAtlas::loadFile("res/missing.plist").has_value());
    // No full path exists for a sheet that was not found, so the message carries the requested
    // name. The broken sheet further down was found and is reported under its full path.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"res/missing.plist: cannot read the file"}));

    // Without this the line about res/missing.plist would still be there and the count of one
    // below would fail.
    log.clear();
    EXPECT_FALSE(SpriteAtlas::loadFile("res/broken.plist").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with start position 0 can match at the very beginning alone, so this is a starts-with
    // test. The rest of the line, the parser's own reason, is left open.
    EXPECT_EQ(log.lines()[0].rfind(temp.file("res/broken.plist") + ": line 1: malformed XML", 0),
              0u);
}

} // namespace
