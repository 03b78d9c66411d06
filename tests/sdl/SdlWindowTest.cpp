// The desktop window through SDL's own window calls, on its dummy video driver (one display of
// 1024 x 768): F11 in and out of desktop fullscreen with the frame following and the windowed
// size to return to, a remembered place kept or, off every display, centred, and the focus and
// minimise events handed on.
#include "engine/base/CreateObject.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/WindowGeometry.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::SdlPlatform;
using engine::WindowGeometry;

// The size of the dummy driver's one display. The fullscreen frame and the centred places below
// are worked out from it, so the tests fail if the driver reports another size.
constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;

// Serves both as what a test asks for and as what it expects back. The position is set here even
// for 0, 0; a test that wants no position has to reset it afterwards.
WindowGeometry windowAt(int width, int height, int x, int y, bool fullscreen = false) {
    WindowGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.position = WindowGeometry::Position{x, y};
    geometry.fullscreen = fullscreen;
    return geometry;
}

// Each test opens the window itself through open(), since the geometry to start from is what
// differs. Events are then pushed into SDL's queue and pumped by hand, so nothing happens between
// two steps of a test.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        // SDL chooses its video driver when video starts, so the hint has to be there before
        // open(). The override priority makes it win over a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        Director::shared().getEventDispatcher().setInputObserver(
            [this](const engine::InputEvent& /*input*/) { ++inputs; });
    }

    void TearDown() override {
        // The observer holds a pointer to this fixture, while the dispatcher is reached through
        // the shared director and outlives it, so it is taken off before the fixture goes.
        Director::shared().getEventDispatcher().setInputObserver(nullptr);
        Director::shared().reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    void open(const WindowGeometry& geometry) {
        ASSERT_TRUE(platform.openWindow("test", geometry, SdlPlatform::InvisibleDriver::eAccept));
        // The events of the window's creation (shown, sized) are done with.
        platform.pumpEvents();
        // The second pump fetches what the first one caused, as in pressKey, so a test starts with
        // no creation events left to change what it measures.
        platform.pumpEvents();
    }

    // Sends a whole key stroke, down and then up. The repeat count goes on the key-down only, as a
    // release never repeats.
    void pressKey(SDL_Keycode key, Uint8 repeat = 0) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.repeat = type == SDL_KEYDOWN ? repeat : 0;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
        platform.pumpEvents();
        // The window's events about the change come after SDL's poll sentinel: the next pump.
        platform.pumpEvents();
    }

    // Only the event is queued: SDL's own state of the window does not change, so whatever the
    // platform does afterwards comes from its handling of the event.
    void sendWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
        platform.pumpEvents();
    }

    // The platform's one window, found as SDL numbers windows.
    static SDL_Window* theWindow() {
        // SDL never gives a window the id 0, so the search starts at 1. The first window found is
        // the right one only because a test opens no second one.
        for (Uint32 id = 1; id < 1000; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                return window;
            }
        }
        return nullptr;
    }

    engine::Size frame() const { return Director::shared().getFrameSize(); }

    SdlPlatform platform;
    int inputs = 0;
};

TEST_F(SdlWindowTest, F11GoesFullscreenAndBackToTheWindowedSizeAndPlace) {
    open(windowAt(450, 800, 100, 40));
    EXPECT_EQ(frame().width, 450.0f);

    pressKey(SDLK_F11);
    WindowGeometry now = platform.windowGeometry();
    EXPECT_TRUE(now.fullscreen);
    // The frame is the whole display, the game letterboxed in it.
    EXPECT_EQ(frame().width, static_cast<float>(kDisplayWidth));
    EXPECT_EQ(frame().height, static_cast<float>(kDisplayHeight));
    // What is remembered is the size to come back to.
    EXPECT_EQ(now, windowAt(450, 800, 100, 40, true));

    // The way back compares the whole geometry, so the window must return to 100, 40 as well as to
    // 450 x 800.
    pressKey(SDLK_F11);
    now = platform.windowGeometry();
    EXPECT_FALSE(now.fullscreen);
    EXPECT_EQ(now, windowAt(450, 800, 100, 40));
    EXPECT_EQ(frame().width, 450.0f);
    EXPECT_EQ(frame().height, 800.0f);
    EXPECT_EQ(inputs, 0) << "F11 is the window's key, not the game's";
}

