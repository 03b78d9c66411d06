// The picture under an open popup is kept and copied in place of the commands under the
// popup's dim while they stay the same: the frame that copies it looks exactly as one drawn
// from scratch, a change under the dim draws everything again at once, and a change over it
// keeps using the picture.
#include "OffscreenGameScreen.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

class SdlBackdropCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdltest::openGameScreen(platform, kWidth, kHeight));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        scene->addChild(engine::LayoutLoader::createNode("MainScene.csb", {kWidth, kHeight}));
        for (int cell = 0; cell < 36; ++cell) {
            engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
                "Block-Front-" + std::to_string(1 + cell % 9) + ".png");
            ASSERT_NE(block, nullptr);
            block->setPosition(76.25f + (cell % 6) * 97.5f, 310.0f + (cell / 6) * 97.5f);
            scene->addChild(block, 10);
            blocks.push_back(block);
        }
        popup = engine::LayoutLoader::createNode("PauseLayer.csb", {kWidth, kHeight});
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup, 100);
        engine::Director::shared().tick(1.0f / 60.0f);
    }

    void TearDown() override { sdltest::closeGameScreen(); }

    std::vector<uint8_t> drawn() {
        engine::Director::shared().drawScene(platform.renderer());
        return pixels();
    }

    // The same frame by a renderer that keeps nothing from earlier frames.
    std::vector<uint8_t> drawnFromScratch() {
        engine::SdlRenderer fresh(platform.sdlRenderer(), platform.offscreenSurface());
        engine::Director::shared().drawScene(fresh);
        EXPECT_FALSE(fresh.backdropShown());
        return pixels();
    }

    std::vector<uint8_t> pixels() {
        return sdltest::readPixels(platform.sdlRenderer(), kWidth, kHeight);
    }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    engine::Node* popup = nullptr;
    std::vector<engine::Sprite*> blocks;
};

TEST_F(SdlBackdropCacheTest, KeptPictureIsCopiedFromTheThirdFrameAndLooksAsDrawn) {
    engine::SdlRenderer& renderer = platform.renderer();
    drawn();
    EXPECT_FALSE(renderer.backdropShown());
    drawn();
    EXPECT_FALSE(renderer.backdropShown()) << "kept on the second frame, shown from the third";
    const std::vector<uint8_t> kept = drawn();
    EXPECT_TRUE(renderer.backdropShown());
    EXPECT_TRUE(kept == drawnFromScratch());
}

TEST_F(SdlBackdropCacheTest, ChangeUnderTheDimDrawsAgainAndChangeOverItKeepsThePicture) {
    engine::SdlRenderer& renderer = platform.renderer();
    for (int i = 0; i < 3; ++i) {
        drawn();
    }
    ASSERT_TRUE(renderer.backdropShown());
    struct Change {
        const char* name;
        engine::Node* node;
        bool under;
    };
    engine::Node* overTheDim = popup->getChildren().back();
    const Change changes[] = {{"a block under the dim moves", blocks[0], true},
                              {"a piece of the popup moves", overTheDim, false}};
    for (const Change& change : changes) {
        const std::vector<uint8_t> before = drawn();
        change.node->setPosition(change.node->getPosition() + engine::Vec2{12.0f, 7.0f});
        const std::vector<uint8_t> after = drawn();
        EXPECT_EQ(renderer.backdropShown(), !change.under) << change.name;
        EXPECT_FALSE(after == before) << change.name << ": the change does not show";
        EXPECT_TRUE(after == drawnFromScratch()) << change.name;
        // Kept again once two frames in a row draw the same.
        drawn();
        const std::vector<uint8_t> keptAgain = drawn();
        EXPECT_TRUE(renderer.backdropShown()) << change.name;
        EXPECT_TRUE(keptAgain == after) << change.name;
    }
}

} // namespace
