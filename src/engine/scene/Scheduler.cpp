// Scheduler: a flat list of entries in the order they were scheduled.
#include "engine/scene/Scheduler.h"

#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

// Runs the callbacks of nodes from one vector that update() walks in order, adding the tick's time
// to each active entry and handing the due ones to fire(). While that walk runs, m_updating turns
// compact() into a no-op, so removal only sets a flag and indices stay put until the walk ends.
// Lookups by key and target therefore pass over flagged entries. The two queries near the end read
// the same timing fields, so a frame loop can tell whether a tick is needed now or how long it may
// wait.
Scheduler::Entry* Scheduler::find(const std::string& key, const Node* target) {
    for (Entry& entry : m_entries) {
        if (!entry.removed && entry.target == target && entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // A refused call returns before the lookup, so an entry already under this key keeps running
    // unchanged.
    if (!callback || target == nullptr) {
        return;
    }
    Entry fresh;
    fresh.target = target;
    fresh.key = key;
    fresh.callback = std::move(callback);
    fresh.interval = std::max(0.0f, interval);
    // The first call is not part of `repeat`: with 2, the first two calls count it down to 0 and
    // the third removes the entry.
    fresh.remaining = repeat;
    fresh.delay = std::max(0.0f, delay);
    fresh.waitingForDelay = delay > 0.0f;
    fresh.paused = paused;
    if (Entry* existing = find(key, target)) {
        // Rescheduling keeps the place in the order but starts the timing afresh.
        *existing = std::move(fresh);
        return;
    }
    m_entries.push_back(std::move(fresh));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Entry* entry = find(key, target)) {
        entry->removed = true;
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return !entry.removed && entry.target == target && entry.key == key;
    });
}

// Marks only entries that exist now; one scheduled later takes the `paused` it is given.
void Scheduler::pauseTarget(const Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
}

void Scheduler::fire(Entry& entry, float dt) {
    // The callback may unschedule or reschedule itself, or schedule others (which can move
    // the entry list), so it runs from a copy and the entry is not touched afterwards.
    Callback callback = entry.callback;
    if (entry.remaining != kRepeatForever) {
        // Flagged before the callback runs, so a callback that schedules its own key again gets a
        // new entry at the end of the list.
        if (entry.remaining == 0) {
            entry.removed = true;
        } else {
            --entry.remaining;
        }
    }
    callback(dt);
}

void Scheduler::update(float dt) {
    m_updating = true;
    // Callbacks may append entries but cannot shrink the list during the walk, so this earlier
    // count stays a valid bound.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Skipped before any time is added, so a resumed entry goes on from where it stopped.
        if (m_entries[i].removed || m_entries[i].paused) {
            continue;
        }
        Entry& entry = m_entries[i];
        entry.elapsed += std::max(0.0f, dt);
        if (entry.waitingForDelay) {
            if (entry.elapsed + FiniteTimeAction::kTimeEpsilon < entry.delay) {
                continue;
            }
            entry.waitingForDelay = false;
            const auto since = static_cast<float>(entry.elapsed);
            // The interval starts at the delayed first call; time beyond the delay is not carried
            // over.
            entry.elapsed = 0.0;
            fire(m_entries[i], since);
            continue;
        }
        if (entry.elapsed + FiniteTimeAction::kTimeEpsilon < entry.interval) {
            continue;
        }
        // Read before the remainder is cut: with an interval of 0.5 and 1.7 elapsed, 1.2 would be
        // left but 0.5 is kept, so the next tick calls once more, not twice.
        const auto since = static_cast<float>(entry.elapsed);
        // Keep the excess so an interval keeps its rhythm, but never owe more than one call.
        entry.elapsed = entry.interval > 0.0f
                            ? std::min<double>(entry.elapsed - entry.interval, entry.interval)
                            : 0.0;
        // The epsilon lets a call come slightly early, which would leave a small negative
        // remainder.
        if (entry.elapsed < 0.0) {
            entry.elapsed = 0.0;
        }
        fire(m_entries[i], since);
    }
    m_updating = false;
    compact();
}

bool Scheduler::hasEveryTickCallback(const std::function<bool(const Node*)>& counts) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        const bool everyTick = entry.interval <= 0.0f && !entry.waitingForDelay;
        return everyTick && !entry.removed && !entry.paused && (!counts || counts(entry.target));
    });
}

double Scheduler::secondsUntilNextTimedCallback(const TimerCounts& counts) const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const Entry& entry : m_entries) {
        const bool timed = entry.interval > 0.0f || entry.waitingForDelay;
        if (!timed || entry.removed || entry.paused) {
            continue;
        }
        if (counts && !counts(entry.target, entry.key)) {
            continue;
        }
        // An interval of 2 with 0.5 elapsed gives 1.5 seconds.
        const double wait = entry.waitingForDelay ? entry.delay : entry.interval;
        earliest = std::min(earliest, std::max(0.0, wait - entry.elapsed));
    }
    return earliest;
}

void Scheduler::compact() {
    if (m_updating) {
        return;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return entry.removed; }),
                    m_entries.end());
}

} // namespace engine
