// Screen metrics for the 640 x 1136 portrait standard: the common scale of width-bound
// content and the notch allowance of tall screens, computed once at start-up.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

class ResolutionManager {
public:
    // Created on first call and kept for the life of the process.
    static ResolutionManager* getInstance();

    // Computes every metric from the standard size and the engine's visible size at the
    // time of the call; start-up calls it once, after setting the design resolution.
    void setStandarResolution(const engine::Size& standard);

    const engine::Size& getStandardSize() const { return standardSize; }
    const engine::Size& getWinSize() const { return winSize; }
    float getStandardScreenRatio() const { return standardScreenRatio; }
    float getCurrentScreenRatio() const { return currentScreenRatio; }
    float getScaleRatio() const { return scaleRatio; }
    float getNotchHeight() const { return notchHeight; }
    // The edge of a board cell on this screen: the standard 97 scaled, rounded up.
    int getCellSize() const;
    float getScaleCellRatio() const;

private:
    ResolutionManager() = default;
    static ResolutionManager* s_instance;

    engine::Size standardSize;
    engine::Size winSize;
    float standardScreenRatio = 0.0f;
    float currentScreenRatio = 0.0f;
    float scaleRatio = 1.0f;
    float notchHeight = 0.0f;
};

// The usable portrait window: (shorter side, longer side minus the notch allowance).
engine::Size CLDWinSize();
engine::Vec2 CLDWinCenter();
// A point given as fractions of the usable window.
engine::Vec2 CLDWinPos(float fx, float fy);
