// Sprites and the texture cache: the quad a sprite draws (transform, trimmed and rotated
// frames, colour and opacity), painter's order, draw states, and loading pictures by name.
#include "engine/nodes/Sprite.h"

#include "NodeTestSupport.h"
#include "engine/nodes/HeaderTextureLoader.h"
#include "engine/nodes/TextureLoader.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Texture;
using engine::Vec2;

// Rotation and scaling in float do not land on exact numbers, so points are compared with a
// tolerance of a thousandth.
void expectPoint(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Expected corners go bottom-left, bottom-right, top-right, top-left, the order in which a sprite
// writes its vertices. The ASSERT leaves just this helper, not the calling test, and keeps the
// loop from reading past a shorter list.
void expectCorners(const engine::RecordingRenderer::Recorded& command,
                   const std::vector<Vec2>& positions) {
    ASSERT_EQ(command.vertices.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        expectPoint(command.vertices[i].position, positions[i]);
    }
}

class SpriteTest : public nodetest::NodeTest {
protected:
    Texture* makeTexture(int width, int height, const std::string& path = "sheet.png") {
        return Texture::create(path, width, height, 0);
    }
    Sprite* makeSprite(int width, int height) {
        return Sprite::createWithTexture(makeTexture(width, height));
    }
};

TEST_F(SpriteTest, DrawsOneQuadWithTheWorldTransform) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(10.0f, 0.0f);
    scene->addChild(parent);
    Sprite* sprite = makeSprite(64, 32);
    sprite->setPosition(100.0f, 200.0f);
    sprite->setScale(2.0f);
    sprite->setRotation(90.0f);
    parent->addChild(sprite);

    // Parent and sprite put the centre at (110, 200), and the scale makes the picture 128 x 64.
    // Its bottom-left corner lies at (-64, -32) from the centre; a quarter turn clockwise maps (x,
    // y) to (y, -x), so it goes to (-32, 64) and lands at (78, 264).
    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, sprite->getTexture());
    EXPECT_EQ(commands[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // Centred on its position, twice the size, turned a quarter clockwise: the bottom-left
    // corner of the picture ends up at its top-left.
    expectCorners(commands[0],
                  {{78.0f, 264.0f}, {78.0f, 136.0f}, {142.0f, 136.0f}, {142.0f, 264.0f}});
}

// A visit skips composing with an untransformed parent; every chain of moved and unmoved
// ancestors, and an ancestor moved after a frame was drawn, still draws where the node's own
// world transform says.
TEST_F(SpriteTest, DrawnCornersFollowEveryChainOfAncestors) {
    struct Case {
        const char* name;
        Vec2 scenePosition;
        Vec2 outerPosition;
        float outerRotation;
        Vec2 innerPosition;
    };
    const Case cases[] = {
        {"untransformed chain", {0, 0}, {0, 0}, 0.0f, {0, 0}},
        {"moved scene", {5, -3}, {0, 0}, 0.0f, {0, 0}},
        {"moved outer, plain inner", {0, 0}, {10, 20}, 0.0f, {0, 0}},
        {"plain outer, moved inner", {0, 0}, {0, 0}, 0.0f, {-7, 4}},
        {"turned outer", {0, 0}, {0, 0}, 30.0f, {0, 0}},
        {"everything moved", {1, 2}, {10, 20}, 45.0f, {3, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* outer = engine::Node::create();
        engine::Node* inner = engine::Node::create();
        Sprite* sprite = makeSprite(16, 8);
        sprite->setPosition(40.0f, 30.0f);
        scene->addChild(outer);
        outer->addChild(inner);
        inner->addChild(sprite);
        // First drawn untransformed, then moved: nothing from the first frame may stick.
        drawFrame();
        scene->setPosition(c.scenePosition);
        outer->setPosition(c.outerPosition);
        outer->setRotation(c.outerRotation);
        inner->setPosition(c.innerPosition);

        const auto& commands = drawFrame();

        ASSERT_EQ(commands.size(), 1u);
        // The expected corners come from the node's own conversion to world space, so the draw
        // path is measured against a second calculation and the table needs no worked-out corners.
        expectCorners(commands[0], {sprite->convertToWorldSpace(Vec2(0, 0)),
                                    sprite->convertToWorldSpace(Vec2(16, 0)),
                                    sprite->convertToWorldSpace(Vec2(16, 8)),
                                    sprite->convertToWorldSpace(Vec2(0, 8))});
        // A sprite left behind would add a second command to the next row's count, and the scene
        // itself outlives the row, so its position is put back too.
        outer->removeFromParent();
        scene->setPosition(0.0f, 0.0f);
    }
}

// The size is that of the original 50 x 60 picture, not of the 40 x 30 part kept in the texture,
// so trimming does not change layout. A null frame gives no sprite at all.
TEST_F(SpriteTest, ContentSizeAndDefaultAnchorComeFromTheFrame) {
    Texture* texture = makeTexture(256, 256);
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, 40, 30), false, Vec2(0, 0), Size(50, 60));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(50, 60));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, TrimmedFrameIsPlacedByItsOffsetInsideTheOriginalSize) {
    Texture* texture = makeTexture(256, 256);
    // 40 x 30 picture cut out of a 100 x 80 one, its centre 5 right of and 3 below the centre.
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, 40, 30), false, Vec2(5, -3), Size(100, 80));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(1000.0f, 0.0f);
    scene->addChild(sprite);

    // The trimmed part is centred and then moved: (100 - 40) / 2 + 5 = 35 across and (80 - 30) / 2
    // - 3 = 22 up. With the anchor at the origin and the sprite at x = 1000, the first corner is
    // (1035, 22).
    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    expectCorners(commands[0], {{1035, 22}, {1075, 22}, {1075, 52}, {1035, 52}});
}

