// Replay playback: ticks and input in their recorded order.
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <utility>

// Playback steps a tick counter from zero to the last recorded tick, delivering the events stamped
// with the current count before it runs the next tick. The callbacks passed in here do the actual
// work, and an empty one is skipped.
ReplayPlayer::ReplayPlayer(TickFunction tick, DeliverFunction deliver, StopFunction stop)
    : m_tick(std::move(tick)), m_deliver(std::move(deliver)), m_stop(std::move(stop)) {}

std::uint64_t ReplayPlayer::lastTick(const ReplayLog& log) {
    if (log.ended) {
        return log.endTick;
    }
    // Both lists must be in tick order: a last event at 12 and a last long tick at 15 give 15.
    std::uint64_t last = log.events.empty() ? 0 : log.events.back().tick;
    if (!log.longTicks.empty()) {
        last = std::max(last, log.longTicks.back().tick);
    }
    return last;
}

bool ReplayPlayer::play(const ReplayLog& log) {
    const std::uint64_t last = lastTick(log);
    auto event = log.events.begin();
    auto longTick = log.longTicks.begin();
    m_ticks = 0;
    while (true) {
        for (; event != log.events.end() && event->tick == m_ticks; ++event) {
            if (m_deliver) {
                m_deliver(*event);
            }
        }
        // Checked after delivery, so events stamped with the last tick still arrive.
        if (m_ticks >= last) {
            return true;
        }
        if (m_stop && m_stop()) {
            return false;
        }
        int frames = 1;
        if (longTick != log.longTicks.end() && longTick->tick == m_ticks + 1) {
            frames = longTick->frames;
            ++longTick;
        }
        ++m_ticks;
        if (m_tick) {
            m_tick(frames);
        }
    }
}
