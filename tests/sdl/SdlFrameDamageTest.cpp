// Frames drawn only where they changed look exactly like frames drawn whole: an animated
// screen is drawn each frame both ways, limited to its damage rectangles on a target that
// keeps its pixels and whole on a second target, and the two compared pixel for pixel, on
// outputs with and without letterbox bars and across a change of the output's size; a frame
// limited to chosen rectangles (overlapping, in the bars, off the output) draws exactly the
// whole frame's pixels inside them and leaves every other pixel alone.
#include "OffscreenGameScreen.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// The design screen is the offscreen target's size; other outputs put it in letterbox bars.
struct Output {
    const char* name;
    int width;
    int height;
};

const Output kOutputs[] = {
    {"DesignSize", kWidth, kHeight},
    {"SideBars", 800, 600},
    {"TopAndBottomBars", 450, 1000},
};

// Both ways draw on the target itself, as in the window: SDL keeps the clip rectangle of that
// target across the copy cache's and the scratch's own targets. The limited picture is kept
// aside while the whole frame is drawn, and put back before the next limited frame.
class SdlFrameDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window's filtering, so the stretched copies sample as they do there.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }

    void TearDown() override {
        limitedRenderer.reset();
        wholeRenderer.reset();
        if (keeper != nullptr) {
            SDL_DestroyTexture(keeper);
        }
        sdltest::closeGameScreen();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
    }

    // The target at this size, showing the design screen (in bars when its shape differs).
    void open(int width, int height) {
        outputWidth = width;
        outputHeight = height;
        ASSERT_TRUE(sdltest::openGameScreen(platform, width, height, {kWidth, kHeight}));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // Each renderer has its own copy cache, which sees every frame once.
        limitedRenderer = std::make_unique<engine::SdlRenderer>(platform.sdlRenderer());
        wholeRenderer = std::make_unique<engine::SdlRenderer>(platform.sdlRenderer());
        keeper = SDL_CreateTexture(platform.sdlRenderer(), SDL_PIXELFORMAT_RGBA32,
                                   SDL_TEXTUREACCESS_STREAMING, width, height);
        ASSERT_NE(keeper, nullptr) << SDL_GetError();
        // A picture nothing drew, until the first frame replaces it.
        limitedPicture.assign(static_cast<std::size_t>(width * height * 4), 77);
    }

    // Puts the limited picture back on the target, pixel for pixel.
    void restoreLimitedPicture() {
        SDL_UpdateTexture(keeper, nullptr, limitedPicture.data(), outputWidth * 4);
        SDL_SetTextureBlendMode(keeper, SDL_BLENDMODE_NONE);
        SDL_RenderSetClipRect(platform.sdlRenderer(), nullptr);
        SDL_RenderCopy(platform.sdlRenderer(), keeper, nullptr, nullptr);
    }

    engine::Node* addLayout(const char* file, int zOrder) {
        return sdltest::addLayout(scene, file, zOrder, {kWidth, kHeight});
    }

    engine::Sprite* addBlock(int kind, float x, float y) {
        return sdltest::addBlock(scene, kind, x, y);
    }

    // The main screen, a board row, and things that move the way the game's do: a box pulsing
    // in a corner, a block sliding, one turning, one fading in and out, and one pulsing far
    // from the first, so that the damage is several rectangles apart.
    void buildAnimatedScreen() {
        addLayout("MainScene.csb", 0);
        for (int cell = 0; cell < 6; ++cell) {
            addBlock(1 + cell, 76.25f + cell * 97.5f, 310.0f);
        }
        engine::Sprite* pulsing = addBlock(7, 560.0f, 1040.0f);
        pulsing->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.4f, 1.15f), engine::ScaleTo::create(0.4f, 1.0f))));
        engine::Sprite* edge = addBlock(5, 30.0f, 60.0f);
        edge->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f))));
        engine::Sprite* sliding = addBlock(8, 100.0f, 600.0f);
        sliding->runAction(engine::MoveBy::create(1.5f, {400.0f, 37.0f}));
        engine::Sprite* turning = addBlock(9, 320.0f, 800.0f);
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        engine::Sprite* fading = addBlock(2, 200.0f, 450.0f);
        fading->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.3f, 40), engine::FadeTo::create(0.3f, 255))));
    }

    // Draws the director's frame over the limited picture only where it changed since the
    // last frame drawn there, as the program's window does.
    void drawLimited() {
        engine::Director& director = engine::Director::shared();
        director.drawScene(content);
        const engine::FrameDamage::Area area = damage.since(content);
        damage.shown(content);
        if (!area.whole) {
            if (area.empty) {
                return;
            }
            EXPECT_LE(area.rectangles.size(), engine::FrameDamage::kMaxRectangles);
            limitedRenderer->limitNextFrameTo(area.rectangles);
        }
        drawLimitedAsTold();
    }

    // Draws over the limited picture with whatever limit the limited renderer was given.
    void drawLimitedAsTold() {
        restoreLimitedPicture();
        engine::Director::shared().drawScene(*limitedRenderer);
        limitedPicture = pixels();
    }

    std::vector<uint8_t> drawWhole() {
        engine::Director::shared().drawScene(*wholeRenderer);
        return pixels();
    }

    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> result(static_cast<std::size_t>(outputWidth * outputHeight * 4));
        EXPECT_EQ(SDL_RenderReadPixels(platform.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       result.data(), outputWidth * 4),
                  0);
        return result;
    }

    // The first pixel where the two differ, or -1.
    static int firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return static_cast<int>(i / 4);
            }
        }
        return -1;
    }

    // Draws the frame both ways and expects the same pixels; counts the frames that drew less
    // than the whole output.
    void expectLimitedLikeWhole(int frame) {
        drawLimited();
        const std::vector<uint8_t> whole = drawWhole();
        limitedFrames += limitedRenderer->lastFrameWasWhole() ? 0 : 1;
        severalAreaFrames += limitedRenderer->lastDrawnAreas().size() > 1 ? 1 : 0;
        clippedOutDraws += limitedRenderer->clippedOutDraws();
        const int differing = firstDifference(limitedPicture, whole);
        std::string areas;
        for (const SDL_Rect& area : limitedRenderer->lastDrawnAreas()) {
            areas += " " + std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                     std::to_string(area.w) + "x" + std::to_string(area.h);
        }
        const std::size_t at = static_cast<std::size_t>(std::max(differing, 0)) * 4;
        ASSERT_EQ(differing, -1) << "frame " << frame << ": pixel (" << differing % outputWidth
                                 << ", " << differing / outputWidth << ") is "
                                 << static_cast<int>(limitedPicture[at]) << ","
                                 << static_cast<int>(limitedPicture[at + 1]) << ","
                                 << static_cast<int>(limitedPicture[at + 2]) << " and "
                                 << static_cast<int>(whole[at]) << ","
                                 << static_cast<int>(whole[at + 1]) << ","
                                 << static_cast<int>(whole[at + 2]) << " whole; drawn areas"
                                 << areas;
    }

    void tick() { engine::Director::shared().tick(1.0f / 60.0f); }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    int outputWidth = kWidth;
    int outputHeight = kHeight;
    SDL_Texture* keeper = nullptr;
    std::vector<uint8_t> limitedPicture;
    std::unique_ptr<engine::SdlRenderer> limitedRenderer;
    std::unique_ptr<engine::SdlRenderer> wholeRenderer;
    engine::ContentHashRenderer content;
    engine::FrameDamage damage;
    int limitedFrames = 0;
    int severalAreaFrames = 0;
    int clippedOutDraws = 0;
};

