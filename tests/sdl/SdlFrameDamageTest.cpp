// Frames drawn only where they changed look exactly like frames drawn whole: an animated
// screen is drawn each frame both ways, limited on the offscreen target that keeps its pixels
// and whole on a second target, and the two compared pixel for pixel; and a frame limited to
// its changes leaves the rest of the target alone.
#include "OffscreenGameScreen.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/FontAtlasCache.h"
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
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

class SdlFrameDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window's filtering, so the stretched copies sample as they do there.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        ASSERT_TRUE(sdltest::openGameScreen(platform, kWidth, kHeight));
        // The whole frame goes into a target texture, which only SDL's own loops draw into:
        // the limited one is drawn by them too, so that the two can match to the byte (the
        // pixel loops' limited frames are compared in SdlPixelLoopsFrameTest).
        platform.renderer().setPixelLoops(false);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        wholeTarget = SDL_CreateTexture(platform.sdlRenderer(), SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(wholeTarget, nullptr) << SDL_GetError();
        // Its own copy cache, which sees each frame once as the limited one does.
        wholeRenderer = std::make_unique<engine::SdlRenderer>(platform.sdlRenderer());
    }

    void TearDown() override {
        wholeRenderer.reset();
        SDL_DestroyTexture(wholeTarget);
        sdltest::closeGameScreen();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
    }

    engine::Node* addLayout(const char* file, int zOrder) {
        engine::Node* root = engine::LayoutLoader::createNode(file, {kWidth, kHeight});
        EXPECT_NE(root, nullptr) << file;
        if (root != nullptr) {
            scene->addChild(root, zOrder);
        }
        return root;
    }

    engine::Sprite* addBlock(int kind, float x, float y) {
        engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
            "Block-Front-" + std::to_string(kind) + ".png");
        EXPECT_NE(block, nullptr);
        if (block != nullptr) {
            block->setPosition(x, y);
            scene->addChild(block, 10);
        }
        return block;
    }

    // The main screen, a board row, and things that move the way the game's do: a box pulsing
    // in a corner, a block sliding, one turning, one fading in and out.
    void buildAnimatedScreen() {
        addLayout("MainScene.csb", 0);
        for (int cell = 0; cell < 6; ++cell) {
            addBlock(1 + cell, 76.25f + cell * 97.5f, 310.0f);
        }
        engine::Sprite* pulsing = addBlock(7, 560.0f, 1040.0f);
        pulsing->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.4f, 1.15f), engine::ScaleTo::create(0.4f, 1.0f))));
        engine::Sprite* sliding = addBlock(8, 100.0f, 600.0f);
        sliding->runAction(engine::MoveBy::create(1.5f, {400.0f, 37.0f}));
        engine::Sprite* turning = addBlock(9, 320.0f, 800.0f);
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        engine::Sprite* fading = addBlock(2, 200.0f, 450.0f);
        fading->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.3f, 40), engine::FadeTo::create(0.3f, 255))));
    }

    // Draws the director's frame into the offscreen target only where it changed since the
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
            platform.renderer().limitNextFrameTo(area.bounds);
        }
        director.drawScene(platform.renderer());
    }

    void drawWhole() {
        SDL_SetRenderTarget(platform.sdlRenderer(), wholeTarget);
        engine::Director::shared().drawScene(*wholeRenderer);
        SDL_SetRenderTarget(platform.sdlRenderer(), nullptr);
    }

    std::vector<uint8_t> pixels(SDL_Texture* target) {
        SDL_SetRenderTarget(platform.sdlRenderer(), target);
        std::vector<uint8_t> result(static_cast<std::size_t>(kWidth * kHeight * 4));
        EXPECT_EQ(SDL_RenderReadPixels(platform.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       result.data(), kWidth * 4),
                  0);
        SDL_SetRenderTarget(platform.sdlRenderer(), nullptr);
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

    void tick() { engine::Director::shared().tick(1.0f / 60.0f); }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    SDL_Texture* wholeTarget = nullptr;
    std::unique_ptr<engine::SdlRenderer> wholeRenderer;
    engine::ContentHashRenderer content;
    engine::FrameDamage damage;
};

TEST_F(SdlFrameDamageTest, LimitedFramesLookLikeWholeFrames) {
    buildAnimatedScreen();
    engine::Node* popup = nullptr;
    engine::ParticleSystem* particles = nullptr;
    int limitedFrames = 0;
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
        drawLimited();
        drawWhole();
        const SDL_Rect& drawn = platform.renderer().lastDrawnArea();
        limitedFrames += drawn.w * drawn.h < kWidth * kHeight ? 1 : 0;
        const int differing = firstDifference(pixels(nullptr), pixels(wholeTarget));
        ASSERT_EQ(differing, -1) << "frame " << frame << ": pixel (" << differing % kWidth << ", "
                                 << differing / kWidth << ") differs; drawn area " << drawn.x << ","
                                 << drawn.y << " " << drawn.w << "x" << drawn.h;
    }
    EXPECT_GT(limitedFrames, 40) << "most frames change only a part of the screen";
}

TEST_F(SdlFrameDamageTest, UnchangedRegionIsLeftUntouched) {
    addLayout("MainScene.csb", 0);
    engine::Sprite* block = addBlock(3, 320.0f, 600.0f);
    tick();
    drawLimited();
    // A mark the renderer never drew, far from the block.
    SDL_Renderer* sdl = platform.sdlRenderer();
    const SDL_Rect mark{20, 40, 30, 30};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 255, 0, 255, 255);
    SDL_RenderFillRect(sdl, &mark);

    block->setPosition(330.0f, 610.0f);
    tick();
    drawLimited();
    const SDL_Rect& drawn = platform.renderer().lastDrawnArea();
    EXPECT_LT(drawn.w * drawn.h, kWidth * kHeight / 10);
    std::vector<uint8_t> limited = pixels(nullptr);
    for (int y = mark.y; y < mark.y + mark.h; ++y) {
        for (int x = mark.x; x < mark.x + mark.w; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            ASSERT_EQ(limited[at], 255);
            ASSERT_EQ(limited[at + 1], 0);
            ASSERT_EQ(limited[at + 2], 255);
        }
    }
    // The block's old and new places were drawn again: they match a whole frame.
    drawWhole();
    std::vector<uint8_t> whole = pixels(wholeTarget);
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        for (int x = drawn.x; x < drawn.x + drawn.w; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            ASSERT_EQ(limited[at], whole[at]) << x << "," << y;
        }
    }
}

} // namespace
