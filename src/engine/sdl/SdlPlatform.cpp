// SDL window, offscreen target, input and frame output.
#include "engine/sdl/SdlPlatform.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlKeyMap.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Connects the engine to SDL: it opens a window or an offscreen surface, turns SDL events into
// touches, back keys and flags, and presents what the director draws. Both ways of opening end
// alike, with an SDL renderer wrapped for the engine and a first handleResize() that tells the
// director its size in pixels. One of them has to succeed before frames are drawn. From then on
// pumpEvents() feeds the dispatcher and records quit, redraw and background changes, while
// renderFrame() draws the scene and shows it. A failed opening leaves its partial state to the
// destructor.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// How much of a window must show on a display, in screen points each way, for the player to
// catch it and drag it further in.
constexpr int kReachableOverlap = 48;

} // namespace

SdlPlatform::SdlPlatform() = default;

// Releases in the reverse order of creation: the engine's wrapper uses the SDL renderer, and that
// one draws into the window or the surface. Each step checks its own member, so an opening that
// stopped halfway is cleaned up by the same code.
SdlPlatform::~SdlPlatform() {
    m_engineRenderer.reset();
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_offscreen != nullptr) {
        SDL_FreeSurface(m_offscreen);
    }
    if (m_videoStarted) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlPlatform::hasDisplay() {
#if defined(__unix__) && !defined(__APPLE__)
    // Without either variable SDL would try every driver, print Wayland's complaint and settle
    // on its offscreen driver: a window nobody can see.
    auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Null, which SDL returns when no video driver is running, is not counted as invisible.
bool SdlPlatform::isInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Looks for each name at every position, ignoring case, so "Gallium on LLVMpipe" matches at offset
// 11. An unknown (null) name counts as hardware, which keeps the accelerated renderer.
bool SdlPlatform::isSoftwareRasterizer(const char* glRenderer) {
    if (glRenderer == nullptr) {
        return false;
    }
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "gdi generic"}) {
        const std::size_t length = SDL_strlen(name);
        for (const char* at = glRenderer; *at != '\0'; ++at) {
            if (SDL_strncasecmp(at, name, length) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool SdlPlatform::isOnSomeDisplay(const SDL_Rect& window, const std::vector<SDL_Rect>& displays) {
    const int wantWidth = std::min(kReachableOverlap, window.w);
    const int wantHeight = std::min(kReachableOverlap, window.h);
    for (const SDL_Rect& display : displays) {
        SDL_Rect overlap;
        if (SDL_IntersectRect(&window, &display, &overlap) == SDL_TRUE && overlap.w >= wantWidth &&
            overlap.h >= wantHeight) {
            return true;
        }
    }
    return false;
}

// Tries an accelerated renderer with vsync first, and falls back to SDL's software renderer when
// there is none or when its OpenGL turns out to run on the CPU. m_renderer may still be null
// afterwards, which the caller has to check.
void SdlPlatform::createWindowRenderer() {
    m_renderer =
        SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    // A render driver chosen through the hint is respected, even if it draws on the CPU.
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (m_renderer != nullptr && !driverChosen && SDL_GetRendererInfo(m_renderer, &info) == 0 &&
        SDL_strncmp(info.name, "opengl", 6) == 0) {
        // The renderer made its context current; glGetString is all that is asked of GL.
        using GetString = const unsigned char* (*)(unsigned int);
        // Looked up at run time, so the program need not link against OpenGL; a failed lookup
        // leaves the name null.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const char* name =
            getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
        if (isSoftwareRasterizer(name)) {
            // Logged before the renderer is destroyed, because the name's text belongs to its GL
            // context.
            Log::print("SdlPlatform: %s draws on the CPU (%s); SDL's software renderer is faster",
                       info.name, name);
            // SDL allows one renderer per window, so this one has to go before the software
            // renderer can be created.
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
    }
    if (m_renderer == nullptr) {
        // Unless told otherwise, SDL shows a software window's surface through an accelerated
        // renderer: OpenGL again, here drawn on the CPU, which copied the whole window on every
        // present and cost four times what drawing the frame did. The window system's own
        // image transfer shows it directly.
        if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
}

void SdlPlatform::leaveSignalsToTheProgram() {
    // SDL turns SIGINT and SIGTERM into a quit event only while events are pumped; the
    // program handles both itself so that every mode ends on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool SdlPlatform::openWindow(const std::string& title, const WindowGeometry& geometry,
                             InvisibleDriver invisible) {
    leaveSignalsToTheProgram();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print("SdlPlatform: no display: %s", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    if (invisible == InvisibleDriver::eRefuse && isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        Log::print("SdlPlatform: no display: SDL chose its %s video driver",
                   SDL_GetCurrentVideoDriver());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    WindowGeometry windowed = geometry;
    windowed.width = std::max(geometry.width, kMinimumWindowWidth);
    windowed.height = std::max(geometry.height, kMinimumWindowHeight);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    placeOnSomeDisplay(windowed, x, y);
    m_window = SDL_CreateWindow(title.c_str(), x, y, windowed.width, windowed.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        Log::print("SdlPlatform: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kMinimumWindowWidth, kMinimumWindowHeight);
    m_windowed = windowed;
    noteWindowedGeometry();
    createWindowRenderer();
    SDL_RendererInfo info;
    m_vsync = m_renderer != nullptr && SDL_GetRendererInfo(m_renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (m_renderer == nullptr) {
        Log::print("SdlPlatform: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    m_engineRenderer = std::make_unique<SdlRenderer>(m_renderer);
    if (geometry.fullscreen) {
        toggleFullscreen();
    }
    handleResize();
    return true;
}

void SdlPlatform::placeOnSomeDisplay(const WindowGeometry& geometry, int& x, int& y) const {
    if (!geometry.position) {
        return;
    }
    std::vector<SDL_Rect> displays;
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(index, &bounds) == 0) {
            displays.push_back(bounds);
        }
    }
    const SDL_Rect window{geometry.position->x, geometry.position->y, geometry.width,
                          geometry.height};
    if (!isOnSomeDisplay(window, displays)) {
        Log::print("SdlPlatform: the window's place (%d, %d) is off every display; centring it",
                   window.x, window.y);
        return;
    }
    x = window.x;
    y = window.y;
}

WindowGeometry SdlPlatform::windowGeometry() const {
    WindowGeometry geometry = m_windowed;
    geometry.fullscreen =
        m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    return geometry;
}

void SdlPlatform::noteWindowedGeometry() {
    if (m_window == nullptr) {
        return;
    }
    constexpr Uint32 kNotWindowed =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    if ((SDL_GetWindowFlags(m_window) & kNotWindowed) != 0) {
        return;
    }
    SDL_GetWindowSize(m_window, &m_windowed.width, &m_windowed.height);
    WindowGeometry::Position position;
    SDL_GetWindowPosition(m_window, &position.x, &position.y);
    // A window manager that frames the window puts the frame where the window is asked to be,
    // and the window itself lower by the title bar: the place kept is the frame's, or every
    // run would start a title bar lower than the last.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) == 0) {
        position.x -= left;
        position.y -= top;
    }
    m_windowed.position = position;
}

void SdlPlatform::toggleFullscreen() {
    if (m_window == nullptr) {
        return;
    }
    const bool leaving = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!leaving) {
        noteWindowedGeometry();
    }
    if (SDL_SetWindowFullscreen(m_window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::print("SdlPlatform: cannot %s fullscreen: %s", leaving ? "leave" : "enter",
                   SDL_GetError());
        return;
    }
    if (leaving) {
        // Not every window system gives the window back the size and place it had.
        SDL_SetWindowSize(m_window, m_windowed.width, m_windowed.height);
        if (m_windowed.position) {
            SDL_SetWindowPosition(m_window, m_windowed.position->x, m_windowed.position->y);
        }
    }
    // The size-changed event that follows tells the director the new frame.
    m_redrawRequested = true;
}

bool SdlPlatform::handleWindowKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym != SDLK_F11) {
        return false;
    }
    if (key.type == SDL_KEYDOWN && key.repeat == 0) {
        toggleFullscreen();
    }
    return true;
}

bool SdlPlatform::openOffscreen(int widthPixels, int heightPixels) {
    // The dummy video driver: no display is needed for a software target.
    leaveSignalsToTheProgram();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print("SdlPlatform: cannot start SDL: %s", SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    IMG_Init(IMG_INIT_PNG);
    m_offscreen =
        SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_offscreen == nullptr) {
        Log::print("SdlPlatform: cannot make a %dx%d target: %s", widthPixels, heightPixels,
                   SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_offscreen);
    if (m_renderer == nullptr) {
        Log::print("SdlPlatform: cannot create the software renderer: %s", SDL_GetError());
        return false;
    }
    m_engineRenderer = std::make_unique<SdlRenderer>(m_renderer, m_offscreen);
    handleResize();
    return true;
}

// The size in pixels, which on a high-DPI screen is larger than the window's size in points.
// Without a renderer it is 0 by 0.
Size SdlPlatform::outputSize() const {
    int width = 0;
    int height = 0;
    if (m_renderer != nullptr) {
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlPlatform::handleResize() {
    const Size pixels = outputSize();
    if (pixels.width > 0.0f && pixels.height > 0.0f) {
        // Whatever shape the window takes, the game sees the design screen it was laid out for.
        Director::shared().setLetterboxed(true);
        Director::shared().setFrameSize(pixels);
        if (m_resizeHandler) {
            m_resizeHandler(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        }
    }
}

void SdlPlatform::pumpEvents() {
    Director& director = Director::shared();
    EventDispatcher& dispatcher = director.getEventDispatcher();
    // Window coordinates are screen points; the frame is in pixels (high-DPI screens differ).
    auto toDesign = [&](int x, int y) {
        int windowWidth = 1;
        int windowHeight = 1;
        if (m_window != nullptr) {
            SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        }
        const Size pixels = outputSize();
        const float scaleX = pixels.width / static_cast<float>(std::max(windowWidth, 1));
        const float scaleY = pixels.height / static_cast<float>(std::max(windowHeight, 1));
        return director.convertFramePointToDesign(
            {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY});
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            m_quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                handleResize();
                noteWindowedGeometry();
                m_redrawRequested = true;
                break;
            case SDL_WINDOWEVENT_MOVED:
                noteWindowedGeometry();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (m_focusHandler) {
                    m_focusHandler(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                m_redrawRequested = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                setInBackground(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                setInBackground(false);
                m_redrawRequested = true;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            dispatcher.dispatchMouseUsed();
            if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                dispatcher.dispatchTouchBegan(EventDispatcher::kMouseTouchId,
                                              toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            dispatcher.dispatchMouseUsed();
            if (m_mouseDown) {
                dispatcher.dispatchTouchMoved(EventDispatcher::kMouseTouchId,
                                              toDesign(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                dispatcher.dispatchTouchEnded(EventDispatcher::kMouseTouchId,
                                              toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (handleWindowKey(event.key)) {
                break;
            }
            const KeyCode key = SdlKeyMap::toKeyCode(event.key.keysym.sym);
            if (key != KeyCode::eUnknown && (event.key.repeat == 0 || SdlKeyMap::repeats(key))) {
                dispatcher.dispatchKey(key, event.type == SDL_KEYDOWN);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Sleeps until an event arrives or the time is up, so an idle program uses no CPU.
void SdlPlatform::waitForEvent(double seconds) {
    // Written as a negation so that NaN returns here as well as zero and negative times.
    if (!(seconds > 0.0)) {
        return;
    }
    // Rounded up: waking a little early would only find the next callback not yet due.
    const double milliseconds = std::ceil(seconds * 1000.0);
    // Infinity, which the scheduler reports when no timed callback waits, ends up here as -1, and
    // SDL then waits without limit. The check also keeps the cast within the range of int.
    const int timeout = milliseconds >= static_cast<double>(std::numeric_limits<int>::max())
                            ? -1
                            : static_cast<int>(milliseconds);
    // With a null event SDL leaves the event in the queue, where pumpEvents() finds it.
    SDL_WaitEventTimeout(nullptr, timeout);
}

// Reading clears the request, so several window events between two calls lead to one redraw.
bool SdlPlatform::takeRedrawRequest() {
    const bool requested = m_redrawRequested;
    m_redrawRequested = false;
    return requested;
}

void SdlPlatform::setInBackground(bool inBackground) {
    if (inBackground == m_inBackground) {
        return;
    }
    // Stored before the handler runs, so a repeated report from inside it would change nothing.
    m_inBackground = inBackground;
    if (m_backgroundHandler) {
        m_backgroundHandler(inBackground);
    }
}

void SdlPlatform::renderFrame() {
    // Nobody sees a minimised window: drawing it would only cost.
    if (m_renderer == nullptr || m_inBackground) {
        return;
    }
    Director::shared().drawScene(*m_engineRenderer);
    present();
}

void SdlPlatform::present() {
    if (m_engineRenderer->lastFrameWasWhole() || m_window == nullptr) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // SDL's software present copies the whole surface to the window; the limited frame changed
    // only these pixels, so the drawing is flushed and only they are copied.
    SDL_RenderFlush(m_renderer);
    const std::vector<SDL_Rect>& areas = m_engineRenderer->lastDrawnAreas();
    if (!areas.empty() &&
        SDL_UpdateWindowSurfaceRects(m_window, areas.data(), static_cast<int>(areas.size())) != 0) {
        SDL_RenderPresent(m_renderer);
    }
}

// True only for a window with the software renderer, and false for an offscreen target, which has
// no window. A frame limited to part of the picture depends on the rest still being there from the
// frame before.
bool SdlPlatform::keepsPictureBetweenFrames() const {
    // An accelerated renderer's back buffer holds nothing certain after a present.
    SDL_RendererInfo info;
    return m_window != nullptr && m_renderer != nullptr &&
           SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlPlatform::renderFrameLimitedTo(const std::vector<Rect>& designAreas) {
    // Not even the limit is kept: the next whole frame must stay whole.
    if (m_renderer == nullptr || m_inBackground) {
        return;
    }
    m_engineRenderer->limitNextFrameTo(designAreas);
    renderFrame();
}

// Copies the renderer's current pixels into a temporary surface of the same size and writes that
// as a PNG. The surface is freed on every way out.
bool SdlPlatform::saveScreenshot(const std::string& path) const {
    if (m_renderer == nullptr) {
        return false;
    }
    const Size pixels = outputSize();
    const int width = static_cast<int>(pixels.width);
    const int height = static_cast<int>(pixels.height);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> shot(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    // Rows are written pitch bytes apart, since a surface may pad them. The requested format
    // matches the surface's, so the pixels can be saved as they are.
    if (!shot || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                      shot->pitch) != 0) {
        Log::print("SdlPlatform: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        Log::print("SdlPlatform: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