class SdlFrameDamageOutputTest : public SdlFrameDamageTest,
                                 public ::testing::WithParamInterface<Output> {};

TEST_P(SdlFrameDamageOutputTest, LimitedFramesLookLikeWholeFrames) {
    open(GetParam().width, GetParam().height);
    buildAnimatedScreen();
    engine::Node* popup = nullptr;
    engine::ParticleSystem* particles = nullptr;
    for (int frame = 0; frame < 72; ++frame) {
        // A popup opens over it all and closes again; a burst of particles comes and goes.
        if (frame == 18) {
            popup = addLayout("PauseLayer.csb", 100);
        } else if (frame == 40) {
            popup->removeFromParent();
        } else if (frame == 48) {
            particles = engine::ParticleSystem::createWithFile("quanpin.plist");
            ASSERT_NE(particles, nullptr);
            particles->setTotalParticles(40);
            particles->setPosition(150, 900);
            scene->addChild(particles, 200);
        } else if (frame == 64) {
            particles->removeFromParent();
        }
        tick();
        expectLimitedLikeWhole(frame);
    }
    EXPECT_GT(limitedFrames, 40) << "most frames change only a part of the screen";
    EXPECT_GT(severalAreaFrames, 20) << "changes far apart are drawn as several areas";
    EXPECT_GT(clippedOutDraws, 0) << "nothing wholly outside an area was left out";
}

INSTANTIATE_TEST_SUITE_P(Outputs, SdlFrameDamageOutputTest, ::testing::ValuesIn(kOutputs),
                         [](const ::testing::TestParamInfo<Output>& param) {
                             return std::string(param.param.name);
                         });

