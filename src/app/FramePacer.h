// The window loop's decisions, apart from SDL so that tests can drive them: whether a frame is
// worth drawing, how long to wait before the next tick, and how many whole frames that tick
// advances (game time moves only in whole frames, so a run is a list of ticks that can be
// recorded and played again).
#pragma once

#include <cstdint>
#include <limits>

class FramePacer {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // A frame that took this much longer than the loop planned to wait (a debugger stop, a
    // suspended laptop) counts as only this much longer, so the game never jumps ahead by
    // seconds at once.
    static constexpr double kLongestUnplannedPause = 0.1;

    // What the loop knows once a tick and its drawing are done.
    struct Outlook {
        // The scene or the host may change something on every tick.
        bool everyTick = false;
        // The earliest timed callback of the scene or the host, counted from the tick.
        double secondsUntilDue = kForever;
        double frameInterval = 1.0 / 60.0;
        // Spent since the tick began (ticking, drawing).
        double secondsSinceTick = 0.0;
        // The frame just shown waited for the display's refresh: that already paced it.
        bool pacedByDisplay = false;
    };

    // How long to wait before the next tick, from now. Not before `atLeast`, so that no more
    // than one tick runs per frame interval however much input arrives; at most `atMost`, and
    // sooner when an input event comes in (kForever: only an event ends the wait).
    struct Wait {
        double atLeast = 0.0;
        double atMost = 0.0;
    };

    // True when the frame's content differs from what the window shows, or the window lost
    // its picture; the content then counts as shown.
    bool shouldDraw(uint64_t contentHash, bool windowNeedsRedraw);
    // At the frame rate while something changes every tick; otherwise until the earliest
    // timed callback is due, or for ever when none is.
    Wait planWait(const Outlook& outlook);
    // The time the next tick advances, from the time measured since the last one.
    float tickDelta(double measuredSeconds) const;
    // The whole frames of `frameInterval` the loop ticks now, 0 for none yet: the time measured
    // since the last call (capped as tickDelta caps it) joins what earlier calls left over. A
    // frame that is almost due (kEarlyFrame of it still to come) runs now rather than one wait
    // later; the time it ran ahead is taken from the next.
    int framesToTick(double measuredSeconds, double frameInterval);
    // What a tick of `frames` frames advances: the one formula the window loop and a replay share.
    static float tickSeconds(int frames, float frameInterval);
    // Real time measured but not yet ticked (below zero: ticked ahead).
    double leftOver() const { return m_leftOver; }

    static constexpr double kEarlyFrame = 0.25;

private:
    uint64_t m_shownHash = 0;
    bool m_hasShown = false;
    double m_plannedWait = 0.0;
    double m_leftOver = 0.0;
};
