// Timed callbacks of nodes: every tick, at an interval, or once after a delay, by key.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` with the time since its last call, every `interval` seconds (every tick
    // when 0), `repeat` more times after the first (kRepeatForever for no end), the first
    // time after `delay`. A key already scheduled on the target is replaced. Entries added
    // during a tick first run on the next one.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

    // ---- What the frame loop asks ----
    // Whether a callback runs on every tick (paused ones do not count). `counts` may leave out
    // targets whose per-tick callback has nothing left to do; without it every target counts.
    bool hasEveryTickCallback(const std::function<bool(const Node*)>& counts = {}) const;
    // Seconds until the earliest callback that waits for its interval or delay is due (0 when
    // the next tick runs it); infinity when none waits. `counts` may leave out callbacks, by
    // target and key, that would change nothing for now; without it every callback counts.
    using TimerCounts = std::function<bool(const Node*, const std::string& key)>;
    double secondsUntilNextTimedCallback(const TimerCounts& counts = {}) const;

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        float interval = 0.0f;
        unsigned remaining = kRepeatForever;
        float delay = 0.0f;
        double elapsed = 0.0;
        bool waitingForDelay = false;
        bool paused = false;
        bool removed = false;
    };

    Entry* find(const std::string& key, const Node* target);
    void fire(Entry& entry, float dt);
    void compact();

    std::vector<Entry> m_entries;
    bool m_updating = false;
};

} // namespace engine
