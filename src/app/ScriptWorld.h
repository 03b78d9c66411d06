// What a game script needs from the place it runs in: frames and screenshots.
#pragma once

#include <string>

// The program runs scripts in its headless loop (the desktop host updated, PNG screenshots);
// tests run them on director ticks alone. Both pass time in frames of 1/60 s only.
class ScriptWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    virtual ~ScriptWorld() = default;
    // Runs one frame of kFrame seconds.
    virtual void runFrame() = 0;
    // True when the run should end now (the program was asked to stop).
    virtual bool stopRequested() const { return false; }
    // Writes a picture of the last frame as `fileName` (a plain name) where pictures go; false
    // with the reason in `error`.
    virtual bool writeScreenshot(const std::string& fileName, std::string& error) = 0;
};
