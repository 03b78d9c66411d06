// The application object: the start-up sequence, background and foreground.
#pragma once

#include <memory>

class FuseCellApplication {
public:
    // The drawing-surface attributes the view is asked to have.
    struct SurfaceAttributes {
        int redBits = 8;
        int greenBits = 8;
        int blueBits = 8;
        int alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
        int multisamplingCount = 0;
    };

    static constexpr const char* kWindowTitle = "FuseCell";
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;

    // The native entry hook: logs under the tag "main", then makes the one application object,
    // replacing any earlier one.
    static void nativeEntryHook();
    // The object the entry hook made, or null before it ran.
    static FuseCellApplication* instance();
    // Drops the object (the program's end, and tests).
    static void destroyInstance();

    SurfaceAttributes initGLContextAttrs() const;
    // The start-up sequence; returns true.
    bool applicationDidFinishLaunching();
    // Only the engine's animation stops and starts: every turn already ended with a save.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The C generator's seed at start-up: the current time unless the program gives one.
    void setRandomSeedOverride(unsigned seed);

private:
    FuseCellApplication() = default;
    void addSearchPaths();
    void loadSpriteSheets();
    void preloadLayouts();
    void seedRandomGenerators();
    void startAdBridge();
    void runFirstScene();

    bool m_hasSeedOverride = false;
    unsigned m_seedOverride = 0;
};
