// The renderer's fast paths (copies, pre-scaled copies, fills, skipped off-screen quads) draw
// the real screens as the plain geometry path does: each screen is drawn both ways and the
// pixels compared, so a fast path that puts the wrong texels in the wrong place fails; and the
// engine's pixel loops draw the fast paths' fills and copies as SDL's own loops do.
#include "OffscreenGameScreen.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
// A pixel counts as different when a channel is further off than SDL's rounding and edge
// sampling between its copy and triangle paths.
constexpr int kChannelTolerance = 24;
// The share of pixels allowed to differ beyond that and a pixel's shift.
constexpr double kDifferingShare = 0.005;

struct Comparison {
    double differingShare = 0.0;
    int largestDifference = 0;
};

// How far one pixel of `fast` is from the nearest match within a pixel of the same place in
// `reference`: SDL's copies and triangles may put an edge a pixel apart.
int distanceNear(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& fast, int x,
                 int y) {
    int best = 255;
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) {
                continue;
            }
            const std::size_t near = (static_cast<std::size_t>(ny) * kWidth + nx) * 4;
            int difference = 0;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                difference =
                    std::max(difference, std::abs(reference[near + channel] - fast[at + channel]));
            }
            best = std::min(best, difference);
        }
    }
    return best;
}

Comparison compare(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& fast) {
    Comparison result;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int difference = distanceNear(reference, fast, x, y);
            result.largestDifference = std::max(result.largestDifference, difference);
            differing += difference > kChannelTolerance ? 1 : 0;
        }
    }
    result.differingShare = static_cast<double>(differing) / (kWidth * kHeight);
    return result;
}

class SdlRendererFastPathTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdltest::openGameScreen(platform, kWidth, kHeight));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }

    void TearDown() override { sdltest::closeGameScreen(); }

    void addLayout(const char* file, int zOrder) {
        engine::Node* root = engine::LayoutLoader::createNode(file, {kWidth, kHeight});
        ASSERT_NE(root, nullptr) << file;
        scene->addChild(root, zOrder);
    }

    // The busy frame: the main screen, a full board, the queue, the pause popup over it all
    // and a full particle system.
    void addBusyFrame() {
        addLayout("MainScene.csb", 0);
        for (int cell = 0; cell < 36; ++cell) {
            engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
                "Block-Front-" + std::to_string(1 + cell % 9) + ".png");
            ASSERT_NE(block, nullptr);
            block->setPosition(76.25f + (cell % 6) * 97.5f, 310.0f + (cell / 6) * 97.5f);
            scene->addChild(block, 10);
        }
        for (int slot = 0; slot < 9; ++slot) {
            engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
                "Block-Front-" + std::to_string(1 + slot % 6) + ".png");
            ASSERT_NE(block, nullptr);
            block->setScale(0.5f);
            block->setPosition(140.0f + (slot / 3) * 180.0f + (slot % 2) * 48.0f,
                               150.0f + (slot % 3 / 2) * 58.0f);
            scene->addChild(block, 50);
        }
        addLayout("PauseLayer.csb", 100);
        engine::ParticleSystem* particles = engine::ParticleSystem::createWithFile("quanpin.plist");
        ASSERT_NE(particles, nullptr);
        particles->setTotalParticles(200);
        particles->setDuration(-1.0f);
        particles->setPosition(320, 568);
        scene->addChild(particles, 200);
    }

    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> result(static_cast<std::size_t>(kWidth * kHeight * 4));
        EXPECT_EQ(SDL_RenderReadPixels(platform.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       result.data(), kWidth * 4),
                  0);
        return result;
    }

    void draw() { engine::Director::shared().drawScene(platform.renderer()); }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
};

