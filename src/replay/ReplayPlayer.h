// Plays a recorded run back: the same ticks with the same frames, each followed by the input
// that followed it when the run was recorded.
#pragma once

#include "replay/ReplayLog.h"

#include <cstdint>
#include <functional>

class ReplayPlayer {
public:
    using TickFunction = std::function<void(int frames)>;
    using DeliverFunction = std::function<void(const ReplayEvent& event)>;
    using StopFunction = std::function<bool()>;

    ReplayPlayer(TickFunction tick, DeliverFunction deliver, StopFunction stop = {});

    // Runs up to the recorded end, or up to the last event or long tick of a run without one.
    // False when `stop` ended it early.
    bool play(const ReplayLog& log);
    // The ticks run so far.
    std::uint64_t ticks() const { return m_ticks; }

    // The tick the playback stops after.
    static std::uint64_t lastTick(const ReplayLog& log);

private:
    TickFunction m_tick;
    DeliverFunction m_deliver;
    StopFunction m_stop;
    std::uint64_t m_ticks = 0;
};