TEST_F(SdlWindowTest, AHeldF11TogglesOnce) {
    open(windowAt(450, 800, 100, 40));
    pressKey(SDLK_F11);
    pressKey(SDLK_F11, 1);
    pressKey(SDLK_F11, 1);
    EXPECT_TRUE(platform.windowGeometry().fullscreen);
}

// The window has not yet been shown at 600 x 700 when F11 is pressed, so the size to return to can
// only come from the geometry it was opened with.
TEST_F(SdlWindowTest, ARememberedFullscreenStartsFullscreenWithItsWindowedSize) {
    open(windowAt(600, 700, 30, 20, true));
    EXPECT_EQ(platform.windowGeometry(), windowAt(600, 700, 30, 20, true));
    EXPECT_EQ(frame().width, static_cast<float>(kDisplayWidth));
    pressKey(SDLK_F11);
    EXPECT_EQ(platform.windowGeometry(), windowAt(600, 700, 30, 20));
    EXPECT_EQ(frame().width, 600.0f);
}

TEST_F(SdlWindowTest, AResizedWindowIsRememberedAtItsNewSize) {
    open(windowAt(450, 800, 100, 40));
    // As a window manager's resize arrives: the size changes, then the event says so.
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 700, 600);
    // One pump is enough here: the size event is queued by the call above, before the pump begins,
    // and not during it as with F11.
    platform.pumpEvents();
    EXPECT_EQ(platform.windowGeometry(), windowAt(700, 600, 100, 40));
    EXPECT_EQ(frame().width, 700.0f);
}

// A top left corner to ask for, and whether the window stays there; where it is not kept, the
// centred place is expected.
struct Place {
    const char* name;
    int x;
    int y;
    bool kept;
};

// Takes the parameter through the interface class alone, because SdlWindowTest already brings the
// gtest fixture base and its helpers are needed here.
class SdlWindowPlaceTest : public SdlWindowTest, public ::testing::WithParamInterface<Place> {};

// A place where a monitor used to be is not kept: the window opens centred.
TEST_P(SdlWindowPlaceTest, IsKeptOnlyOnADisplay) {
    const Place& place = GetParam();
    open(windowAt(450, 600, place.x, place.y));
    const WindowGeometry now = platform.windowGeometry();
    ASSERT_TRUE(now.position.has_value());
    // For the 450 x 600 window this is (1024 - 450) / 2 = 287 and (768 - 600) / 2 = 84.
    const WindowGeometry::Position centred{(kDisplayWidth - 450) / 2, (kDisplayHeight - 600) / 2};
    const WindowGeometry::Position asked{place.x, place.y};
    EXPECT_EQ(*now.position, place.kept ? asked : centred);
}