// Texture rows count downwards while positions count upwards, so the plain picture's bottom edge
// is at 20 + 40 = 60 and its top at 20. On its side, the picture's width runs down the texture
// from 20 to 50 and its height runs across from 10 to 50, so the bottom-left corner is found at
// (10, 20).
TEST_F(SpriteTest, TextureCoordinatesOfPlainAndRotatedFrames) {
    Texture* texture = makeTexture(128, 64);
    struct Case {
        bool rotated;
        std::vector<Vec2> expected; // bottom-left, bottom-right, top-right, top-left
    };
    // A 30 x 40 picture at (10, 20); turned, it covers 40 x 30 texels.
    const Case cases[] = {
        {false,
         {{10 / 128.f, 60 / 64.f},
          {40 / 128.f, 60 / 64.f},
          {40 / 128.f, 20 / 64.f},
          {10 / 128.f, 20 / 64.f}}},
        {true,
         {{10 / 128.f, 20 / 64.f},
          {10 / 128.f, 50 / 64.f},
          {50 / 128.f, 50 / 64.f},
          {50 / 128.f, 20 / 64.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotated);
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(10, 20, 30, 40), c.rotated, Vec2(), Size(30, 40));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        scene->removeAllChildren();
        scene->addChild(sprite);

        const auto& commands = drawFrame();

        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            expectPoint(commands[0].vertices[i].texCoord, c.expected[i]);
        }
        // The picture stands upright whichever way it is stored.
        const Vec2 size = commands[0].vertices[2].position - commands[0].vertices[0].position;
        expectPoint(size, Vec2(30, 40));
    }
}