TEST_P(SdlRendererFastPathTest, FastFrameLooksLikeTheGeometryFrame) {
    const std::string screen = GetParam();
    if (screen == "busy") {
        addBusyFrame();
    } else {
        addLayout(GetParam(), 0);
    }
    for (int tick = 0; tick < 90; ++tick) {
        engine::Director::shared().tick(1.0f / 60.0f);
    }
    engine::SdlRenderer& renderer = platform.renderer();
    renderer.setFastPaths(false);
    draw();
    EXPECT_EQ(renderer.copiedQuads(), 0);
    const std::vector<uint8_t> reference = pixels();

    renderer.setFastPaths(true);
    draw();
    const Comparison firstFrame = compare(reference, pixels());
    // The second frame of the same picture draws the large stretched quads pre-scaled.
    draw();
    draw();
    const Comparison cachedFrame = compare(reference, pixels());
    EXPECT_GT(renderer.copiedQuads(), 0);
    EXPECT_GT(renderer.cachedQuads(), 0) << "the cache was not used";

    EXPECT_LE(firstFrame.differingShare, kDifferingShare)
        << screen << ": largest difference " << firstFrame.largestDifference;
    EXPECT_LE(cachedFrame.differingShare, kDifferingShare)
        << screen << " from the cache: largest difference " << cachedFrame.largestDifference;
}

// The largest channel difference over the whole screen, pixel for pixel, and where it is.
struct PixelDifference {
    int largest = 0;
    int pixelsOff = 0;
    std::size_t at = 0;
    std::string describe(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
        const std::size_t pixel = at / 4 * 4;
        return "largest " + std::to_string(largest) + " at (" + std::to_string(pixel / 4 % kWidth) +
               ", " + std::to_string(pixel / 4 / kWidth) + "): " + std::to_string(a[pixel]) + "," +
               std::to_string(a[pixel + 1]) + "," + std::to_string(a[pixel + 2]) + "," +
               std::to_string(a[pixel + 3]) + " against " + std::to_string(b[pixel]) + "," +
               std::to_string(b[pixel + 1]) + "," + std::to_string(b[pixel + 2]) + "," +
               std::to_string(b[pixel + 3]) + "; " + std::to_string(pixelsOff) +
               " channels more than 2 off";
    }
};

PixelDifference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    PixelDifference result;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) {
            continue; // the target's alpha is no part of the picture
        }
        const int difference = std::abs(a[i] - b[i]);
        result.pixelsOff += difference > 2 ? 1 : 0;
        if (difference > result.largest) {
            result.largest = difference;
            result.at = i;
        }
    }
    return result;
}

// The engine's own pixel loops draw the fast paths' fills and copies as SDL's loops do, to
// 2/255 in every pixel: on the first frame (stretched copies scaled as they are drawn) and
// once the cache answers.
TEST_P(SdlRendererFastPathTest, PixelLoopsDrawWhatSdlsLoopsDraw) {
    const std::string screen = GetParam();
    if (screen == "busy") {
        addBusyFrame();
    } else {
        addLayout(GetParam(), 0);
    }
    for (int tick = 0; tick < 90; ++tick) {
        engine::Director::shared().tick(1.0f / 60.0f);
    }
    engine::SdlRenderer& renderer = platform.renderer();
    std::vector<uint8_t> sdlFrames[2];
    std::vector<uint8_t> loopFrames[2];
    for (const bool loops : {false, true}) {
        renderer.setFastPaths(false);
        renderer.setFastPaths(true);
        renderer.setPixelLoops(loops);
        std::vector<uint8_t>* frames = loops ? loopFrames : sdlFrames;
        draw();
        frames[0] = pixels();
        draw();
        draw();
        frames[1] = pixels();
        EXPECT_EQ(renderer.pixelLoopDraws() > 0, loops) << screen;
    }
    const PixelDifference first = differenceOf(sdlFrames[0], loopFrames[0]);
    EXPECT_LE(first.largest, 2) << screen
                                << ", first frame: " << first.describe(sdlFrames[0], loopFrames[0]);
    // SDL blends a pre-scaled copy as a plain copy, a few levels apart from the stretched copy
    // it stands for; the loops blend it as the stretched copy, so the cache changes no pixel.
    const PixelDifference cached = differenceOf(loopFrames[0], loopFrames[1]);
    EXPECT_TRUE(loopFrames[0] == loopFrames[1])
        << screen << ", from the cache: " << cached.describe(loopFrames[0], loopFrames[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, SdlRendererFastPathTest,
                         ::testing::Values("busy", "MainScene.csb", "GameoverLayer.csb",
                                           "PlayOnLayer.csb", "ChanceLayer.csb", "PauseLayer.csb"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
