// The pixel loops on the targets SDL hands them: a window's surface lays red and blue out the
// other way round from the textures (and keeps no alpha), an offscreen one the same way. On
// each, a frame of fills and of plain, modulated, see-through and stretched copies drawn by
// the loops matches the one SDL's own loops draw within 2/255; with a render target texture
// bound, nothing is drawn by the loops and SDL draws it all.
#include "engine/render/DrawCommand.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 48;

struct Quad {
    float left, bottom, right, top;
    engine::Color4B color;
    bool textured;
    engine::BlendMode blend;
};

// Over the whole target: an opaque copy, then a stretched see-through one, a modulated one,
// an additive one and a dim.
const Quad kQuads[] = {
    {0, 0, kSize, kSize, {255, 255, 255, 255}, true, engine::BlendMode::eAlpha},
    {3, 5, 40, 44, {255, 255, 255, 255}, true, engine::BlendMode::eAlpha},
    {10, 1, 26, 17, {200, 120, 255, 170}, true, engine::BlendMode::eAlpha},
    {21, 20, 37, 36, {255, 180, 90, 200}, true, engine::BlendMode::eAdditive},
    {0, 0, kSize, kSize, {10, 20, 30, 120}, false, engine::BlendMode::eAlpha},
};

class SdlPixelTargetTest : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, GetParam());
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<engine::SdlRenderer>(sdl, surface);
        // 16 x 16 texels: every alpha from clear to opaque, colours across.
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(picture, nullptr);
        for (int i = 0; i < 256; ++i) {
            const SDL_Rect texel{i % 16, i / 16, 1, 1};
            SDL_FillRect(picture, &texel,
                         SDL_MapRGBA(picture->format, static_cast<Uint8>(i * 7),
                                     static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3),
                                     static_cast<Uint8>(i % 5 == 0 ? 255 : i)));
        }
        ASSERT_EQ(IMG_SavePNG(picture, folder.file("texels.png").c_str()), 0);
        SDL_FreeSurface(picture);
        texture = engine::SdlTextureLoader(sdl).load(folder.file("texels.png"));
        ASSERT_TRUE(texture);
    }

    void TearDown() override {
        engine::Director::shared().reset();
        texture.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

    std::vector<uint8_t> frame() {
        renderer->beginFrame({kSize, kSize}, {40, 60, 80, 255});
        for (const Quad& q : kQuads) {
            const engine::Vertex vertices[4] = {{{q.left, q.bottom}, q.color, {0, 1}},
                                                {{q.right, q.bottom}, q.color, {1, 1}},
                                                {{q.right, q.top}, q.color, {1, 0}},
                                                {{q.left, q.top}, q.color, {0, 0}}};
            static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
            engine::DrawCommand command;
            command.texture = q.textured ? texture.get() : nullptr;
            command.vertices = vertices;
            command.vertexCount = 4;
            command.indices = kIndices;
            command.indexCount = 6;
            command.blend = q.blend;
            renderer->draw(command);
        }
        renderer->endFrame();
        std::vector<uint8_t> result(static_cast<std::size_t>(kSize * kSize * 4));
        EXPECT_EQ(
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, result.data(), kSize * 4),
            0);
        return result;
    }

    testsupport::TempDirectory folder;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::RefPtr<engine::Texture> texture;
};

TEST_P(SdlPixelTargetTest, LoopsDrawWhatSdlDrawsOnThisTarget) {
    renderer->setPixelLoops(false);
    const std::vector<uint8_t> bySdl = frame();
    EXPECT_EQ(renderer->pixelLoopDraws(), 0);
    renderer->setPixelLoops(true);
    const std::vector<uint8_t> byLoops = frame();
    EXPECT_EQ(renderer->pixelLoopDraws(), 5);
    int largest = 0;
    for (std::size_t i = 0; i < bySdl.size(); ++i) {
        if (i % 4 != 3) {
            largest = std::max(largest, std::abs(bySdl[i] - byLoops[i]));
        }
    }
    EXPECT_LE(largest, 2);
    // The picture is no flat colour: the texels show.
    EXPECT_NE(byLoops[0], byLoops[(kSize * kSize / 2 + kSize / 3) * 4]);
}

TEST_P(SdlPixelTargetTest, RenderTargetTextureIsLeftToSdl) {
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
    ASSERT_NE(target, nullptr);
    SDL_SetRenderTarget(sdl, target);
    frame();
    EXPECT_EQ(renderer->pixelLoopDraws(), 0);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_DestroyTexture(target);
}

INSTANTIATE_TEST_SUITE_P(TargetLayouts, SdlPixelTargetTest,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGBA32),
                         [](const ::testing::TestParamInfo<Uint32>& param) {
                             return param.param == SDL_PIXELFORMAT_RGB888 ? "WindowLike"
                                                                          : "Offscreen";
                         });

} // namespace
