// The window loop's decisions: a frame is drawn only when its content changed or the window
// lost its picture; the loop ticks at the frame rate while something moves, sleeps until the
// earliest timed callback otherwise, and the tick after a sleep advances the time slept.
#include "app/FramePacer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Drives FramePacer with invented times in seconds, so no test sleeps or opens a window. planWait
// turns an Outlook into a shortest and a longest wait, and the pacer remembers that plan:
// tickDelta and framesToTick then accept a measured time only up to the plan plus a fixed
// allowance. The order of calls within a test therefore matters. shouldDraw keeps a separate
// memory, of the picture last drawn.
constexpr double kFrame = 1.0 / 60.0;

// Both due and spent count from the last tick, so due 0.1 with spent 0.002 leaves 0.098 to wait.
// pacedByDisplay keeps its default unless a test sets it.
FramePacer::Outlook outlook(bool everyTick, double due, double spent = 0.0) {
    FramePacer::Outlook result;
    result.everyTick = everyTick;
    result.secondsUntilDue = due;
    result.frameInterval = kFrame;
    result.secondsSinceTick = spent;
    return result;
}

TEST(FramePacerTest, DrawsOnlyWhatTheWindowDoesNotShowYet) {
    FramePacer pacer;
    // The pacer remembers the number it was last told to draw, so the same arguments give true and
    // then false; these lines cannot be reordered.
    EXPECT_TRUE(pacer.shouldDraw(7, false)) << "the first frame";
    EXPECT_FALSE(pacer.shouldDraw(7, false)) << "unchanged";
    EXPECT_TRUE(pacer.shouldDraw(8, false)) << "changed";
    EXPECT_FALSE(pacer.shouldDraw(8, false));
    // The flag forces a draw although 8 is already shown, and only for this call, as the next line
    // proves.
    EXPECT_TRUE(pacer.shouldDraw(8, true)) << "the window lost its picture";
    EXPECT_FALSE(pacer.shouldDraw(8, false));
    EXPECT_TRUE(pacer.shouldDraw(7, false)) << "back to an older picture is still a change";
}

TEST(FramePacerTest, WhileSomethingMovesTicksAtTheFrameRate) {
    FramePacer pacer;
    // The timer due in 5 s plays no part while something moves: the wait is 1/60 - 0.004, about
    // 0.0127 s, as both lower and upper limit.
    const FramePacer::Wait wait = pacer.planWait(outlook(true, 5.0, 0.004));
    EXPECT_NEAR(wait.atLeast, kFrame - 0.004, 1e-9);
    EXPECT_NEAR(wait.atMost, kFrame - 0.004, 1e-9);
    // 0.03 s is already longer than a frame, so the remainder of about -0.0133 is held at zero.
    const FramePacer::Wait late = pacer.planWait(outlook(true, 5.0, 0.03));
    EXPECT_EQ(late.atLeast, 0.0) << "a slow frame goes straight on";
    EXPECT_EQ(late.atMost, 0.0);
}

TEST(FramePacerTest, FrameShownWithVsyncNeedsNoFurtherPacing) {
    FramePacer pacer;
    // Without pacedByDisplay, the 0.002 s spent would leave about 0.0147 s to wait.
    FramePacer::Outlook shown = outlook(true, FramePacer::kForever, 0.002);
    shown.pacedByDisplay = true;
    const FramePacer::Wait wait = pacer.planWait(shown);
    EXPECT_EQ(wait.atLeast, 0.0);
    EXPECT_EQ(wait.atMost, 0.0);
}

