// Playback order: each tick with its recorded frames, then the input that followed it, up to the
// recorded end (or the last event of a run that has none).
#include "replay/ReplayPlayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks playback by turning each callback into a word and comparing the whole sequence. The
// helper at builds an event for a given tick, each test fills a log by hand, and playLog plays it
// and adds a last word for what play returned.
ReplayEvent at(std::uint64_t tick, int finger) {
    ReplayEvent event;
    event.tick = tick;
    event.input.finger = finger;
    return event;
}

std::vector<std::string> playLog(const ReplayLog& log, int stopAfter = -1) {
    std::vector<std::string> seen;
    int ticks = 0;
    ReplayPlayer player(
        [&](int frames) {
            // The number is the tick's frame count, not its position in the run.
            seen.push_back("tick" + std::to_string(frames));
            ++ticks;
        },
        [&](const ReplayEvent& event) {
            seen.push_back("event" + std::to_string(event.input.finger));
        },
        [&] { return stopAfter >= 0 && ticks >= stopAfter; });
    const bool finished = player.play(log);
    seen.push_back(finished ? "finished" : "stopped");
    return seen;
}

TEST(ReplayPlayerTest, TicksWithTheirFramesThenTheInputThatFollowedThem) {
    ReplayLog log;
    log.events = {at(0, 1), at(2, 2), at(2, 3), at(3, 4)};
    // Only ticks 2 and 4 have an entry, so ticks 1, 3 and 5 play with one frame. Event 1 carries
    // tick 0 and therefore comes before the first tick.
    log.longTicks = {{2, 5}, {4, 3}};
    log.ended = true;
    log.endTick = 5;
    const std::vector<std::string> expected = {"event1", "tick1",  "tick5", "event2", "event3",
                                               "tick1",  "event4", "tick3", "tick1",  "finished"};
    EXPECT_EQ(playLog(log), expected);
}

TEST(ReplayPlayerTest, WithoutAnEndItStopsAfterTheLastThingRecorded) {
    ReplayLog log;
    log.events = {at(1, 7)};
    // The long tick at 3 lies after the event at 1, so three ticks are played and the last has two
    // frames.
    log.longTicks = {{3, 2}};
    const std::vector<std::string> expected = {"tick1", "event7", "tick1", "tick2", "finished"};
    EXPECT_EQ(playLog(log), expected);
    EXPECT_EQ(ReplayPlayer::lastTick(ReplayLog()), 0u);
}

TEST(ReplayPlayerTest, AStopRequestEndsThePlaybackEarly) {
    ReplayLog log;
    log.ended = true;
    log.endTick = 100;
    const std::vector<std::string> expected = {"tick1", "tick1", "stopped"};
    EXPECT_EQ(playLog(log, 2), expected);
}

} // namespace
