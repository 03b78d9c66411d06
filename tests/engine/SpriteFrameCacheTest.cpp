// The sprite-frame cache: frames of a sheet with their texture, lookups by name, refused
// sheets, and sprites made from cached frames.
#include "engine/nodes/SpriteFrameCache.h"

#include "NodeTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

// Two frames in a 128 x 64 texture: a plain one and a trimmed one stored on its side.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>Block-Front-1.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{40,50}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{40,50}}</string>
            <key>sourceSize</key><string>{40,50}</string>
        </dict>
        <key>board 2.png</key>
        <dict>
            <key>frame</key><string>{{40,0},{30,20}}</string>
            <key>offset</key><string>{2,-1}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{7,6},{30,20}}</string>
            <key>sourceSize</key><string>{40,30}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>block.png</string>
        <key>size</key><string>{128,64}</string>
    </dict>
</dict>
</plist>
)";

// The metadata has no size, so these sheets give no texture bounds to check. The arguments are
// pasted in unescaped, which lets a test pass a malformed rectangle such as {{0,0},{4}}. The raw
// string must open with the XML declaration itself, since XML allows nothing before it.
std::string sheetWith(const std::string& frameName, const std::string& rect,
                      const std::string& texture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>)" +
           frameName + "</key><dict><key>frame</key><string>" + rect +
           "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2"
           "</integer><key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

class SpriteFrameCacheTest : public nodetest::NodeTest {
protected:
    // The res folder must exist before the sheet and the picture are written into it. The picture
    // is 128 x 64 like the size in kSheet, and the texture coordinates checked below are fractions
    // of those two numbers.
    void SetUp() override {
        NodeTest::SetUp();
        std::filesystem::create_directories(temp.file("res"));
        nodetest::writeFile(temp.file("res/block.plist"), kSheet);
        writePicture("res/block.png", 128, 64);
    }
    // The cache is one shared object, not a member of the fixture, so tests that expect a size of
    // 0 or 2 depend on it being empty when they start.
    SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }
};

TEST_F(SpriteFrameCacheTest, LoadsEveryFrameWithItsPlaceInTheTexture) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));

    EXPECT_EQ(cache().size(), 2u);
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("res/block.plist"));
    SpriteFrame* plain = cache().getSpriteFrameByName("Block-Front-1.png");
    SpriteFrame* turned = cache().getSpriteFrameByName("board 2.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 40, 50));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(40, 0, 30, 20));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(2, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(40, 30));
    // The texture beside the sheet, shared with the texture cache.
    EXPECT_EQ(plain->getTexture(), turned->getTexture());
    // Pointer equality: asking the texture cache for the picture must return the texture that the
    // sheet already loaded, not a second copy.
    EXPECT_EQ(plain->getTexture(), engine::TextureCache::shared().addImage("res/block.png"));
    EXPECT_EQ(plain->getTexture()->getContentSize(), Size(128, 64));
}

TEST_F(SpriteFrameCacheTest, SpriteOfACachedRotatedFrame) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("board 2.png");
    ASSERT_NE(sprite, nullptr);
    // With the anchor at the origin, the vertex positions are the sprite's own coordinates and can
    // be compared without a shift.
    sprite->setAnchorPoint(Vec2(0, 0));
    scene->addChild(sprite);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    const auto& v = commands[0].vertices;
    // Trimmed 30 x 20 inside 40 x 30, moved by the offset: from (7, 4) to (37, 24).
    EXPECT_EQ(v[0].position, Vec2(7, 4));
    // The trimmed picture is centred and then shifted: (40 - 30) / 2 + 2 = 7 and (30 - 20) / 2 - 1
    // = 4 give the first corner, and 7 + 30 = 37 with 4 + 20 = 24 the opposite one.
    EXPECT_EQ(v[2].position, Vec2(37, 24));
    // Stored on its side: 20 texels wide and 30 high from (40, 0).
    EXPECT_EQ(v[0].texCoord, Vec2(40 / 128.0f, 0.0f));
    EXPECT_EQ(v[2].texCoord, Vec2(60 / 128.0f, 30 / 64.0f));
}

TEST_F(SpriteFrameCacheTest, MissingFramesGiveNullAndALogLine) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    testsupport::LogCapture log;

    EXPECT_EQ(cache().getSpriteFrameByName("Block-Front-99.png"), nullptr);
    // The name must match in full, extension included; there is no fallback that adds .png.
    EXPECT_EQ(cache().getSpriteFrameByName("board 2"), nullptr);
    EXPECT_FALSE(cache().hasSpriteFrame("Block-Front-99.png"));

    EXPECT_TRUE(log.contains("SpriteFrameCache: frame not found: Block-Front-99.png"));
    EXPECT_TRUE(log.contains("SpriteFrameCache: frame not found: board 2"));
}

// The four sheets fail in different ways: no file, XML that breaks off, a texture that cannot be
// found, and a malformed rectangle. The frame in orphan.plist is well formed, yet it must not stay
// in the cache when its texture fails.
TEST_F(SpriteFrameCacheTest, RefusedSheetsAddNothing) {
    nodetest::writeFile(temp.file("res/broken.plist"), "<plist><dict><key>frames</key>");
    nodetest::writeFile(temp.file("res/orphan.plist"),
                        sheetWith("orphan.png", "{{0,0},{4,4}}", "nowhere.png"));
    nodetest::writeFile(temp.file("res/badrect.plist"),
                        sheetWith("bad.png", "{{0,0},{4}}", "block.png"));
    const char* const sheets[] = {"res/absent.plist", "res/broken.plist", "res/orphan.plist",
                                  "res/badrect.plist"};
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        testsupport::LogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(sheet));
        EXPECT_FALSE(log.lines().empty());
        // A refused sheet must not count as loaded, or a later request for it would be answered as
        // done without adding frames.
        EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(sheet));
    }
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(SpriteFrameCacheTest, LaterSheetReplacesAFrameOfTheSameName) {
    writePicture("res/other.png", 16, 16);
    nodetest::writeFile(temp.file("res/other.plist"),
                        sheetWith("Block-Front-1.png", "{{1,2},{3,4}}", "other.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/other.plist"));

    SpriteFrame* frame = cache().getSpriteFrameByName("Block-Front-1.png");

    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(16, 16));
    // Two names from the first sheet plus one that overwrites: still 2, not 3.
    EXPECT_EQ(cache().size(), 2u);
}

TEST_F(SpriteFrameCacheTest, LoadingASheetTwiceKeepsFramesAddedSince) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    SpriteFrame* replacement =
        SpriteFrame::createWithTexture(engine::Texture::create("replacement.png", 2, 2, 0));
    cache().addSpriteFrame(replacement, "Block-Front-1.png");

    // The sheet is already marked as loaded, so the call reports success and leaves the frames
    // alone. Adding them again would put the sheet's own Block-Front-1.png back over the
    // replacement.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));

    EXPECT_EQ(cache().getSpriteFrameByName("Block-Front-1.png"), replacement);
}

TEST_F(SpriteFrameCacheTest, RemoveAllForgetsFramesAndSheets) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("Block-Front-1.png");
    scene->addChild(sprite);

    cache().removeAll();

    EXPECT_EQ(cache().size(), 0u);
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("res/block.plist"));
    EXPECT_EQ(drawFrame().size(), 1u) << "a sprite keeps the frame it shows";
    // The loaded mark has to go away together with the frames; a mark left behind would make this
    // call return true while the size stayed 0.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("res/block.plist"));
    EXPECT_EQ(cache().size(), 2u);
}

} // namespace
