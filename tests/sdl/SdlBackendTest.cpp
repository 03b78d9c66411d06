// The SDL backend headless: pictures loaded and drawn into the offscreen software target
// (placement with y up, colour, gray state, additive light, the copy and geometry paths),
// screenshots, and the mixer's ids and states on the dummy sound driver.
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureHandle.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Director;

// Channels are ints, not bytes, so near-comparisons subtract them without wrapping. They are
// narrowed to Uint8 only where a surface is filled, so each value must lie within 0 to 255.
struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

// Writes a PNG of one colour through SDL_image.
void writeSolidPng(const std::string& path, int width, int height, Rgba color) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A fatal assertion in a void helper leaves the helper only. The calling test runs on and
    // meets the missing picture when it creates its sprite.
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(color.r),
                             static_cast<Uint8>(color.g), static_cast<Uint8>(color.b),
                             static_cast<Uint8>(color.a)));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// Writes a PNG of 4-pixel-wide columns, one colour each, left to right.
void writeStripedPng(const std::string& path, const std::vector<Rgba>& columns, int height) {
    // The width follows from the number of colours: column i covers x from 4i to 4i + 3, so seven
    // colours make a picture 28 pixels wide, well inside the 64-pixel target.
    const int width = 4 * static_cast<int>(columns.size());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Rgba& c = columns[i];
        const SDL_Rect column{4 * static_cast<int>(i), 0, 4, height};
        SDL_FillRect(surface, &column,
                     SDL_MapRGBA(surface->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                 static_cast<Uint8>(c.b), static_cast<Uint8>(c.a)));
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// The cast is unchecked and holds only for textures made by the SdlTextureLoader that the fixture
// installs. The pointer is borrowed: it must not be used once the sprite and the cache have let
// the texture go.
engine::SdlTextureHandle* handleOf(const engine::Sprite* sprite) {
    return reinterpret_cast<engine::SdlTextureHandle*>(sprite->getTexture()->getHandle());
}

// Gives each test a 64 by 128 offscreen target with a design resolution of the same size, so one
// point is one pixel. Tests write a picture into the temporary folder, create a sprite by its bare
// name through the search path, draw with frame() and probe single pixels.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        // When this fails, googletest skips the test body but still runs TearDown, so TearDown
        // must cope with a platform that did not open and a scene that is still null.
        ASSERT_TRUE(platform.openOffscreen(64, 128));
        Director::shared().setDesignResolutionSize({64, 128},
                                                   engine::ResolutionPolicy::eFixedHeight);
        // The cache is shared by the whole process, and textures left in it would belong to some
        // other renderer. It is emptied before the loader bound to this platform's renderer goes
        // in.
        engine::TextureCache::shared().removeAll();
        engine::TextureCache::shared().setLoader(
            std::make_unique<engine::SdlTextureLoader>(platform.sdlRenderer()));
        engine::FileUtils::shared().addSearchPath(folder.path());
        scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
    }

    void TearDown() override {
        // Textures go before the renderer that made them.
        Director::shared().reset();
        engine::TextureCache::shared().removeAll();
        // The loader was built around this platform's renderer, which dies with the fixture, so it
        // must not stay in the shared cache. The search paths are cleared next because the
        // temporary folder goes too.
        engine::TextureCache::shared().setLoader(nullptr);
        engine::FileUtils::shared().setSearchPaths({});
    }

    // The pixel at a design point (y up), from the last frame.
    Rgba pixelAt(float x, float y) {
        SDL_Renderer* renderer = platform.sdlRenderer();
        Uint32 value = 0;
        // SDL counts rows from the top, so y is flipped: design y 108 reads row 128 - 108 - 1 =
        // 19, and y 0 reads the bottom row, 127. Without the -1, y 0 would fall just outside the
        // target.
        const SDL_Rect spot{static_cast<int>(x), static_cast<int>(128 - y - 1), 1, 1};
        SDL_RenderReadPixels(renderer, &spot, SDL_PIXELFORMAT_RGBA32, &value, 4);
        // SDL_PIXELFORMAT_RGBA32 fixes the order of the bytes in memory, not the bits of the
        // integer. Reading byte by byte therefore gives r, g, b, a on any machine, where shifts
        // would depend on endianness.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // The director advances by a sixtieth of a second before the draw. Changes made to the scene
    // reach pixelAt and the renderer's counters only after this call.
    void frame() {
        Director::shared().tick(1.0f / 60.0f);
        platform.renderFrame();
    }

    // Members are destroyed in reverse order after TearDown: the platform first, then the folder.
    // TearDown is thus the last place where textures can be released while their renderer still
    // exists.
    testsupport::TempDirectory folder;
    engine::SdlPlatform platform;
    engine::Scene* scene = nullptr;
};

