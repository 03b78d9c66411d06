// The SDL side of the program: a window (or an offscreen software target), its renderer,
// input turned into engine touches and keys, presenting frames and writing screenshots.
#pragma once

#include "engine/base/Size.h"
#include "engine/sdl/WindowGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_KeyboardEvent;

namespace engine {

struct Rect;
class SdlRenderer;

class SdlPlatform {
public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Whether a window could be seen: on X11 and Wayland systems, a display is named in the
    // environment. Checked before anything is opened, so a machine without one runs headless.
    static bool hasDisplay();
    // SDL's offscreen and dummy video drivers draw where nobody sees it.
    static bool isInvisibleDriver(const char* driver);
    // Whether an OpenGL renderer string names a rasterizer that runs on the CPU (Mesa's
    // llvmpipe, softpipe and swrast, OpenSWR, Microsoft's GDI Generic). Drawing through one costs
    // about twice what SDL's own software renderer with the engine's fast paths costs.
    static bool isSoftwareRasterizer(const char* glRenderer);

    // The smallest window, in screen points, at which the game's texts stay readable.
    static constexpr int kMinimumWindowWidth = 288;
    static constexpr int kMinimumWindowHeight = 512;

    // Whether a window with this top-left corner and size (screen points) shows enough of
    // itself on one of these displays to be caught and moved; one that does not was left where
    // a monitor used to be.
    static bool isOnSomeDisplay(const SDL_Rect& window, const std::vector<SDL_Rect>& displays);

    // Whether openWindow takes SDL's invisible drivers: only tests want a window nobody sees.
    enum class InvisibleDriver { eRefuse, eAccept };

    // A resizable, high-DPI aware window of the geometry's size in screen points (at least the
    // minimum) at its position (centred when it has none, or when that is off every display),
    // fullscreen when it says so, drawn with vsync. It shows the whole design screen centred
    // at the largest scale that fits, the background carried on into the bars, and keeps doing
    // so as it is resized. False (with a log line) when there is no display, including when SDL
    // could only find an invisible video driver (unless the caller accepts one).
    bool openWindow(const std::string& title, const WindowGeometry& geometry,
                    InvisibleDriver invisible = InvisibleDriver::eRefuse);
    // The window's size and position as they were last seen outside fullscreen (the size F11
    // returns to), and whether it is fullscreen now; the defaults without a window.
    WindowGeometry windowGeometry() const;
    // Desktop fullscreen (the desktop's own resolution, the game letterboxed in it) or back to
    // the windowed size and position; F11 calls it.
    void toggleFullscreen();
    // A software target of that many pixels in memory: no display, no events from a user. The
    // design screen is fitted into it as into a window.
    bool openOffscreen(int widthPixels, int heightPixels);
    bool isOffscreen() const { return m_offscreen != nullptr; }
    // The offscreen target's pixels (null for a window), for a second renderer drawing there.
    SDL_Surface* offscreenSurface() const { return m_offscreen; }

    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    SdlRenderer& renderer() { return *m_engineRenderer; }
    // The drawable size in pixels (differs from the window size on high-DPI screens).
    Size outputSize() const;

    // Delivers pending window events to the engine: the mouse as finger 0 in design points,
    // Escape, Backspace and the Android back key as the back key, resizes to the director.
    // F11 toggles fullscreen here; the game never sees it.
    void pumpEvents();
    // Sleeps until a window event arrives, at most `seconds` (an infinite time: until one
    // arrives); the event stays queued for pumpEvents. A signal ends the wait early too.
    void waitForEvent(double seconds);
    // Whether the window lost its picture (exposed, resized, shown again) since the last call.
    bool takeRedrawRequest();
    bool quitRequested() const { return m_quitRequested; }
    // Called with true when the window is minimised or hidden, false when it comes back:
    // the phone's background and foreground.
    void setBackgroundHandler(std::function<void(bool inBackground)> handler) {
        m_backgroundHandler = std::move(handler);
    }
    bool isInBackground() const { return m_inBackground; }
    // Called with false when the window loses the keyboard focus, true when it has it again.
    void setFocusHandler(std::function<void(bool focused)> handler) {
        m_focusHandler = std::move(handler);
    }
    // Called with the new drawable size in pixels after the director has it (a window resized).
    void setResizeHandler(std::function<void(int width, int height)> handler) {
        m_resizeHandler = std::move(handler);
    }
    // Whether presenting waits for the display's refresh (no need to sleep between frames).
    bool hasVsync() const { return m_vsync; }

    // Draws the running scene and shows it; nothing while the window is minimised or hidden.
    void renderFrame();
    // Whether the window's picture stays as drawn between frames (SDL's software renderer on
    // the window surface), so that a frame can be drawn only where it changed.
    bool keepsPictureBetweenFrames() const;
    // Draws the running scene only inside these areas of design points and shows them (only
    // them: the window system copies just those rectangles); the rest of the window keeps what
    // the last frame drew there.
    void renderFrameLimitedTo(const std::vector<Rect>& designAreas);
    // Writes what the last frame showed as a PNG file.
    bool saveScreenshot(const std::string& path) const;

private:
    static void leaveSignalsToTheProgram();
    // The window's renderer: the accelerated one with vsync, unless it is OpenGL drawn on the
    // CPU (a machine without a GPU) and nobody chose a render driver: then SDL's software one.
    void createWindowRenderer();
    void handleResize();
    // The window's own keys (F11); whether the key was one.
    bool handleWindowKey(const SDL_KeyboardEvent& key);
    // Notes the window's size and position while it is neither fullscreen, maximised nor
    // minimised: the geometry to return to and to remember.
    void noteWindowedGeometry();
    // The geometry's position when some display shows it, else centred.
    void placeOnSomeDisplay(const WindowGeometry& geometry, int& x, int& y) const;
    // Shows what the renderer drew last: the whole target, or only the rectangles a limited
    // frame drew on a window surface.
    void present();
    void setInBackground(bool inBackground);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_offscreen = nullptr;
    std::unique_ptr<SdlRenderer> m_engineRenderer;
    bool m_videoStarted = false;
    bool m_quitRequested = false;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    bool m_vsync = false;
    bool m_redrawRequested = false;
    WindowGeometry m_windowed;
    std::function<void(bool)> m_backgroundHandler;
    std::function<void(bool)> m_focusHandler;
    std::function<void(int, int)> m_resizeHandler;
};

} // namespace engine
