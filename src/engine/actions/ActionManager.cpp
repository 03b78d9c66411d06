// Action manager: entries per target in the order they first ran an action.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Fixes the entry's step count for the running tick, unless already fixed.
template <typename Entry>
void takeStepCount(Entry& entry, unsigned long long tick) {
    if (entry.stepTick != tick) {
        entry.stepTick = tick;
        entry.stepCount = entry.actions.size();
    }
}

} // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    const auto found = m_byTarget.find(target);
    return found == m_byTarget.end() ? nullptr : found->second;
}

bool ActionManager::stepsNow(const Entry& entry, const Action& action) {
    return !action.isEndless() || entry.target->isVisibleInTree();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        entry = new Entry();
        entry->target = target;
        entry->paused = paused;
        target->retain();
        entry->index = m_entries.size();
        m_entries.push_back(entry);
        m_byTarget[target] = entry;
    }
    if (m_updating) {
        // Counted before the new action joins: it first advances on the next tick.
        takeStepCount(*entry, m_tick);
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    m_needsCompact = true;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    for (Entry* entry : m_entries) {
        if (entry == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i] == action) {
                detach(*entry, i);
                compactEntry(*entry);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] != nullptr) {
            detach(*entry, i);
        }
    }
    compactEntry(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, true);
}

void ActionManager::removeActionsByTag(int tag, Node* target, bool all) {
    Entry* entry = findEntry(target);
    if (entry == nullptr || tag == Action::kInvalidTag) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
            detach(*entry, i);
            if (!all) {
                break;
            }
        }
    }
    compactEntry(*entry);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = findEntry(target);
    if (entry == nullptr || tag == Action::kInvalidTag) {
        return nullptr;
    }
    for (Action* action : entry->actions) {
        if (action != nullptr && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = findEntry(target);
    return entry != nullptr && entry->paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    ++m_tick;
    // An action added during this tick waits for the next one, whether its target comes
    // before or after the one whose callback added it: entries added now lie past
    // `entryCount`, and each entry's count is taken before anything can join it.
    const std::size_t entryCount = m_entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = m_entries[e];
        if (entry == nullptr) {
            continue;
        }
        takeStepCount(*entry, m_tick);
        for (std::size_t i = 0; i < entry->stepCount && !entry->paused; ++i) {
            Action* action = entry->actions[i];
            // Asked per action: one stepped before it may have shown or hidden the target.
            if (action == nullptr || !stepsNow(*entry, *action)) {
                continue;
            }
            // The manager's reference may go during the step (the action or a call in it stops
            // the action); this one keeps it, and everything it owns, alive until the step ends.
            action->retain();
            action->step(dt);
            if (!action->isEndless() && entry->actions[i] == action && action->isDone()) {
                detach(*entry, i);
            }
            action->release();
        }
    }
    m_updating = false;
    compact();
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry* entry) {
        return entry != nullptr && !entry->paused &&
               std::any_of(entry->actions.begin(), entry->actions.end(), [entry](const Action* a) {
                   return a != nullptr && stepsNow(*entry, *a);
               });
    });
}

double ActionManager::secondsUntilNextFrame() const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const Entry* entry : m_entries) {
        if (entry == nullptr || entry->paused) {
            continue;
        }
        for (const Action* action : entry->actions) {
            if (action != nullptr && stepsNow(*entry, *action)) {
                earliest = std::min(earliest, action->secondsUntilNextFrame());
                if (earliest <= 0.0) {
                    return 0.0;
                }
            }
        }
    }
    return earliest;
}

void ActionManager::compact() {
    if (m_updating || !m_needsCompact) {
        return;
    }
    m_needsCompact = false;
    std::vector<Node*> released;
    for (Entry*& entry : m_entries) {
        if (entry == nullptr) {
            continue;
        }
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            m_byTarget.erase(entry->target);
            released.push_back(entry->target);
            delete entry;
            entry = nullptr;
        }
    }
    squeezeEntries();
    // Released last: a target's destructor may come back here to remove its own actions.
    for (Node* target : released) {
        target->release();
    }
}

void ActionManager::compactEntry(Entry& entry) {
    if (m_updating) {
        // The tick's own compact() tidies it, once, when the tick ends.
        return;
    }
    auto& actions = entry.actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (!actions.empty()) {
        return;
    }
    Node* target = entry.target;
    m_byTarget.erase(target);
    m_entries[entry.index] = nullptr;
    delete &entry;
    // Squeezed once half the slots are empty, so a long run of removals costs linear time.
    if (++m_deadEntries * 2 > m_entries.size()) {
        squeezeEntries();
    }
    // Released last: a target's destructor may come back here to remove its own actions.
    target->release();
}

void ActionManager::squeezeEntries() {
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), nullptr), m_entries.end());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_entries[i]->index = i;
    }
    m_deadEntries = 0;
}

void ActionManager::removeAllActions() {
    for (Entry* entry : m_entries) {
        if (entry == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i] != nullptr) {
                detach(*entry, i);
            }
        }
    }
    compact();
}

} // namespace engine
