// Frame pacer: redraw on change, tick at the frame rate while something moves, else sleep
// until the next timed callback.
#include "app/FramePacer.h"

#include <algorithm>
#include <cmath>

bool FramePacer::shouldDraw(uint64_t contentHash, bool windowNeedsRedraw) {
    if (m_hasShown && contentHash == m_shownHash && !windowNeedsRedraw) {
        return false;
    }
    m_hasShown = true;
    m_shownHash = contentHash;
    return true;
}

FramePacer::Wait FramePacer::planWait(const Outlook& outlook) {
    Wait wait;
    if (!outlook.pacedByDisplay) {
        wait.atLeast = std::max(0.0, outlook.frameInterval - outlook.secondsSinceTick);
    }
    if (outlook.everyTick) {
        wait.atMost = wait.atLeast;
    } else {
        const double untilDue = outlook.secondsUntilDue - outlook.secondsSinceTick;
        wait.atMost = std::max(wait.atLeast, untilDue);
    }
    // What the next tick may advance is counted from the tick just run, like the measurement.
    m_plannedWait = wait.atMost + outlook.secondsSinceTick;
    return wait;
}

float FramePacer::tickDelta(double measuredSeconds) const {
    const double longest = m_plannedWait + kLongestUnplannedPause;
    return static_cast<float>(std::clamp(measuredSeconds, 0.0, longest));
}

int FramePacer::framesToTick(double measuredSeconds, double frameInterval) {
    if (!(frameInterval > 0.0)) {
        return 1;
    }
    m_leftOver += static_cast<double>(tickDelta(measuredSeconds));
    const double whole = std::floor(m_leftOver / frameInterval + kEarlyFrame);
    const int frames = static_cast<int>(std::max(0.0, whole));
    m_leftOver -= frames * frameInterval;
    return frames;
}

float FramePacer::tickSeconds(int frames, float frameInterval) {
    return static_cast<float>(frames) * frameInterval;
}
