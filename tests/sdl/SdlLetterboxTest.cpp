// The software renderer in a window of another shape than the design screen: the screen is
// drawn centred, a quad that spans it is carried on into the bars by its edge texels, nothing
// else reaches the bars, and a frame drawn only where it changed redraws the bar beside it.
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using engine::Director;

struct Rgb {
    int r;
    int g;
    int b;
};

constexpr int kDesignWidth = 64;
constexpr int kDesignHeight = 128;
constexpr int kEdge = 8;
constexpr Rgb kLeft{200, 0, 0};
constexpr Rgb kRight{0, 200, 0};
constexpr Rgb kTop{0, 0, 200};
constexpr Rgb kBottom{200, 200, 0};
constexpr Rgb kMiddle{100, 100, 100};
constexpr Rgb kSpot{250, 250, 250};

void fill(SDL_Surface* surface, const SDL_Rect& area, const Rgb& c) {
    SDL_FillRect(surface, &area,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                             static_cast<Uint8>(c.b), 255));
}

// A background of the design screen's size whose four edges each have their own colour.
void writeBackground(const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    fill(surface, {0, 0, kDesignWidth, kDesignHeight}, kMiddle);
    fill(surface, {kEdge, 0, kDesignWidth - 2 * kEdge, kEdge}, kTop);
    fill(surface, {kEdge, kDesignHeight - kEdge, kDesignWidth - 2 * kEdge, kEdge}, kBottom);
    fill(surface, {0, 0, kEdge, kDesignHeight}, kLeft);
    fill(surface, {kDesignWidth - kEdge, 0, kEdge, kDesignHeight}, kRight);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

void writeSpot(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    fill(surface, {0, 0, 8, 8}, kSpot);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

class SdlLetterboxTest : public ::testing::Test {
protected:
    // An offscreen target of that many pixels showing the design screen with the background
    // and a small spot hanging half over the screen's left edge.
    void open(int width, int height) {
        Director::shared().reset();
        ASSERT_TRUE(platform.openOffscreen(width, height));
        Director::shared().setDesignResolutionSize({kDesignWidth, kDesignHeight},
                                                   engine::ResolutionPolicy::eFixedHeight);
        engine::TextureCache::shared().removeAll();
        engine::TextureCache::shared().setLoader(
            std::make_unique<engine::SdlTextureLoader>(platform.sdlRenderer()));
        engine::FileUtils::shared().addSearchPath(folder.path());
        writeBackground(folder.file("background.png"));
        writeSpot(folder.file("spot.png"));
        scene = engine::Scene::create();
        background = engine::Sprite::create("background.png");
        ASSERT_NE(background, nullptr);
        background->setAnchorPoint({0, 0});
        scene->addChild(background);
        engine::Sprite* spot = engine::Sprite::create("spot.png");
        ASSERT_NE(spot, nullptr);
        spot->setPosition(0.0f, 64.0f);
        scene->addChild(spot, 1);
        Director::shared().runWithScene(scene);
        Director::shared().tick(1.0f / 60.0f);
        platform.renderFrame();
    }

    void TearDown() override {
        Director::shared().reset();
        engine::TextureCache::shared().removeAll();
        engine::TextureCache::shared().setLoader(nullptr);
        engine::FileUtils::shared().setSearchPaths({});
    }

    // The output pixel at (x, y), origin top-left.
    Rgb pixel(int x, int y) {
        Uint32 value = 0;
        const SDL_Rect spot{x, y, 1, 1};
        SDL_RenderReadPixels(platform.sdlRenderer(), &spot, SDL_PIXELFORMAT_RGBA32, &value, 4);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        return {bytes[0], bytes[1], bytes[2]};
    }

    void expectPixel(int x, int y, const Rgb& expected) {
        const Rgb actual = pixel(x, y);
        EXPECT_NEAR(actual.r, expected.r, 3) << x << "," << y;
        EXPECT_NEAR(actual.g, expected.g, 3) << x << "," << y;
        EXPECT_NEAR(actual.b, expected.b, 3) << x << "," << y;
    }

    testsupport::TempDirectory folder;
    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    engine::Sprite* background = nullptr;
};

TEST_F(SdlLetterboxTest, AWideTargetHasBarsBesideThatCarryTheBackgroundsSideEdges) {
    // 200 x 100: the screen is 50 x 100 pixels from x = 75.
    open(200, 100);
    const engine::Letterbox& box = platform.renderer().letterbox();
    EXPECT_FLOAT_EQ(box.origin.x, 75.0f);
    EXPECT_FLOAT_EQ(box.scale, 100.0f / kDesignHeight);
    expectPixel(100, 50, kMiddle);
    for (int x : {0, 40, 74}) {
        expectPixel(x, 30, kLeft);
    }
    for (int x : {125, 160, 199}) {
        expectPixel(x, 30, kRight);
    }
    // The spot shows on the screen but not in the bar it hangs over.
    expectPixel(76, 50, kSpot);
    expectPixel(73, 50, kLeft);
}

TEST_F(SdlLetterboxTest, ATallTargetHasBarsAboveAndBelowThatCarryTheTopAndBottomEdges) {
    // 40 x 200: the screen is 40 x 80 pixels from y = 60.
    open(40, 200);
    const engine::Letterbox& box = platform.renderer().letterbox();
    EXPECT_FLOAT_EQ(box.origin.y, 60.0f);
    expectPixel(20, 100, kMiddle);
    for (int y : {0, 30, 59}) {
        expectPixel(20, y, kTop);
    }
    for (int y : {141, 170, 199}) {
        expectPixel(20, y, kBottom);
    }
    // Beside the top and bottom edges' middles, the corners repeat the side edges' ends.
    expectPixel(1, 10, kLeft);
    expectPixel(38, 190, kRight);
}

TEST_F(SdlLetterboxTest, AFrameLimitedToAnAreaAtTheScreensEdgeRedrawsTheBarBesideIt) {
    open(200, 100);
    background->setColor({0, 0, 0});
    Director::shared().tick(1.0f / 60.0f);
    // The background changed everywhere, but only its left strip is drawn again.
    platform.renderFrameLimitedTo({{0.0f, 0.0f, 4.0f, static_cast<float>(kDesignHeight)}});
    expectPixel(10, 30, {0, 0, 0});
    expectPixel(76, 30, {0, 0, 0});
    expectPixel(190, 30, kRight);
    expectPixel(100, 50, kMiddle);
}

} // namespace