TEST_F(SpriteTest, ColourAndOpacityCascadeIntoTheVertices) {
    struct Case {
        const char* name;
        bool cascadeOpacity;
        bool cascadeColor;
        Color4B expected;
    };
    // Opacity cascades as 200 * 128 / 255, about 100. Colour works channel by channel: red 0 * 255
    // stays 0, green 255 * 128 / 255 is 128, and blue 255 * 0 is 0. Without a cascade the sprite's
    // own values reach the vertices unchanged.
    const Case cases[] = {
        {"no cascade", false, false, Color4B(0, 255, 255, 200)},
        {"opacity only", true, false, Color4B(0, 255, 255, 100)},
        {"colour only", false, true, Color4B(0, 128, 0, 200)},
        {"both", true, true, Color4B(0, 128, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        engine::Node* parent = engine::Node::create();
        parent->setOpacity(128);
        parent->setColor(Color3B(255, 128, 0));
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        scene->addChild(parent);
        Sprite* sprite = makeSprite(8, 8);
        sprite->setOpacity(200);
        sprite->setColor(Color3B(0, 255, 255));
        parent->addChild(sprite);

        const auto& commands = drawFrame();

        ASSERT_EQ(commands.size(), 1u);
        for (const engine::Vertex& vertex : commands[0].vertices) {
            EXPECT_EQ(vertex.color, c.expected);
        }
    }
}

// Multiplying full values must give back 255. A shortcut such as 255 * 255 / 256 would end at 254
// and darken untinted pictures slightly at each level.
TEST_F(SpriteTest, UntintedOpaqueSpriteHasExactlyWhiteVertices) {
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    scene->addChild(parent);
    parent->addChild(makeSprite(8, 8));

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    for (const engine::Vertex& vertex : commands[0].vertices) {
        EXPECT_EQ(vertex.color, Color4B(255, 255, 255, 255));
    }
}

// Children below 0 come before the parent itself, the others after it. The widths 20 and 50 share
// z-order 1 and keep the order in which they were added.
TEST_F(SpriteTest, ChildrenAreDrawnInPainterOrderOfTheirZOrders) {
    // Each sprite is told apart by its width.
    Sprite* parent = makeSprite(10, 10);
    scene->addChild(parent);
    parent->addChild(makeSprite(20, 10), 1);
    parent->addChild(makeSprite(30, 10), -1);
    parent->addChild(makeSprite(40, 10), 0);
    parent->addChild(makeSprite(50, 10), 1);

    const auto& commands = drawFrame();

    std::vector<float> widths;
    for (const auto& command : commands) {
        // Vertex 1 is the bottom-right corner and vertex 0 the bottom-left.
        widths.push_back(command.vertices[1].position.x - command.vertices[0].position.x);
    }
    EXPECT_EQ(widths, (std::vector<float>{30, 10, 40, 20, 50}));
}

TEST_F(SpriteTest, GrayscaleAndBlendModeReachTheCommand) {
    Sprite* plain = makeSprite(8, 8);
    Sprite* gray = makeSprite(8, 8);
    gray->setGrayscale(true);
    Sprite* glow = makeSprite(8, 8);
    glow->setBlendMode(engine::BlendMode::eAdditive);
    scene->addChild(plain);
    scene->addChild(gray);
    scene->addChild(glow);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 3u);
    EXPECT_FALSE(commands[0].grayscale);
    EXPECT_EQ(commands[0].blend, engine::BlendMode::eAlpha);
    EXPECT_TRUE(commands[1].grayscale);
    EXPECT_TRUE(gray->isGrayscale());
    // The gray flag belongs to one sprite and must not carry over to the one drawn after it.
    EXPECT_FALSE(commands[2].grayscale);
    EXPECT_EQ(commands[2].blend, engine::BlendMode::eAdditive);
}

TEST_F(SpriteTest, SpriteWithoutFrameDrawsNothingUntilGivenATexture) {
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    EXPECT_TRUE(drawFrame().empty());
    EXPECT_EQ(sprite->getContentSize(), Size());

    Texture* texture = makeTexture(16, 8);
    // Setting a texture on a sprite without a frame makes the whole picture its frame, so it also
    // gains a size and texture coordinates that run over the full texture.
    sprite->setTexture(texture);
    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(commands[0].texture, texture);
    expectPoint(commands[0].vertices[0].texCoord, Vec2(0, 1));
    expectPoint(commands[0].vertices[2].texCoord, Vec2(1, 0));
}

// The quad, texture coordinates and texture are worked out when the frame is set, so a new
// frame must replace them before the next draw.
TEST_F(SpriteTest, ANewFrameReplacesTheQuadAndTextureCoordinatesDrawnBefore) {
    Texture* texture = makeTexture(128, 64);
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, 32, 32), false, Vec2(), Size(32, 32)));
    sprite->setAnchorPoint(Vec2());
    scene->addChild(sprite);
    ASSERT_EQ(drawFrame().size(), 1u);

    // A 20 x 10 picture at (64, 8) of another sheet, trimmed inside 40 x 30 and moved 5 right.
    Texture* other = makeTexture(128, 64, "other.png");
    sprite->setSpriteFrame(
        SpriteFrame::create(other, Rect(64, 8, 20, 10), false, Vec2(5, 0), Size(40, 30)));
    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, other);
    // (40 - 20) / 2 + 5 = 15 and (30 - 10) / 2 = 10 give the origin of the quad.
    EXPECT_EQ(sprite->getQuadRect(), Rect(15, 10, 20, 10));
    expectCorners(commands[0], {{15, 10}, {35, 10}, {35, 20}, {15, 20}});
    // The bottom edge of the picture lies 8 + 10 = 18 texels down, and its right edge at 64 + 20 =
    // 84.
    expectPoint(commands[0].vertices[0].texCoord, Vec2(64 / 128.f, 18 / 64.f));
    expectPoint(commands[0].vertices[2].texCoord, Vec2(84 / 128.f, 8 / 64.f));

    // Taking the frame away must also clear the stored quad, or the sprite would go on drawing the
    // old one.
    sprite->setSpriteFrame(nullptr);
    EXPECT_TRUE(drawFrame().empty());
    EXPECT_EQ(sprite->getQuadRect(), Rect());
}

TEST_F(SpriteTest, InvisibleSpriteIsNotDrawn) {
    Sprite* sprite = makeSprite(8, 8);
    sprite->setVisible(false);
    scene->addChild(sprite);
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(SpriteTest, PictureFileIsLoadedThroughTheSearchPaths) {
    writePicture("flare.png", 48, 24);

    Sprite* sprite = Sprite::create("flare.png");

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(48, 24));
    // The texture records the full path found through the search paths, not the short name that
    // was asked for.
    EXPECT_EQ(sprite->getTexture()->getPath(), temp.file("flare.png"));
    EXPECT_EQ(sprite->getTexture()->getHandle(), 0u);
}

