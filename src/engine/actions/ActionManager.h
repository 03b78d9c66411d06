// Steps every running action once per tick. While a target has actions it is retained, so a
// node removed from the scene by its own action's callback lives until the action is done.
// Endless actions of a target hidden in the tree (itself or an ancestor not visible) wait,
// neither stepped nor counted as running, and go on from where they were once it is shown;
// finite ones run on while hidden (a delay and then a show on a hidden node).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. Actions added during a tick first advance on the next one.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and forgets; safe while the manager is stepping (even the action being stepped).
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);
    // Whether the next update steps an action: one is running on a target that is not paused,
    // and is finite or its target is visible in the tree.
    bool hasRunningActions() const;
    // Seconds from the last update until a running action next needs a frame: 0 when the next
    // update may change something, more while every one waits or asks for fewer frames,
    // infinity when none runs.
    double secondsUntilNextFrame() const;
    // Removes everything (used when the director shuts down).
    void removeAllActions();

private:
    // A target's actions in the order they were run. Most nodes run one action at a time, so
    // the first lives in the entry itself and only the others in a separate array; emptied
    // slots hold null until the entry is tidied.
    class Slots {
    public:
        std::size_t size() const { return m_size; }
        Action* operator[](std::size_t i) const { return i == 0 ? m_first : m_rest[i - 1]; }
        void clear(std::size_t i) { (i == 0 ? m_first : m_rest[i - 1]) = nullptr; }
        void push_back(Action* action);
        // Drops the null slots, keeping the order of the others.
        void removeNulls();

    private:
        Action* m_first = nullptr;
        std::vector<Action*> m_rest;
        uint32_t m_size = 0;
    };

    // One per target, kept by value in m_entries so that a tick walks them in one array.
    struct Entry {
        // Null once the entry is emptied, until the array is squeezed.
        Node* target = nullptr;
        Slots actions;
        // How many of `actions` the tick numbered `stepTick` steps: those that were there when
        // it began. Taken when the tick reaches the entry, or earlier when a callback adds an
        // action to it first, so the tick needs no pass over every entry beforehand.
        uint32_t stepCount = 0;
        bool paused = false;
        unsigned long long stepTick = 0;
    };

    // The entry's place in m_entries, or none.
    std::size_t findEntry(const Node* target) const;
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    // Whether `action` of `entry` steps now: endless ones only while the target can be seen.
    static bool stepsNow(const Entry& entry, const Action& action);
    void detach(std::size_t entryIndex, std::size_t index);
    // Asks the cache for what the steps of the entries after entry `e` read: the target, the
    // first action and two links of inner actions, each some entries before its turn.
    void prefetchAhead(std::size_t e, std::size_t entryCount) const;
    static constexpr std::size_t kPrefetchStride = 4;
    // The first action with the tag, or every one when `all`.
    void removeActionsByTag(int tag, Node* target, bool all);
    void compact();
    // Tidies the one entry a removal outside the tick touched, so stopping the actions of
    // every node of a scene one by one stays linear rather than walking every entry each time.
    void compactEntry(std::size_t entryIndex);
    // Drops the emptied entries of m_entries and renumbers the others in m_byTarget.
    void squeezeEntries();

    // Entries are reached by index, never held by reference across a step: an action's
    // callback may run a new one and grow the array.
    std::vector<Entry> m_entries;
    std::unordered_map<const Node*, std::size_t> m_byTarget;
    bool m_updating = false;
    unsigned long long m_tick = 0;
    // Set when an action is detached: only then has compact() anything to drop, so a tick in
    // which nothing ended skips the walk over every entry.
    bool m_needsCompact = false;
    // Entries emptied and not yet squeezed out.
    std::size_t m_deadEntries = 0;
    // Above zero while a removal walks an entry's actions: stopping one may come back here to
    // remove others, and the entries must not move or go under the walk.
    int m_removing = 0;
};

} // namespace engine
