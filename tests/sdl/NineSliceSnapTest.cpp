// A nine-slice panel drawn by the software renderer where a design point is a fraction of a
// pixel: its nine pieces must tile the panel's pixels exactly once (no gap between two pieces,
// no pixel drawn by two), and no piece may sample the texels around its frame in the sheet.
#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kOutputWidth = 240;
constexpr int kOutputHeight = 240;
// The panel's frame in its sheet: 30 x 30 texels inside a 2-texel ring of another picture.
constexpr int kFrame = 30;
constexpr int kRing = 2;
constexpr float kInset = 10.0f;
// Half-transparent, so a pixel two pieces both cover shows brighter, one none covers black.
constexpr SDL_Color kPanel{200, 120, 40, 128};
constexpr SDL_Color kNeighbour{0, 255, 255, 255};

struct Placement {
    // Output pixels per design point.
    float scale;
    // The panel's bottom-left corner and size in design points.
    float x;
    float y;
    float width;
    float height;
    bool fastPaths;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "scale " << p.scale << " at (" << p.x << ", " << p.y << ") size " << p.width
               << " x " << p.height << (p.fastPaths ? " fast" : " geometry");
}

class NineSliceSnapTest : public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform.openOffscreen(kOutputWidth, kOutputHeight));
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
            0, kFrame + 2 * kRing, kFrame + 2 * kRing, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(sheet, nullptr);
        SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
        const SDL_Rect frame{kRing, kRing, kFrame, kFrame};
        SDL_FillRect(
            sheet, nullptr,
            SDL_MapRGBA(sheet->format, kNeighbour.r, kNeighbour.g, kNeighbour.b, kNeighbour.a));
        SDL_FillRect(sheet, &frame,
                     SDL_MapRGBA(sheet->format, kPanel.r, kPanel.g, kPanel.b, kPanel.a));
        ASSERT_EQ(IMG_SavePNG(sheet, folder.file("sheet.png").c_str()), 0);
        SDL_FreeSurface(sheet);
        engine::SdlTextureLoader loader(platform.sdlRenderer());
        texture = loader.load(folder.file("sheet.png"));
        ASSERT_TRUE(texture);
    }

    void TearDown() override {
        engine::Director::shared().reset();
        texture.reset();
    }

    // Draws the panel of `p` over black with the design resolution that gives its scale.
    void drawPanel(const Placement& p) {
        engine::Director& director = engine::Director::shared();
        director.setDesignResolutionSize({kOutputWidth / p.scale, kOutputHeight / p.scale},
                                         engine::ResolutionPolicy::eFixedHeight);
        director.setClearColor({0, 0, 0, 255});
        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        engine::SpriteFrame* frame = engine::SpriteFrame::create(
            texture.get(), {kRing, kRing, kFrame, kFrame}, false, {}, {kFrame, kFrame});
        ASSERT_NE(frame, nullptr);
        engine::Scale9Sprite* panel = engine::Scale9Sprite::create();
        panel->setSpriteFrame(frame, "panel");
        panel->setScale9Enabled(true);
        panel->setInsets(kInset, kInset, kInset, kInset);
        panel->setAnchorPoint({0.0f, 0.0f});
        panel->setContentSize({p.width, p.height});
        panel->setPosition(p.x, p.y);
        scene->addChild(panel);
        director.tick(1.0f / 60.0f);
        platform.renderer().setFastPaths(p.fastPaths);
        director.drawScene(platform.renderer());
    }

    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> result(static_cast<std::size_t>(kOutputWidth * kOutputHeight * 4));
        EXPECT_EQ(SDL_RenderReadPixels(platform.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       result.data(), kOutputWidth * 4),
                  0);
        return result;
    }

    testsupport::TempDirectory folder;
    engine::SdlPlatform platform;
    engine::RefPtr<engine::Texture> texture;
};

TEST_P(NineSliceSnapTest, PiecesCoverEveryPixelOfThePanelOnce) {
    const Placement p = GetParam();
    drawPanel(p);
    const std::vector<uint8_t> drawn = pixels();
    // The panel's pixels: those whose centres lie inside its box (y runs down on the output).
    const int left = static_cast<int>(std::lround(p.x * p.scale));
    const int right = static_cast<int>(std::lround((p.x + p.width) * p.scale));
    const int top = kOutputHeight - static_cast<int>(std::lround((p.y + p.height) * p.scale));
    const int bottom = kOutputHeight - static_cast<int>(std::lround(p.y * p.scale));
    // One layer of the panel over black, SDL's blend truncating.
    const int expected[3] = {kPanel.r * kPanel.a / 255, kPanel.g * kPanel.a / 255,
                             kPanel.b * kPanel.a / 255};
    int wrong = 0;
    std::ostringstream first;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint8_t* pixel =
                drawn.data() + (static_cast<std::size_t>(y) * kOutputWidth + x) * 4;
            bool off = false;
            for (int channel = 0; channel < 3; ++channel) {
                off = off || std::abs(pixel[channel] - expected[channel]) > 1;
            }
            if (off && wrong++ == 0) {
                first << "(" << x << ", " << y << ") is " << int{pixel[0]} << ", " << int{pixel[1]}
                      << ", " << int{pixel[2]};
            }
        }
    }
    EXPECT_EQ(wrong, 0) << p << ": " << wrong << " pixels not covered once, the first "
                        << first.str();
}

// Scales of the real window sizes (450, 360, 720 and 1080 pixels over 1136 points) and odd ones,
// at positions and sizes whose edges fall between pixels; each drawn by both paths.
const Placement kPlacements[] = {
    {800.0f / 1136.0f, 70.0f, 40.0f, 180.0f, 150.0f, true},
    {800.0f / 1136.0f, 70.0f, 40.0f, 180.0f, 150.0f, false},
    {640.0f / 1136.0f, 33.3f, 17.9f, 201.7f, 163.1f, true},
    {640.0f / 1136.0f, 33.3f, 17.9f, 201.7f, 163.1f, false},
    {1280.0f / 1136.0f, 10.45f, 12.55f, 97.3f, 61.7f, true},
    {1280.0f / 1136.0f, 10.45f, 12.55f, 97.3f, 61.7f, false},
    {1.0f / 1.7f, 41.2f, 13.9f, 250.6f, 300.3f, true},
    {1.0f / 1.7f, 41.2f, 13.9f, 250.6f, 300.3f, false},
    {1.37f, 5.21f, 7.77f, 133.3f, 111.1f, true},
    {1.37f, 5.21f, 7.77f, 133.3f, 111.1f, false},
    {2.5f, 3.3f, 2.9f, 70.7f, 66.6f, true},
    {2.5f, 3.3f, 2.9f, 70.7f, 66.6f, false},
};

INSTANTIATE_TEST_SUITE_P(FractionalScales, NineSliceSnapTest, ::testing::ValuesIn(kPlacements));

} // namespace
