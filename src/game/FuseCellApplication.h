// The application object: the start-up sequence, background and foreground.
#pragma once

#include <memory>
#include <optional>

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
    // What start-up loads, in its order: the resource search paths, the sprite sheets and the
    // layout files preloaded once.
    static constexpr const char* kSearchPaths[] = {"res",        "res/Block",    "res/Common",
                                                   "res/Font",   "res/GamePlay", "res/Pause",
                                                   "res/PlayOn", "res/Particle"};
    static constexpr const char* kSpriteSheets[] = {"res/block.plist", "res/common.plist",
                                                    "res/playon.plist", "res/pause.plist",
                                                    "res/gameplay.plist"};
    static constexpr const char* kLayouts[] = {"MainScene.csb", "PauseLayer.csb",
                                               "GameoverLayer.csb", "PlayOnLayer.csb",
                                               "ChanceLayer.csb"};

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
    // Sound and music for this run only, whatever the saved choice: applied the moment the
    // preferences are read, before the first scene can start a sound or the music.
    void setPreferenceOverrides(std::optional<bool> soundOn, std::optional<bool> musicOn);

private:
    FuseCellApplication() = default;
    void addSearchPaths();
    void loadSpriteSheets();
    void preloadLayouts();
    void seedRandomGenerators();
    void loadPreferences();
    void startMusic();
    void startAdBridge();
    void runFirstScene();

    bool m_hasSeedOverride = false;
    unsigned m_seedOverride = 0;
    std::optional<bool> m_soundOverride;
    std::optional<bool> m_musicOverride;
};