// A window resized between frames: the design frames go on as before, so the damage knows
// nothing of it, but the target has another size and a picture the last frame did not draw.
// Colour layers only, drawn into textures of each size (nothing goes through a texture of the
// copy cache or the scratch, which would drop a texture target's clip rectangle).
TEST_F(SdlFrameDamageTest, OutputResizedBetweenFramesIsDrawnWhole) {
    open(kWidth, kHeight);
    engine::LayerColor* background = engine::LayerColor::create({20, 40, 60, 255});
    scene->addChild(background);
    engine::LayerColor* moving = engine::LayerColor::create({250, 200, 10, 200}, 80.0f, 60.0f);
    scene->addChild(moving);
    engine::LayerColor* far = engine::LayerColor::create({10, 200, 250, 255}, 30.0f, 30.0f);
    far->setPosition(560.0f, 1060.0f);
    scene->addChild(far);
    SDL_Renderer* sdl = platform.sdlRenderer();
    for (const Output& output : {kOutputs[0], kOutputs[1], kOutputs[2], kOutputs[0]}) {
        SDL_Texture* limitedTarget = SDL_CreateTexture(
            sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, output.width, output.height);
        SDL_Texture* wholeTarget = SDL_CreateTexture(
            sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, output.width, output.height);
        ASSERT_NE(limitedTarget, nullptr) << SDL_GetError();
        ASSERT_NE(wholeTarget, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(sdl, limitedTarget);
        SDL_SetRenderDrawColor(sdl, 255, 0, 255, 255);
        SDL_RenderClear(sdl);
        outputWidth = output.width;
        outputHeight = output.height;
        for (int frame = 0; frame < 3; ++frame) {
            moving->setPosition(100.0f + 7.0f * frame, 300.0f + 5.0f * frame);
            far->setScale(1.0f + 0.1f * frame);
            engine::Director::shared().tick(0.0f);
            engine::Director::shared().drawScene(content);
            const engine::FrameDamage::Area area = damage.since(content);
            damage.shown(content);
            if (!area.whole && !area.empty) {
                limitedRenderer->limitNextFrameTo(area.rectangles);
            }
            SDL_SetRenderTarget(sdl, limitedTarget);
            engine::Director::shared().drawScene(*limitedRenderer);
            const std::vector<uint8_t> limited = pixels();
            SDL_SetRenderTarget(sdl, wholeTarget);
            const std::vector<uint8_t> whole = drawWhole();
            EXPECT_EQ(limitedRenderer->lastFrameWasWhole(), frame == 0)
                << output.name << " frame " << frame;
            const int differing = firstDifference(limited, whole);
            EXPECT_EQ(differing, -1)
                << output.name << " frame " << frame << ": pixel (" << differing % outputWidth
                << ", " << differing / outputWidth << ") differs";
        }
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_DestroyTexture(limitedTarget);
        SDL_DestroyTexture(wholeTarget);
    }
}

// Rectangles handed to the renderer directly, in design points: inside them the limited frame
// has the whole frame's pixels (a pixel drawn twice where two overlap would be blended twice),
// outside them the target keeps what it had.
struct ChosenAreas {
    const char* name;
    std::vector<engine::Rect> areas;
};

class SdlChosenAreasTest : public SdlFrameDamageTest,
                           public ::testing::WithParamInterface<std::tuple<Output, ChosenAreas>> {};

TEST_P(SdlChosenAreasTest, DrawsTheWholeFramesPixelsInsideAndNothingOutside) {
    const Output& output = std::get<0>(GetParam());
    open(output.width, output.height);
    buildAnimatedScreen();
    // A popup's dim and panel: blended over everything, so a twice-drawn pixel shows.
    addLayout("PauseLayer.csb", 100);
    tick();
    drawLimitedAsTold();
    const std::vector<uint8_t> before = limitedPicture;
    for (int frame = 0; frame < 10; ++frame) {
        tick();
    }
    limitedRenderer->limitNextFrameTo(std::get<1>(GetParam()).areas);
    drawLimitedAsTold();
    const std::vector<uint8_t> whole = drawWhole();
    const std::vector<SDL_Rect>& drawn = limitedRenderer->lastDrawnAreas();
    ASSERT_FALSE(limitedRenderer->lastFrameWasWhole());
    const std::vector<uint8_t>& limited = limitedPicture;
    int drawnPixels = 0;
    for (int y = 0; y < outputHeight; ++y) {
        for (int x = 0; x < outputWidth; ++x) {
            const SDL_Point at{x, y};
            const int inside = static_cast<int>(
                std::count_if(drawn.begin(), drawn.end(), [&at](const SDL_Rect& area) {
                    return SDL_PointInRect(&at, &area) == SDL_TRUE;
                }));
            ASSERT_LE(inside, 1) << "areas overlap at " << x << "," << y;
            drawnPixels += inside;
            const std::size_t i = (static_cast<std::size_t>(y) * outputWidth + x) * 4;
            const std::vector<uint8_t>& expected = inside == 1 ? whole : before;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                ASSERT_EQ(limited[i + channel], expected[i + channel])
                    << (inside == 1 ? "inside" : "outside") << " the drawn areas at " << x << ","
                    << y;
            }
        }
    }
    // Every chosen rectangle that lies on the output was drawn, at least its inside.
    for (const engine::Rect& area : std::get<1>(GetParam()).areas) {
        const engine::Vec2 centre =
            limitedRenderer->letterbox().toPixels({area.getMidX(), area.getMidY()});
        const SDL_Point at{static_cast<int>(centre.x), static_cast<int>(centre.y)};
        if (at.x < 0 || at.y < 0 || at.x >= outputWidth || at.y >= outputHeight) {
            continue;
        }
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&at](const SDL_Rect& rect) {
            return SDL_PointInRect(&at, &rect) == SDL_TRUE;
        })) << "the centre of a chosen area was not drawn";
    }
    EXPECT_LT(drawnPixels, outputWidth * outputHeight);
}

