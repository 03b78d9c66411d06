// Kept pictures of turned quads draw what SDL's triangles draw: wiggling and spinning sprites
// (opaque with see-through edges, faded, in step at three places, half off the screen) are
// drawn each frame by one renderer from its pictures, limited to the damage, and then whole
// over it on the same target by a second renderer that always asks SDL's triangles; the two
// agree to within 2 of 255 on every pixel. The pictures' rules: a first sighting goes to SDL,
// a second to the picture, which holds its texture until it is let go.
#include "OffscreenGameScreen.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kFrame = 1.0f / 30.0f;
// The pictures are blended by the pixel loops, SDL's triangles by SDL: their rounding.
constexpr int kChannelTolerance = 2;

class SdlGeometryCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdltest::openGameScreen(platform, kWidth, kHeight));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        reference = std::make_unique<engine::SdlRenderer>(platform.sdlRenderer(),
                                                          platform.offscreenSurface());
        reference->setGeometryPictures(false);
    }

    void TearDown() override {
        reference.reset();
        sdltest::closeGameScreen();
    }

    engine::Sprite* addSprite(const char* frame, float x, float y, uint8_t opacity = 255) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr) << frame;
        if (sprite != nullptr) {
            sprite->setPosition(x, y);
            sprite->setOpacity(opacity);
            scene->addChild(sprite, 10);
        }
        return sprite;
    }

    // The popups' wiggle: a turn each way and back, then a rest, at thirty frames a second.
    static void wiggle(engine::Node* node) {
        auto* action = engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(0.25f, -5.0f), engine::RotateTo::create(0.25f, 5.0f),
            engine::RotateTo::create(0.25f, 0.0f), engine::DelayTime::create(0.5f)));
        action->setFrameInterval(kFrame);
        node->runAction(action);
    }

    static void spin(engine::Node* node) {
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    }

    void buildTurningScreen() {
        engine::Node* root = engine::LayoutLoader::createNode("MainScene.csb", {kWidth, kHeight});
        ASSERT_NE(root, nullptr);
        scene->addChild(root, 0);
        wiggle(addSprite("Block-Front-3.png", 320.0f, 700.0f));
        wiggle(addSprite("Block-Front-5.png", 150.0f, 500.0f, 150));
        // Three in step at different places share their pictures; one hangs off the left edge.
        for (float x : {120.0f, 320.0f, 520.0f}) {
            spin(addSprite("Block-Front-7.png", x, 300.0f, 150));
        }
        spin(addSprite("Block-Front-2.png", 10.0f, 900.0f));
    }

    void drawLimited() { sdltest::drawDamaged(content, damage, platform.renderer()); }

    std::vector<uint8_t> pixels() {
        return sdltest::readPixels(platform.sdlRenderer(), kWidth, kHeight);
    }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::SdlRenderer> reference;
    engine::ContentHashRenderer content;
    engine::FrameDamage damage;
};

TEST_F(SdlGeometryCacheTest, PicturesOfTurnedQuadsDrawWhatTrianglesDraw) {
    buildTurningScreen();
    int pictureDraws = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine::Director::shared().tick(kFrame);
        drawLimited();
        pictureDraws += platform.renderer().keptGeometryDraws();
        const std::vector<uint8_t> kept = pixels();
        engine::Director::shared().drawScene(*reference);
        ASSERT_EQ(reference->keptGeometryDraws(), 0);
        const std::vector<uint8_t> drawn = pixels();
        int largest = 0;
        std::size_t worst = 0;
        for (std::size_t at = 0; at < drawn.size(); ++at) {
            const int difference = std::abs(kept[at] - drawn[at]);
            if (difference > largest) {
                largest = difference;
                worst = at;
            }
        }
        ASSERT_LE(largest, kChannelTolerance)
            << "frame " << frame << ": pixel (" << worst / 4 % kWidth << ", " << worst / 4 / kWidth
            << ") channel " << worst % 4;
    }
    // Each wiggle comes back to its angles every 2.5 s, the spins every second.
    EXPECT_GT(pictureDraws, 90) << "the pictures were hardly used";
}

TEST_F(SdlGeometryCacheTest, SecondSightingDrawnFromAPictureThatHoldsItsTexture) {
    engine::Sprite* sprite = addSprite("Block-Front-4.png", 320.0f, 568.0f);
    ASSERT_NE(sprite, nullptr);
    sprite->setRotation(30.0f);
    engine::SdlRenderer& renderer = platform.renderer();
    const engine::Texture* texture = sprite->getTexture();
    const unsigned references = texture->getReferenceCount();
    engine::Director::shared().drawScene(renderer);
    EXPECT_EQ(renderer.keptGeometryDraws(), 0) << "a first sighting goes to SDL";
    EXPECT_EQ(renderer.geometryCache().pictureCount(), 0);
    EXPECT_EQ(texture->getReferenceCount(), references + 1) << "the entry holds its texture";
    engine::Director::shared().drawScene(renderer);
    EXPECT_EQ(renderer.keptGeometryDraws(), 1);
    EXPECT_EQ(renderer.geometryCache().pictureCount(), 1);
    EXPECT_GT(renderer.geometryCache().keptPixels(), 0);

    sprite->setRotation(31.0f);
    engine::Director::shared().drawScene(renderer);
    EXPECT_EQ(renderer.keptGeometryDraws(), 0) << "another angle is another picture";
    EXPECT_EQ(renderer.geometryCache().entryCount(), 2);

    renderer.setGeometryPictures(false);
    EXPECT_EQ(renderer.geometryCache().entryCount(), 0);
    EXPECT_EQ(renderer.geometryCache().keptPixels(), 0);
    EXPECT_EQ(texture->getReferenceCount(), references) << "the texture was let go";
}

} // namespace