TEST(FramePacerTest, WhenStillWaitsForTheEarliestTimedCallbackOrInput) {
    FramePacer pacer;
    const FramePacer::Wait wait = pacer.planWait(outlook(false, 0.1, 0.002));
    EXPECT_NEAR(wait.atLeast, kFrame - 0.002, 1e-9) << "input cannot tick faster than frames";
    EXPECT_NEAR(wait.atMost, 0.098, 1e-9);
    // The timer has 0.003 s left, less than the 0.0147 s left of the frame, so the upper limit is
    // raised to the lower one.
    const FramePacer::Wait soon = pacer.planWait(outlook(false, 0.005, 0.002));
    EXPECT_NEAR(soon.atMost, soon.atLeast, 1e-9) << "never sooner than the frame rate";
    const FramePacer::Wait nothing = pacer.planWait(outlook(false, FramePacer::kForever));
    EXPECT_TRUE(std::isinf(nothing.atMost)) << "only input ends the wait";
}

TEST(FramePacerTest, TickAdvancesThePlannedSleepButNotAnUnplannedPause) {
    FramePacer pacer;
    EXPECT_FLOAT_EQ(pacer.tickDelta(5.0), FramePacer::kLongestUnplannedPause)
        << "before any plan a long frame counts as the longest pause";
    // The plan counts from tick to tick: the full 5.0 s enters the cap checked below, not the
    // 4.999 s still to sleep.
    pacer.planWait(outlook(false, 5.0, 0.001));
    EXPECT_FLOAT_EQ(pacer.tickDelta(5.002), 5.002f) << "slept for the 5 s timer";
    EXPECT_FLOAT_EQ(pacer.tickDelta(2.0), 2.0f) << "woken early by input";
    EXPECT_FLOAT_EQ(pacer.tickDelta(60.0), 5.0f + FramePacer::kLongestUnplannedPause);
    EXPECT_FLOAT_EQ(pacer.tickDelta(-1.0), 0.0f);
    // A new plan replaces the old one. With everyTick set it covers a single frame, so the 5 s
    // timer no longer excuses a long gap.
    pacer.planWait(outlook(true, 5.0, 0.0));
    EXPECT_FLOAT_EQ(pacer.tickDelta(3.0), kFrame + FramePacer::kLongestUnplannedPause);
}

TEST(FramePacerTest, TicksWholeFramesAndCarriesTheRestToTheNextTick) {
    FramePacer pacer;
    // A long plan keeps the cap away from the steps below, the longest of which is only three
    // frames.
    pacer.planWait(outlook(false, 5.0, 0.0));
    struct Step {
        double measured;
        int frames;
    };
    // In frames: 1, 2.5 (the half waits), 0.2 (0.7 in all: nothing yet), 0.55 (1.25: one runs),
    // 0.7 (0.25 carried, almost a whole frame: runs now and owes the rest).
    const Step steps[] = {{kFrame, 1},        {2.5 * kFrame, 2}, {0.2 * kFrame, 0},
                          {0.55 * kFrame, 1}, {0.7 * kFrame, 1}, {3.0 * kFrame, 3}};
    for (const Step& step : steps) {
        EXPECT_EQ(pacer.framesToTick(step.measured, kFrame), step.frames) << step.measured / kFrame;
    }
    // The 0.95 frames before the last step ran as one and left -0.05; then 3.0 - 0.05 = 2.95 runs
    // as three and leaves -0.05 again.
    EXPECT_NEAR(pacer.leftOver(), -0.05 * kFrame, 1e-7) << "ran ahead by a twentieth";
    EXPECT_EQ(FramePacer::tickSeconds(3, 1.0f / 60.0f), 3.0f * (1.0f / 60.0f));
}

TEST(FramePacerTest, ASleepTicksTheFramesSleptAndAPauseOnlyTheCap) {
    FramePacer pacer;
    pacer.planWait(outlook(false, 5.0, 0.0));
    EXPECT_EQ(pacer.framesToTick(5.0, kFrame), 300) << "slept for the 5 s timer";
    pacer.planWait(outlook(true, 5.0, 0.0));
    const int capped = pacer.framesToTick(60.0, kFrame);
    // The cap is converted to frames, and kEarlyFrame is added before the cast cuts off the
    // fraction, so that an almost whole last frame still counts.
    EXPECT_EQ(capped, static_cast<int>((kFrame + FramePacer::kLongestUnplannedPause) / kFrame +
                                       FramePacer::kEarlyFrame));
}

} // namespace