// Alpha is not compared, so the fourth value in the expected colours has no effect. The tolerance
// absorbs rounding in the blending.
void expectColor(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(SdlBackendTest, UntintedSpriteIsCopiedWhereItsDesignPointsAre) {
    writeSolidPng(folder.file("red.png"), 16, 16, {255, 0, 0, 255});
    engine::Sprite* sprite = engine::Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(8, 100); // near the top of the 128-point-high screen
    scene->addChild(sprite);
    frame();
    // The sprite covers x 8 to 23 and y 100 to 115. The first probe lands inside it; the second,
    // at y 20, reads row 107 from the top, which would be red if the renderer forgot to flip y.
    expectColor(pixelAt(12, 108), {255, 0, 0, 255});
    expectColor(pixelAt(12, 20), {0, 0, 0, 255});
    EXPECT_EQ(platform.renderer().copiedQuads(), 1);
    EXPECT_EQ(platform.renderer().geometryBatches(), 0);
}

TEST_F(SdlBackendTest, TintFadeGrayAndRotationAreDrawn) {
    writeSolidPng(folder.file("white.png"), 16, 16, {255, 255, 255, 255});
    writeSolidPng(folder.file("green.png"), 16, 16, {0, 200, 0, 255});

    engine::Sprite* tinted = engine::Sprite::create("white.png");
    tinted->setAnchorPoint({0, 0});
    tinted->setPosition(0, 0);
    tinted->setColor({0, 0, 255});
    // Opacity 128 of 255 over the black background leaves blue at 255 * 128 / 255 = 128, the value
    // probed below with a slightly wider tolerance.
    tinted->setOpacity(128);
    scene->addChild(tinted);

    engine::Sprite* gray = engine::Sprite::create("green.png");
    gray->setAnchorPoint({0, 0});
    gray->setPosition(32, 0);
    gray->setGrayscale(true);
    scene->addChild(gray);

    engine::Sprite* turned = engine::Sprite::create("white.png");
    // The anchor is left at its default here, and the probe is taken at the sprite's own position,
    // the one point that a rotation leaves in place.
    turned->setPosition(32, 96);
    turned->setRotation(45);
    scene->addChild(turned);
    frame();

    expectColor(pixelAt(8, 8), {0, 0, 128, 255}, 3);
    const Rgba grayPixel = pixelAt(40, 8);
    EXPECT_EQ(grayPixel.r, grayPixel.g);
    EXPECT_EQ(grayPixel.g, grayPixel.b);
    // Green weighs 0.587 in the luma, so 0.587 * 200 gives about 117.
    EXPECT_NEAR(grayPixel.g, 117, 2) << "the luma of (0, 200, 0)";
    expectColor(pixelAt(32, 96), {255, 255, 255, 255});
    // The tinted and the gray sprite both stay on the copy path; only the rotation needs geometry.
    EXPECT_EQ(platform.renderer().copiedQuads(), 2);
    EXPECT_EQ(platform.renderer().geometryBatches(), 1) << "the rotated quad";
}

TEST_F(SdlBackendTest, GrayCopyIsMadeOnTheFirstGrayDrawReusedAndFreedWithTheTexture) {
    // The count covers every live handle in the process, so the test compares against this
    // starting value and not against zero.
    const int alreadyAlive = engine::SdlTextureHandle::grayCopiesAlive();
    writeSolidPng(folder.file("piece.png"), 16, 16, {200, 40, 40, 255});
    engine::Sprite* sprite = engine::Sprite::create("piece.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    engine::SdlTextureHandle* handle = handleOf(sprite);

    frame();
    EXPECT_FALSE(handle->hasGrayCopy()) << "loading and colour drawing make no gray copy";
    EXPECT_EQ(engine::SdlTextureHandle::grayCopiesAlive(), alreadyAlive);

    sprite->setGrayscale(true);
    frame();
    ASSERT_TRUE(handle->hasGrayCopy());
    SDL_Texture* gray = handle->grayTexture();
    EXPECT_NE(gray, handle->colorTexture());
    EXPECT_EQ(engine::SdlTextureHandle::grayCopiesAlive(), alreadyAlive + 1);

    // Gray again, then colour, then gray: the one copy serves every gray draw.
    frame();
    sprite->setGrayscale(false);
    frame();
    // The colour frame between two gray ones shows that making the gray copy left the colour
    // texture as it was.
    expectColor(pixelAt(4, 4), {200, 40, 40, 255});
    sprite->setGrayscale(true);
    frame();
    EXPECT_EQ(handle->grayTexture(), gray);
    EXPECT_EQ(engine::SdlTextureHandle::grayCopiesAlive(), alreadyAlive + 1);

    // The sprite leaves the scene and the cache is emptied, so neither keeps the texture. From
    // here on `handle` may dangle, which is why only the static count is read.
    sprite->removeFromParent();
    engine::TextureCache::shared().removeAll();
    frame();
    EXPECT_EQ(engine::SdlTextureHandle::grayCopiesAlive(), alreadyAlive)
        << "the gray copy goes with its texture";
}

TEST_F(SdlBackendTest, GrayDrawShowsTheLumaOfEachColour) {
    // Rec. 601 luma in integers, over the black clear colour for the half-transparent one.
    struct Case {
        Rgba color;
        int gray;
    };
    // For example, (200, 100, 50) gives 59.8 + 58.7 + 5.7, about 124. The last case has luma 117
    // and alpha 128, so over black it shows 117 * 128 / 255, about 59.
    const std::vector<Case> cases = {
        {{255, 0, 0, 255}, 76},     {{0, 255, 0, 255}, 149},     {{0, 0, 255, 255}, 29},
        {{200, 100, 50, 255}, 124}, {{255, 255, 255, 255}, 255}, {{10, 10, 10, 255}, 10},
        {{0, 200, 0, 128}, 59},
    };
    std::vector<Rgba> columns;
    for (const Case& c : cases) {
        columns.push_back(c.color);
    }
    writeStripedPng(folder.file("stripes.png"), columns, 8);
    engine::Sprite* sprite = engine::Sprite::create("stripes.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    sprite->setGrayscale(true);
    scene->addChild(sprite);
    frame();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        // Adding 2 probes inside the four-pixel column, away from its left edge: column 6 covers x
        // 24 to 27 and is read at 26.
        const Rgba shown = pixelAt(4.0f * static_cast<float>(i) + 2.0f, 4.0f);
        EXPECT_EQ(shown.r, shown.g);
        EXPECT_EQ(shown.g, shown.b);
        EXPECT_NEAR(shown.g, cases[i].gray, 2);
    }
}

TEST_F(SdlBackendTest, GrayDrawOfAPictureGoneSinceLoadingShowsItsColours) {
    const std::string path = folder.file("gone.png");
    writeSolidPng(path, 16, 16, {0, 0, 200, 255});
    engine::Sprite* sprite = engine::Sprite::create("gone.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    sprite->setGrayscale(true);
    scene->addChild(sprite);
    // The order matters: the colour texture is already loaded, but the gray copy is made only at
    // the first gray draw, when the file is gone.
    std::filesystem::remove(path);
    testsupport::LogCapture log;
    frame();
    // A second frame is needed to tell a message given once from one repeated at every draw.
    frame();
    expectColor(pixelAt(4, 4), {0, 0, 200, 255});
    EXPECT_FALSE(handleOf(sprite)->hasGrayCopy());
    const std::string said = "SdlTextureHandle: no gray copy of " +
                             sprite->getTexture()->getPath() + "; it is drawn in colour";
    EXPECT_EQ(log.count(said), 1) << "said once, not every frame";
}

TEST_F(SdlBackendTest, ColourLayersAndAdditiveLightBlend) {
    scene->addChild(engine::LayerColor::create({100, 0, 0, 255}));
    writeSolidPng(folder.file("glow.png"), 16, 16, {0, 100, 0, 255});
    engine::Sprite* glow = engine::Sprite::create("glow.png");
    glow->setAnchorPoint({0, 0});
    glow->setBlendMode(engine::BlendMode::eAdditive);
    scene->addChild(glow);
    frame();
    // Adding gives (100, 0, 0) + (0, 100, 0) = (100, 100, 0); ordinary blending of the opaque glow
    // would leave (0, 100, 0). The second probe lies outside the 16-pixel glow and shows the layer
    // alone.
    expectColor(pixelAt(4, 4), {100, 100, 0, 255});
    expectColor(pixelAt(40, 60), {100, 0, 0, 255});
}

TEST_F(SdlBackendTest, ScreenshotIsAPngOfTheFrame) {
    scene->addChild(engine::LayerColor::create({0, 0, 255, 255}));
    frame();
    const std::string path = folder.file("shot.png");
    ASSERT_TRUE(platform.saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 128);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(platform.saveScreenshot(folder.file("missing-folder/shot.png")));
}

TEST_F(SdlBackendTest, MissingPictureGivesNoTexture) {
    EXPECT_EQ(engine::Sprite::create("nowhere.png"), nullptr);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load. Unlike the name above, this file is found but cannot be decoded.
    std::ofstream(folder.file("broken.png")) << "not a picture";
    EXPECT_EQ(engine::TextureCache::shared().addImage("broken.png"), nullptr);
}

// A mono 16-bit WAV of `samples` samples of a quiet square wave.
void writeWav(const std::string& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    // Both writers copy the value in the machine's own byte order, which matches the little-endian
    // fields of a WAV file on a little-endian machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2u;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 44100 samples the field holds 36 + 88200 = 88236.
    put32(36u + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(88200);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (int i = 0; i < samples; ++i) {
        // The sign flips every 50 samples, so a cycle takes 100 samples, or 441 Hz at this rate.
        // Converting -2000 to unsigned wraps to 63536, which has the same 16 bits as the signed
        // sample.
        put16(static_cast<uint16_t>((i / 50) % 2 == 0 ? 2000 : -2000));
    }
}

TEST(SdlAudioBackendTest, IdsAndStatesFollowTheMixer) {
    // The dummy driver mixes into nothing, so no sound device is needed.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver when audio is initialised, so the environment variable has to be set
    // before this call.
    std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::open();
    if (!audio) {
        GTEST_SKIP() << "no dummy audio driver in this SDL build";
    }
    testsupport::TempDirectory folder;
    const std::string sound = folder.file("tone.wav");
    writeWav(sound, 44100);

    // The looping sound cannot run out between the checks. The other lasts one second, so its
    // state is read only after stopAll, when the answer no longer depends on timing.
    const int looping = audio->play(sound, true, 0.5f);
    const int once = audio->play(sound, false, 1.0f);
    ASSERT_GT(looping, 0);
    ASSERT_GT(once, looping);
    EXPECT_EQ(audio->getState(looping), engine::AudioEngine::kStatePlaying);
    audio->pause(looping);
    EXPECT_EQ(audio->getState(looping), engine::AudioEngine::kStatePaused);
    audio->resume(looping);
    EXPECT_EQ(audio->getState(looping), engine::AudioEngine::kStatePlaying);
    audio->stop(looping);
    // A stopped sound reads the same as an id that was never given out, such as 12345 below.
    EXPECT_EQ(audio->getState(looping), engine::AudioEngine::kStateError);
    EXPECT_EQ(audio->getState(12345), engine::AudioEngine::kStateError);
    EXPECT_EQ(audio->play(folder.file("missing.mp3"), false, 1.0f), -1);
    // Ids start above zero, so passing 0 spares no sound.
    audio->stopAll(0);
    EXPECT_EQ(audio->getState(once), engine::AudioEngine::kStateError);
}

// Sounds are resources like any other: a relative name is found below the resource root, not
// the working folder.
// The music's channel goes on through what the sound switch and the result screen do to all the
// others.
TEST(SdlAudioBackendTest, TheOperationsOnAllLeaveTheSparedChannelAlone) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::open();
    if (!audio) {
        GTEST_SKIP() << "no dummy audio driver in this SDL build";
    }
    testsupport::TempDirectory folder;
    const std::string sound = folder.file("tone.wav");
    writeWav(sound, 44100);
    const int music = audio->play(sound, true, 0.4f);
    const int countUp = audio->play(sound, true, 1.0f);

    audio->pauseAll(music);
    EXPECT_EQ(audio->getState(music), engine::AudioEngine::kStatePlaying);
    EXPECT_EQ(audio->getState(countUp), engine::AudioEngine::kStatePaused);
    // The music is paused by hand so that sparing it can be seen: if resumeAll touched it, it
    // would be playing afterwards. It is resumed again before stopAll for the same reason.
    audio->pause(music);
    audio->resumeAll(music);
    EXPECT_EQ(audio->getState(music), engine::AudioEngine::kStatePaused);
    EXPECT_EQ(audio->getState(countUp), engine::AudioEngine::kStatePlaying);
    audio->resume(music);
    audio->stopAll(music);
    EXPECT_EQ(audio->getState(music), engine::AudioEngine::kStatePlaying);
    EXPECT_EQ(audio->getState(countUp), engine::AudioEngine::kStateError);
    audio->stopAll(0);
    EXPECT_EQ(audio->getState(music), engine::AudioEngine::kStateError);
}

TEST(SdlAudioBackendTest, SoundsAreFoundThroughTheResourceRoot) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::SdlAudioBackend> audio = engine::SdlAudioBackend::open();
    if (!audio) {
        GTEST_SKIP() << "no dummy audio driver in this SDL build";
    }
    testsupport::TempDirectory install;
    testsupport::TempDirectory elsewhere;
    std::filesystem::create_directories(install.file("res/Sounds"));
    writeWav(install.file("res/Sounds/tone.wav"), 4410);
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string previousRoot = files.getResourceRoot();
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    files.setResourceRoot(install.path());
    // The working folder becomes an empty one, so the relative name can only be found through the
    // resource root.
    std::filesystem::current_path(elsewhere.path());

    const int id = audio->play("res/Sounds/tone.wav", false, 1.0f);

    // The root and the working folder belong to the whole process. Both are put back before the
    // check and before the temporary folders are removed, so later tests do not start in a deleted
    // folder.
    std::filesystem::current_path(previousFolder);
    files.setResourceRoot(previousRoot);
    EXPECT_GT(id, 0);
}

} // namespace

TEST(SdlPlatformTest, OpenGlDrawnOnTheCpuIsToldFromAGpu) {
    struct Case {
        const char* renderer;
        bool onTheCpu;
    };
    // Single words do not decide it: "LLVM" occurs in software names and in the Radeon one, and
    // "Mesa" in both swrast and Intel names. An empty or null name counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa OffScreen (swrast)", true},
        {"Software Rasterizer", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SdlPlatform::isSoftwareRasterizer(c.renderer), c.onTheCpu)
            << (c.renderer != nullptr ? c.renderer : "null");
    }
}