// The cases lie on both sides of the 48 points that must show. At x = 1000 only 24 columns are on
// the display and at y = 760 only 8 rows, so both are refused; x = 960 leaves 64 columns and x =
// -400 leaves 50, so both are kept.
INSTANTIATE_TEST_SUITE_P(Values, SdlWindowPlaceTest,
                         ::testing::Values(Place{"topLeft", 0, 0, true},
                                           Place{"hangingOffTheRight", 1000, 100, false},
                                           Place{"mostlyOffTheRight", 960, 100, true},
                                           Place{"leftOfTheDisplay", -2000, 100, false},
                                           Place{"partlyLeft", -400, 100, true},
                                           Place{"belowTheDisplay", 100, 760, false},
                                           Place{"farAway", 5000, 5000, false}),
                         [](const ::testing::TestParamInfo<Place>& param) {
                             // gtest builds the test's name from this, so each name must be unique
                             // and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

TEST_F(SdlWindowTest, NoPlaceOpensCentred) {
    WindowGeometry geometry = windowAt(450, 600, 0, 0);
    // No position is not the same as 0, 0, which the topLeft case above expects to be kept.
    geometry.position.reset();
    open(geometry);
    ASSERT_TRUE(platform.windowGeometry().position.has_value());
    EXPECT_EQ(*platform.windowGeometry().position,
              (WindowGeometry::Position{(kDisplayWidth - 450) / 2, (kDisplayHeight - 600) / 2}));
}

struct Overlap {
    const char* name;
    SDL_Rect window;
    bool onADisplay;
};

// Needs no window and no video driver, as the rule is a static function of plain rectangles.
class SdlWindowOverlapTest : public ::testing::TestWithParam<Overlap> {};

// Two displays side by side, the second one higher: 48 points each way must show on one.
TEST_P(SdlWindowOverlapTest, NeedsEnoughOfTheWindowOnOneDisplay) {
    // The second display covers x from 1920 up to 3200 and y from -200 up to 824.
    const std::vector<SDL_Rect> displays = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
    EXPECT_EQ(SdlPlatform::isOnSomeDisplay(GetParam().window, displays), GetParam().onADisplay);
}

// fortyEightLeft shows 1920 - 1872 = 48 columns on the first display and starts just below the
// second; fortySevenLeft shows 3200 - 3153 = 47 on the second. The window above the first display
// lies inside the box around both but on neither, so testing against that box would wrongly accept
// it.
INSTANTIATE_TEST_SUITE_P(
    Values, SdlWindowOverlapTest,
    ::testing::Values(Overlap{"inside", {100, 100, 450, 800}, true},
                      Overlap{"onTheSecond", {2500, -150, 450, 800}, true},
                      Overlap{"acrossBoth", {1700, 100, 450, 800}, true},
                      Overlap{"aboveTheFirstBesideTheSecond", {1000, -190, 450, 150}, false},
                      Overlap{"fortyEightLeft", {1872, 824, 450, 800}, true},
                      Overlap{"fortySevenLeft", {3153, 100, 450, 800}, false},
                      Overlap{"rightOfBoth", {3300, 0, 450, 800}, false}),
    [](const ::testing::TestParamInfo<Overlap>& param) { return std::string(param.param.name); });

TEST(SdlWindowOverlap, NoDisplayShowsAnything) {
    EXPECT_FALSE(SdlPlatform::isOnSomeDisplay({0, 0, 450, 800}, {}));
}

TEST_F(SdlWindowTest, FocusAndMinimiseAreHandedOn) {
    open(windowAt(450, 800, 100, 40));
    std::vector<std::string> heard;
    // The handlers are set after open(), so focus events from the window's creation are not among
    // those heard.
    platform.setFocusHandler(
        [&heard](bool focused) { heard.push_back(focused ? "focus" : "no focus"); });
    platform.setBackgroundHandler(
        [&heard](bool away) { heard.push_back(away ? "background" : "foreground"); });
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(platform.isInBackground());
    sendWindowEvent(SDL_WINDOWEVENT_RESTORED);
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The exact list also checks that each event reports once and that minimising adds no focus
    // report of its own.
    EXPECT_EQ(heard, (std::vector<std::string>{"no focus", "background", "foreground", "focus"}));
}

// A node that counts the times it is drawn.
class CountedNode : public engine::Node {
public:
    int draws = 0;

protected:
    void draw(engine::Renderer& /*renderer*/, const engine::AffineTransform& /*nodeToWorld*/,
              uint8_t /*opacity*/, const engine::Color3B& /*color*/) override {
        ++draws;
    }
};

TEST_F(SdlWindowTest, AMinimisedWindowIsNotDrawn) {
    open(windowAt(450, 800, 100, 40));
    engine::Scene* scene = engine::Scene::create();
    auto* counted = engine::createObject<CountedNode>();
    ASSERT_NE(counted, nullptr);
    scene->addChild(counted);
    Director::shared().runWithScene(scene);
    Director::shared().tick(1.0f / 60.0f);
    platform.renderFrame();
    // Shows that the node is drawn at all; without this the unchanged count below would prove
    // nothing.
    ASSERT_EQ(counted->draws, 1);

    sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    platform.renderFrame();
    // A frame limited to some areas has to be held back as well as a whole one.
    platform.renderFrameLimitedTo({{0, 0, 64, 64}});
    EXPECT_EQ(counted->draws, 1);
    // Back on the screen it has lost its picture, and is drawn again.
    platform.takeRedrawRequest();
    // Requests made earlier were taken just above, so the one found next comes from the restoring.
    sendWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(platform.takeRedrawRequest());
    platform.renderFrame();
    EXPECT_EQ(counted->draws, 2);
}

} // namespace
