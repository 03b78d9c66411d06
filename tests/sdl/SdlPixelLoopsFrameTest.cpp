// A frame drawn only where it changed equals the frame drawn whole while the pixel loops draw
// the fills and copies: an animated screen (blocks sliding, turning, fading, a popup opening
// and closing, particles) is drawn each frame limited to its damage and then whole over it on
// the same target by a second renderer, and the two compared to the byte.
#include "OffscreenGameScreen.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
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

// Two renderers draw on one target here: the platform's own, limited to the damage, and
// wholeRenderer, which draws whole frames over it. The content and damage objects live as long as
// the fixture, so every limited draw in a test is handed the same pair.
class SdlPixelLoopsFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdltest::openGameScreen(platform, kWidth, kHeight));
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // Its own copy cache, which sees each frame once as the limited one does.
        wholeRenderer = std::make_unique<engine::SdlRenderer>(platform.sdlRenderer(),
                                                              platform.offscreenSurface());
    }

    // Google Test calls this even after a failed assertion in SetUp; wholeRenderer is then still
    // null, and reset does nothing.
    void TearDown() override {
        wholeRenderer.reset();
        sdltest::closeGameScreen();
    }

    engine::Node* addLayout(const char* file, int zOrder) {
        return sdltest::addLayout(scene, file, zOrder, {kWidth, kHeight});
    }

    engine::Sprite* addBlock(int kind, float x, float y) {
        return sdltest::addBlock(scene, kind, x, y);
    }

    void buildAnimatedScreen() {
        addLayout("MainScene.csb", 0);
        // The centres run from 76.25 to 563.75 in steps of 97.5, so all six blocks stand at a
        // fraction of a pixel.
        for (int cell = 0; cell < 6; ++cell) {
            addBlock(1 + cell, 76.25f + cell * 97.5f, 310.0f);
        }
        engine::Sprite* pulsing = addBlock(7, 560.0f, 1040.0f);
        // One pulse takes 0.8 s, or 48 ticks of 1/60 s.
        pulsing->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.4f, 1.15f), engine::ScaleTo::create(0.4f, 1.0f))));
        engine::Sprite* sliding = addBlock(8, 100.0f, 600.0f);
        // The slide takes 90 ticks, more than the 72 the test runs, so the block moves in every
        // frame, by about 4.4 units across and 0.4 up.
        sliding->runAction(engine::MoveBy::create(1.5f, {400.0f, 37.0f}));
        engine::Sprite* turning = addBlock(9, 320.0f, 800.0f);
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        engine::Sprite* fading = addBlock(2, 200.0f, 450.0f);
        fading->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.3f, 40), engine::FadeTo::create(0.3f, 255))));
    }

    void drawLimited() { sdltest::drawDamaged(content, damage, platform.renderer()); }

    std::vector<uint8_t> pixels() {
        return sdltest::readPixels(platform.sdlRenderer(), kWidth, kHeight);
    }

    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::SdlRenderer> wholeRenderer;
    engine::ContentHashRenderer content;
    engine::FrameDamage damage;
};

// The order within a frame matters: the limited draw is read back before the whole one covers it.
// The whole frame then stays on the target as the ground the next limited draw adds to, so a
// mismatch belongs to the frame that reports it.
TEST_F(SdlPixelLoopsFrameTest, LimitedFramesEqualWholeFrames) {
    buildAnimatedScreen();
    engine::Node* popup = nullptr;
    engine::ParticleSystem* particles = nullptr;
    int limitedFrames = 0;
    int loopDraws = 0;
    // The popup is there in frames 18 to 39 and the particles in 48 to 63. The frames after each
    // removal check that what they had covered is drawn again.
    for (int frame = 0; frame < 72; ++frame) {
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
        engine::Director::shared().tick(1.0f / 60.0f);
        drawLimited();
        const SDL_Rect drawn = platform.renderer().lastDrawnArea();
        // Counts a frame as limited when its drawn area is smaller than the full 640 x 1136
        // pixels.
        limitedFrames += drawn.w * drawn.h < kWidth * kHeight ? 1 : 0;
        loopDraws += platform.renderer().pixelLoopDraws();
        const std::vector<uint8_t> limited = pixels();
        engine::Director::shared().drawScene(*wholeRenderer);
        const std::vector<uint8_t> whole = pixels();
        std::size_t at = 0;
        // Stops at the first differing byte, or at the end when the frames are equal. With four
        // bytes to a pixel, byte 2564 is in pixel 641, which the message gives as (1, 1).
        while (at < whole.size() && limited[at] == whole[at]) {
            ++at;
        }
        ASSERT_EQ(at, whole.size()) << "frame " << frame << ": pixel (" << at / 4 % kWidth << ", "
                                    << at / 4 / kWidth << ") differs; drawn area " << drawn.x << ","
                                    << drawn.y << " " << drawn.w << "x" << drawn.h;
    }
    // Without these two checks the test would also pass if each frame were drawn whole, or if SDL
    // drew everything and the loops nothing.
    EXPECT_GT(limitedFrames, 40) << "most frames change only a part of the screen";
    EXPECT_GT(loopDraws, 0) << "the pixel loops drew nothing";
}

} // namespace