// Design points, y up; the design screen is 640 x 1136.
const ChosenAreas kChosenAreas[] = {
    {"OneInside", {{200.0f, 400.0f, 120.0f, 90.0f}}},
    {"ApartInside", {{20.0f, 20.0f, 60.0f, 60.0f}, {500.0f, 1000.0f, 100.0f, 100.0f}}},
    // A cross: neither contains the other, the corners of their box are drawn by neither.
    {"Crossing", {{100.0f, 500.0f, 400.0f, 40.0f}, {280.0f, 300.0f, 40.0f, 400.0f}}},
    {"Nested", {{100.0f, 100.0f, 300.0f, 300.0f}, {150.0f, 150.0f, 50.0f, 50.0f}}},
    {"Identical", {{300.0f, 600.0f, 80.0f, 80.0f}, {300.0f, 600.0f, 80.0f, 80.0f}}},
    // Touching the left, right, bottom and top edges: the bars beside them are drawn again.
    {"AtTheEdges",
     {{0.0f, 500.0f, 30.0f, 60.0f},
      {610.0f, 200.0f, 30.0f, 60.0f},
      {250.0f, 0.0f, 60.0f, 20.0f},
      {250.0f, 1116.0f, 60.0f, 20.0f}}},
    // Past the design area: in the bars, or off the output altogether.
    {"InTheBars", {{-300.0f, 300.0f, 200.0f, 200.0f}, {700.0f, 900.0f, 100.0f, 100.0f}}},
    {"OffTheOutput", {{-5000.0f, -5000.0f, 10.0f, 10.0f}, {300.0f, 300.0f, 20.0f, 20.0f}}},
    {"EmptyOnes", {{300.0f, 300.0f, 0.0f, 0.0f}, {100.0f, 700.0f, 0.0f, 50.0f}}},
};

INSTANTIATE_TEST_SUITE_P(
    Areas, SdlChosenAreasTest,
    ::testing::Combine(::testing::ValuesIn(kOutputs), ::testing::ValuesIn(kChosenAreas)),
    [](const ::testing::TestParamInfo<std::tuple<Output, ChosenAreas>>& param) {
        return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    });

TEST_F(SdlFrameDamageTest, UnchangedRegionIsLeftUntouched) {
    open(kWidth, kHeight);
    addLayout("MainScene.csb", 0);
    engine::Sprite* block = addBlock(3, 320.0f, 600.0f);
    tick();
    drawLimited();
    // A mark the renderer never drew, far from the block.
    const SDL_Rect mark{20, 40, 30, 30};
    auto at = [](int x, int y) { return (static_cast<std::size_t>(y) * kWidth + x) * 4; };
    for (int y = mark.y; y < mark.y + mark.h; ++y) {
        for (int x = mark.x; x < mark.x + mark.w; ++x) {
            limitedPicture[at(x, y)] = 255;
            limitedPicture[at(x, y) + 1] = 0;
            limitedPicture[at(x, y) + 2] = 255;
        }
    }

    block->setPosition(330.0f, 610.0f);
    tick();
    drawLimited();
    const SDL_Rect& drawn = limitedRenderer->lastDrawnArea();
    EXPECT_LT(drawn.w * drawn.h, kWidth * kHeight / 10);
    for (int y = mark.y; y < mark.y + mark.h; ++y) {
        for (int x = mark.x; x < mark.x + mark.w; ++x) {
            ASSERT_EQ(limitedPicture[at(x, y)], 255);
            ASSERT_EQ(limitedPicture[at(x, y) + 1], 0);
            ASSERT_EQ(limitedPicture[at(x, y) + 2], 255);
        }
    }
    // The block's old and new places were drawn again: they match a whole frame.
    const std::vector<uint8_t> whole = drawWhole();
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        for (int x = drawn.x; x < drawn.x + drawn.w; ++x) {
            ASSERT_EQ(limitedPicture[at(x, y)], whole[at(x, y)]) << x << "," << y;
        }
    }
}

} // namespace