TEST_F(SpriteTest, MissingOrBrokenPicturesGiveNoSprite) {
    nodetest::writeFile(temp.file("broken.png"), "not a picture at all");
    testsupport::LogCapture log;

    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent-frame.png"), nullptr);

    // The message names the file as it was asked for when the search finds nothing, and by full
    // path when the file was found but could not be read as a picture.
    EXPECT_TRUE(log.contains("TextureCache: image not found: absent.png"));
    EXPECT_TRUE(log.contains("TextureCache: cannot load image " + temp.file("broken.png")));
    EXPECT_TRUE(log.contains("SpriteFrameCache: frame not found: absent-frame.png"));
}

// ---- Texture cache ----

// Counts loads and hands out textures with a recognisable handle, as a window backend would.
class CountingLoader : public engine::TextureLoader {
public:
    // The counter belongs to the caller and must outlive the loader. The cache takes ownership of
    // the loader itself, so the test reads the count through its own variable.
    explicit CountingLoader(int* loads) : m_loads(loads) {}
    // Opens nothing: the size 4 x 4 and handle 77 are the same for any path, so a texture from
    // here cannot be mistaken for one from the default loader, whose handle is 0.
    Texture* load(const std::string& fullPath) override {
        ++*m_loads;
        return Texture::create(fullPath, 4, 4, 77);
    }

private:
    int* m_loads;
};

TEST_F(SpriteTest, TextureCacheKeepsOneTexturePerFullPath) {
    writePicture("pic.png", 10, 20);
    engine::TextureCache& cache = engine::TextureCache::shared();

    Texture* byName = cache.addImage("pic.png");
    // The cache goes by the resolved path, so the short name and the full path meet in one entry.
    Texture* byPath = cache.addImage(temp.file("pic.png"));

    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForFile("pic.png"), byName);
    EXPECT_EQ(byName->getPixelWidth(), 10);
    EXPECT_EQ(byName->getPixelHeight(), 20);
}

TEST_F(SpriteTest, TextureCacheUsesTheInstalledLoaderUntilRemoved) {
    writePicture("pic.png", 10, 20);
    engine::TextureCache& cache = engine::TextureCache::shared();
    int loads = 0;
    cache.setLoader(std::make_unique<CountingLoader>(&loads));

    Texture* first = cache.addImage("pic.png");
    cache.addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getHandle(), 77u);
    EXPECT_EQ(loads, 1);

    // Clearing drops the textures but keeps the installed loader, which is why the next request
    // raises the count to 2.
    cache.removeAll();
    EXPECT_EQ(cache.getTextureForFile("pic.png"), nullptr);
    cache.addImage("pic.png");
    EXPECT_EQ(loads, 2);

    // The headless loader comes back when the backend's is taken away.
    cache.removeAll();
    // A texture still in the cache would be returned with handle 77, so the cache is emptied
    // before the loader is changed and the picture is asked for again.
    cache.setLoader(nullptr);
    EXPECT_EQ(cache.addImage("pic.png")->getHandle(), 0u);
    EXPECT_EQ(loads, 2);
}

TEST_F(SpriteTest, SpriteKeepsItsTextureAfterTheCacheIsCleared) {
    writePicture("pic.png", 10, 20);
    Sprite* sprite = Sprite::create("pic.png");
    scene->addChild(sprite);
    // The sprite's frame keeps the texture alive, so the cache is not its sole owner and may be
    // cleared while sprites are on screen.
    engine::TextureCache::shared().removeAll();

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture->getPath(), temp.file("pic.png"));
}

TEST_F(SpriteTest, HeaderLoaderReadsThePictureSize) {
    struct Case {
        std::string bytes;
        bool loads;
    };
    // A PNG file keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, so 20 bytes
    // still hold the width but not the height. The loader must refuse that, a different signature
    // and an empty file.
    const Case cases[] = {
        {nodetest::pngHeader(3, 5), true},
        {nodetest::pngHeader(3, 5).substr(0, 20), false},
        {"GIF89a", false},
        {"", false},
    };
    engine::HeaderTextureLoader loader;
    testsupport::LogCapture log;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const std::string path = temp.file("case" + std::to_string(index++) + ".png");
        nodetest::writeFile(path, c.bytes);
        Texture* texture = loader.load(path);
        EXPECT_EQ(texture != nullptr, c.loads);
        if (texture != nullptr) {
            EXPECT_EQ(texture->getContentSize(), Size(3, 5));
            EXPECT_EQ(texture->getPath(), path);
        }
    }
    EXPECT_EQ(loader.load(temp.file("never-written.png")), nullptr);
    // Three refused rows and the file that was never written make 4; the good header logs nothing.
    EXPECT_EQ(log.lines().size(), 4u) << "one line for every refused file";
}

} // namespace
