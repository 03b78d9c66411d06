// The pre-scaled copy cache's rules: a stretched quad is copied on its second frame in a row,
// follows its colour without a new copy, and lets go of the copy and of its texture on the
// first frame that does not draw it.
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kSize = 64;

class SdlQuadCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform.openOffscreen(kSize, kSize));
        // Left half red, right half blue, so a copy placed wrongly shows.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        const SDL_Rect left{0, 0, 2, 4};
        const SDL_Rect right{2, 0, 2, 4};
        SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(surface, folder.file("halves.png").c_str()), 0);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(surface, folder.file("green.png").c_str()), 0);
        SDL_FreeSurface(surface);
        engine::SdlTextureLoader loader(platform.sdlRenderer());
        halves = loader.load(folder.file("halves.png"));
        green = loader.load(folder.file("green.png"));
        ASSERT_TRUE(halves);
        ASSERT_TRUE(green);
    }

    void TearDown() override {
        // The loader's textures sit in the autorelease pool: drain it, then let go of ours
        // while the renderer that made them is still there.
        engine::Director::shared().reset();
        halves.reset();
        green.reset();
    }

    // One frame drawing each texture stretched over [left, right) x the whole height.
    void frame(std::initializer_list<const engine::Texture*> textures, float left = 0.0f,
               float right = kSize, uint8_t alpha = 255) {
        engine::SdlRenderer& renderer = platform.renderer();
        renderer.beginFrame({kSize, kSize}, {0, 0, 0, 255});
        for (const engine::Texture* texture : textures) {
            const engine::Color4B color{255, 255, 255, alpha};
            const engine::Vertex vertices[4] = {{{left, 0}, color, {0, 1}},
                                                {{right, 0}, color, {1, 1}},
                                                {{right, kSize}, color, {1, 0}},
                                                {{left, kSize}, color, {0, 0}}};
            static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
            engine::DrawCommand command;
            command.texture = texture;
            command.vertices = vertices;
            command.vertexCount = 4;
            command.indices = kIndices;
            command.indexCount = 6;
            renderer.draw(command);
        }
        renderer.endFrame();
    }

    SDL_Color pixelAt(int x, int y) {
        uint8_t bytes[4] = {};
        const SDL_Rect spot{x, y, 1, 1};
        SDL_RenderReadPixels(platform.sdlRenderer(), &spot, SDL_PIXELFORMAT_RGBA32, bytes, 4);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    testsupport::TempDirectory folder;
    engine::SdlPlatform platform;
    engine::RefPtr<engine::Texture> halves;
    engine::RefPtr<engine::Texture> green;
};

TEST_F(SdlQuadCacheTest, CopiedOnTheSecondFrameInARowAndDroppedWhenNotDrawn) {
    const engine::SdlQuadCache& cache = platform.renderer().quadCache();
    const unsigned references = halves->getReferenceCount();
    frame({halves.get()});
    EXPECT_EQ(platform.renderer().cachedQuads(), 0) << "a first sighting is drawn directly";
    EXPECT_EQ(halves->getReferenceCount(), references + 1) << "the entry holds its texture";
    frame({halves.get()});
    EXPECT_EQ(platform.renderer().cachedQuads(), 1);
    EXPECT_EQ(cache.copyEntryCount(), 1);
    EXPECT_EQ(cache.bakedPixels(), kSize * kSize);
    EXPECT_EQ(pixelAt(10, 30).r, 255);
    EXPECT_EQ(pixelAt(50, 30).b, 255);

    frame({green.get()});
    EXPECT_EQ(cache.copyEntryCount(), 0);
    EXPECT_EQ(cache.bakedPixels(), 0);
    EXPECT_EQ(halves->getReferenceCount(), references) << "the texture was let go";
}

TEST_F(SdlQuadCacheTest, IconSizedQuadIsCopiedButATinyOneIsNot) {
    // 32 x 64 pixels, an icon's size: red on the left of x = 28, blue on the right.
    frame({halves.get()}, 12.0f, 44.0f);
    frame({halves.get()}, 12.0f, 44.0f);
    EXPECT_EQ(platform.renderer().cachedQuads(), 1);
    EXPECT_EQ(platform.renderer().quadCache().bakedPixels(), 32 * kSize);
    EXPECT_EQ(pixelAt(20, 30).r, 255);
    EXPECT_EQ(pixelAt(36, 30).b, 255);
    EXPECT_EQ(pixelAt(8, 30).r, 0) << "drawn outside its place";
    // 8 x 64 pixels: SDL's own copy is cheaper than the bookkeeping.
    frame({halves.get()}, 12.0f, 20.0f);
    frame({halves.get()}, 12.0f, 20.0f);
    EXPECT_EQ(platform.renderer().cachedQuads(), 0);
    EXPECT_EQ(platform.renderer().quadCache().entryCount(), 0);
}

TEST_F(SdlQuadCacheTest, LimitedFrameAwayFromTheQuadKeepsItsCopy) {
    engine::SdlRenderer& renderer = platform.renderer();
    frame({halves.get()}, 0.0f, 32.0f);
    frame({halves.get()}, 0.0f, 32.0f);
    ASSERT_EQ(renderer.quadCache().copyEntryCount(), 1);
    // Two areas on the right, far from the quad: it is drawn in neither.
    renderer.limitNextFrameTo({engine::Rect(50, 4, 8, 10), engine::Rect(50, 40, 8, 10)});
    frame({halves.get()}, 0.0f, 32.0f);
    ASSERT_EQ(renderer.lastDrawnAreas().size(), 2u);
    EXPECT_EQ(renderer.cachedQuads(), 0);
    EXPECT_EQ(renderer.quadCache().copyEntryCount(), 1) << "the copy was let go";
    frame({halves.get()}, 0.0f, 32.0f);
    EXPECT_EQ(renderer.cachedQuads(), 1) << "the next whole frame had to start again";
}

