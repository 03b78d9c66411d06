// Headless screenshots of the real screens: each layout file built by the loader from the
// committed assets and drawn by the SDL software renderer must show a picture, not a blank.
#include "OffscreenGameScreen.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

// Builds one screen per parameter, draws a single frame offscreen and judges the picture by rough
// statistics instead of a stored image. SetUp opens the screen with the game's resources, and the
// test puts the layout into a running scene, ticks, renders and saves a PNG. It then reads that
// PNG back and samples its pixels, so the screenshot path is tested too. TearDown has to release
// the scene and textures while the platform member still exists.
class LayoutScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(sdltest::openGameScreen(platform, 640, 1136)); }

    void TearDown() override { sdltest::closeGameScreen(); }

    testsupport::TempDirectory folder;
    engine::SdlPlatform platform;
};

TEST_P(LayoutScreenshotTest, ScreenIsDrawnWithManyColoursAndNoMissingArt) {
    // Capturing starts before the layout is built, because missing art may be reported during
    // loading as well as drawing.
    testsupport::LogCapture log;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    engine::Node* root = engine::LayoutLoader::createNode(GetParam(), {640, 1136});
    ASSERT_NE(root, nullptr) << GetParam();
    scene->addChild(root);
    engine::Director::shared().tick(1.0f / 60.0f);
    platform.renderFrame();
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }

    const std::string path = folder.file("screen.png");
    ASSERT_TRUE(platform.saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    // After this conversion the bytes of a pixel are red, green, blue and alpha in that order,
    // whatever format the PNG was loaded in.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(pixels, nullptr);
    std::set<uint32_t> colours;
    int lit = 0;
    int sampled = 0;
    for (int y = 0; y < pixels->h; y += 4) {
        // Rows are stepped by pitch, since a surface row may be longer than its pixels.
        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; x += 4) {
            const uint8_t* p = row + 4 * x;
            colours.insert((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
            // A sample is lit when its channels add up to more than 60, so a dark gray of (20, 20,
            // 20) still counts as black.
            lit += (p[0] + p[1] + p[2] > 60) ? 1 : 0;
            ++sampled;
        }
    }
    SDL_FreeSurface(pixels);
    EXPECT_GT(colours.size(), 50u) << GetParam() << " looks blank";
    // At 640 by 1136 there are 160 * 284 = 45440 samples, so more than 2272 must be lit.
    EXPECT_GT(lit, sampled / 20) << GetParam() << " is almost all black";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutScreenshotTest,
                         ::testing::Values("MainScene.csb", "GameoverLayer.csb", "PlayOnLayer.csb",
                                           "ChanceLayer.csb", "PauseLayer.csb"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names may not contain a dot, so "MainScene.csb" becomes
                             // "MainScene".
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
