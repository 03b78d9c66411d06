// Steps every running action once per tick. While a target has actions it is retained, so a
// node removed from the scene by its own action's callback lives until the action is done.
// Endless actions of a target hidden in the tree (itself or an ancestor not visible) wait,
// neither stepped nor counted as running, and go on from where they were once it is shown;
// finite ones run on while hidden (a delay and then a show on a hidden node).
#pragma once

#include <cstddef>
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
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;
        // How many of `actions` the tick numbered `stepTick` steps: those that were there when
        // it began. Taken when the tick reaches the entry, or earlier when a callback adds an
        // action to it first, so the tick needs no pass over every entry beforehand.
        std::size_t stepCount = 0;
        unsigned long long stepTick = 0;
        // Where the entry sits in m_entries, so dropping it needs no search.
        std::size_t index = 0;
        bool paused = false;
    };

    Entry* findEntry(const Node* target) const;
    // Whether `action` of `entry` steps now: endless ones only while the target can be seen.
    static bool stepsNow(const Entry& entry, const Action& action);
    void detach(Entry& entry, std::size_t index);
    // The first action with the tag, or every one when `all`.
    void removeActionsByTag(int tag, Node* target, bool all);
    void compact();
    // Tidies the one entry a removal outside the tick touched, so stopping the actions of
    // every node of a scene one by one stays linear rather than walking every entry each time.
    void compactEntry(Entry& entry);
    // Drops the emptied slots of m_entries and renumbers the entries.
    void squeezeEntries();

    std::vector<Entry*> m_entries;
    std::unordered_map<const Node*, Entry*> m_byTarget;
    bool m_updating = false;
    unsigned long long m_tick = 0;
    // Set when an action is detached: only then has compact() anything to drop, so a tick in
    // which nothing ended skips the walk over every entry.
    bool m_needsCompact = false;
    // Slots of m_entries emptied by compactEntry and not yet squeezed out.
    std::size_t m_deadEntries = 0;
};

} // namespace engine