TEST_F(SdlQuadCacheTest, OneColourIsFilledAndFollowsTheFade) {
    const engine::SdlQuadCache& cache = platform.renderer().quadCache();
    frame({green.get()});
    frame({green.get()});
    EXPECT_EQ(cache.fillEntryCount(), 1);
    EXPECT_EQ(cache.bakedPixels(), 0) << "a fill keeps no pixels";
    EXPECT_EQ(pixelAt(30, 30).g, 255);
    frame({green.get()}, 0.0f, kSize, 128);
    EXPECT_EQ(platform.renderer().cachedQuads(), 1) << "the colour is not part of the entry";
    EXPECT_NEAR(pixelAt(30, 30).g, 128, 2);
}

TEST_F(SdlQuadCacheTest, QuadPastTheScreenKeepsItsTexelsInPlace) {
    // Three screens wide, centred: the visible part is the middle of the texture, where red
    // meets blue at the screen's centre.
    for (int i = 0; i < 2; ++i) {
        frame({halves.get()}, -kSize, 2.0f * kSize);
    }
    EXPECT_EQ(platform.renderer().cachedQuads(), 1);
    EXPECT_EQ(platform.renderer().quadCache().bakedPixels(), kSize * kSize);
    EXPECT_EQ(pixelAt(kSize / 2 - 2, 30).r, 255);
    EXPECT_EQ(pixelAt(kSize / 2 + 2, 30).b, 255);
}

TEST_F(SdlQuadCacheTest, UnscaledQuadKeepsNoCopyAndStillBlendsWhereSeeThrough) {
    // As large as the screen and drawn 1:1: opaque red on the left, half-transparent blue on
    // the right, so replacing the pixels below instead of blending would show on the right.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const SDL_Rect left{0, 0, kSize / 2, kSize};
    const SDL_Rect right{kSize / 2, 0, kSize / 2, kSize};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 128));
    ASSERT_EQ(IMG_SavePNG(surface, folder.file("unscaled.png").c_str()), 0);
    SDL_FreeSurface(surface);
    engine::RefPtr<engine::Texture> unscaled =
        engine::SdlTextureLoader(platform.sdlRenderer()).load(folder.file("unscaled.png"));
    ASSERT_TRUE(unscaled);

    frame({unscaled.get()});
    frame({unscaled.get()});
    EXPECT_EQ(platform.renderer().cachedQuads(), 1);
    EXPECT_EQ(platform.renderer().quadCache().bakedPixels(), 0) << "its copy would be its texels";
    EXPECT_EQ(pixelAt(10, 30).r, 255);
    const SDL_Color blended = pixelAt(50, 30);
    EXPECT_NEAR(blended.b, 128, 2);
    EXPECT_GT(blended.a, 240) << "the see-through half replaced the black below";
    frame({green.get()});
    unscaled.reset();
}

// A frame whose first quad is an opaque copy over the whole output leaves its clear out, once
// the cache knows the quad's texels; a see-through quad, a fading one or one short of an edge
// keeps it. The screen is painted magenta before each frame: a clear left out wrongly shows.
TEST_F(SdlQuadCacheTest, NoClearUnderAnOpaqueQuadOverTheWholeScreen) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 128));
    ASSERT_EQ(IMG_SavePNG(surface, folder.file("see-through.png").c_str()), 0);
    SDL_FreeSurface(surface);
    engine::RefPtr<engine::Texture> seeThrough =
        engine::SdlTextureLoader(platform.sdlRenderer()).load(folder.file("see-through.png"));
    ASSERT_TRUE(seeThrough);
    struct Case {
        const char* name;
        const engine::Texture* texture;
        uint8_t alpha;
        float left;
        bool skipsTheClear;
    };
    const Case cases[] = {
        {"opaque over all", green.get(), 255, 0.0f, true},
        {"fading", green.get(), 128, 0.0f, false},
        {"short of the left edge", green.get(), 255, 1.0f, false},
        {"see-through texels", seeThrough.get(), 255, 0.0f, false},
    };
    SDL_Renderer* sdl = platform.sdlRenderer();
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, 255, 0, 255, 255);
            SDL_RenderClear(sdl);
            frame({c.texture}, c.left, kSize, c.alpha);
        }
        EXPECT_EQ(platform.renderer().skippedClear(), c.skipsTheClear) << c.name;
        for (const SDL_Point spot : {SDL_Point{0, 0}, SDL_Point{kSize - 1, kSize / 2}}) {
            EXPECT_LT(pixelAt(spot.x, spot.y).r, 5) << c.name << ": the magenta shows";
        }
    }
    frame({green.get()});
    seeThrough.reset();
}

TEST_F(SdlQuadCacheTest, QuadWhollyOffScreenIsSkipped) {
    frame({halves.get()}, kSize + 10.0f, kSize + 80.0f);
    EXPECT_EQ(platform.renderer().culledQuads(), 1);
    EXPECT_EQ(platform.renderer().copiedQuads(), 0);
    EXPECT_EQ(platform.renderer().quadCache().entryCount(), 0);
}

} // namespace
