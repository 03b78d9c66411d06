// Action manager: entries per target in the order they first ran an action.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Prefetch.h"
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
        entry.stepCount = static_cast<uint32_t>(entry.actions.size());
    }
}

} // namespace

void ActionManager::Slots::push_back(Action* action) {
    if (m_size == 0) {
        m_first = action;
    } else {
        m_rest.push_back(action);
    }
    ++m_size;
}

void ActionManager::Slots::removeNulls() {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_size; ++i) {
        if (Action* action = (*this)[i]) {
            (kept == 0 ? m_first : m_rest[kept - 1]) = action;
            ++kept;
        }
    }
    m_size = kept;
    if (kept == 0) {
        m_first = nullptr;
    }
    m_rest.resize(kept > 0 ? kept - 1 : 0);
}

void ActionManager::prefetchAhead(std::size_t e, std::size_t entryCount) const {
    // Far ahead, the target and the first action, which the entry names; nearer, the inner
    // actions their hints lead to, one link deeper at each stage, by when the link above has
    // arrived. Read before entry e steps, so every action reached is still held.
    if (e + 3 * kPrefetchStride < entryCount) {
        const Entry& entry = m_entries[e + 3 * kPrefetchStride];
        // A node's first line: what the actions' setters and the visibility test touch.
        prefetchObject(entry.target, 1);
        prefetchObject(entry.actions.size() != 0 ? entry.actions[0] : nullptr);
    }
    if (e + 2 * kPrefetchStride < entryCount) {
        const Entry& entry = m_entries[e + 2 * kPrefetchStride];
        if (const Action* action = entry.actions.size() != 0 ? entry.actions[0] : nullptr) {
            prefetchObject(action->getStepHint(), 3);
        }
    }
    if (e + kPrefetchStride < entryCount) {
        const Entry& entry = m_entries[e + kPrefetchStride];
        if (const Action* action = entry.actions.size() != 0 ? entry.actions[0] : nullptr) {
            if (const Action* inner = action->getStepHint()) {
                prefetchObject(inner->getStepHint());
            }
        }
    }
}

ActionManager::~ActionManager() {
    removeAllActions();
}

std::size_t ActionManager::findEntry(const Node* target) const {
    const auto found = m_byTarget.find(target);
    return found == m_byTarget.end() ? kNoEntry : found->second;
}

bool ActionManager::stepsNow(const Entry& entry, const Action& action) {
    return !action.isEndless() || entry.target->isVisibleInTree();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    std::size_t index = findEntry(target);
    if (index == kNoEntry) {
        index = m_entries.size();
        m_entries.emplace_back();
        m_entries.back().target = target;
        m_entries.back().paused = paused;
        target->retain();
        m_byTarget[target] = index;
    }
    Entry& entry = m_entries[index];
    if (m_updating) {
        // Counted before the new action joins: it first advances on the next tick.
        takeStepCount(entry, m_tick);
    }
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(std::size_t entryIndex, std::size_t index) {
    Slots& actions = m_entries[entryIndex].actions;
    Action* action = actions[index];
    actions.clear(index);
    m_needsCompact = true;
    // Nothing of the entry is held past here: stopping may run code that adds entries.
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const Slots& actions = m_entries[e].actions;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (actions[i] == action) {
                detach(e, i);
                compactEntry(e);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const std::size_t e = findEntry(target);
    if (e == kNoEntry) {
        return;
    }
    ++m_removing;
    for (std::size_t i = 0; i < m_entries[e].actions.size(); ++i) {
        if (m_entries[e].actions[i] != nullptr) {
            detach(e, i);
        }
    }
    --m_removing;
    compactEntry(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, true);
}

void ActionManager::removeActionsByTag(int tag, Node* target, bool all) {
    const std::size_t e = findEntry(target);
    if (e == kNoEntry || tag == Action::kInvalidTag) {
        return;
    }
    ++m_removing;
    for (std::size_t i = 0; i < m_entries[e].actions.size(); ++i) {
        const Action* action = m_entries[e].actions[i];
        if (action != nullptr && action->getTag() == tag) {
            detach(e, i);
            if (!all) {
                break;
            }
        }
    }
    --m_removing;
    compactEntry(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const std::size_t e = findEntry(target);
    if (e == kNoEntry || tag == Action::kInvalidTag) {
        return nullptr;
    }
    const Slots& actions = m_entries[e].actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] != nullptr && actions[i]->getTag() == tag) {
            return actions[i];
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const std::size_t e = findEntry(target);
    if (e == kNoEntry) {
        return 0;
    }
    const Slots& actions = m_entries[e].actions;
    std::size_t count = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        count += actions[i] != nullptr ? 1 : 0;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    const std::size_t e = findEntry(target);
    if (e != kNoEntry) {
        m_entries[e].paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    const std::size_t e = findEntry(target);
    if (e != kNoEntry) {
        m_entries[e].paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const std::size_t e = findEntry(target);
    return e != kNoEntry && m_entries[e].paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    ++m_tick;
    // An action added during this tick waits for the next one, whether its target comes
    // before or after the one whose callback added it: entries added now lie past
    // `entryCount`, and each entry's count is taken before anything can join it. No entry is
    // dropped or moved while the tick runs, so indices stay put.
    const std::size_t entryCount = m_entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        prefetchAhead(e, entryCount);
        if (m_entries[e].target == nullptr) {
            continue;
        }
        takeStepCount(m_entries[e], m_tick);
        for (std::size_t i = 0;; ++i) {
            // Looked up again after every step: a callback may have grown the array.
            const Entry& entry = m_entries[e];
            if (i >= entry.stepCount || entry.paused) {
                break;
            }
            Action* action = entry.actions[i];
            // Asked per action: one stepped before it may have shown or hidden the target.
            if (action == nullptr || !stepsNow(entry, *action)) {
                continue;
            }
            // The manager's reference may go during the step (the action or a call in it stops
            // the action); this one keeps it, and everything it owns, alive until the step ends.
            action->retain();
            action->step(dt);
            if (!action->isEndless() && m_entries[e].actions[i] == action && action->isDone()) {
                detach(e, i);
            }
            action->release();
        }
    }
    m_updating = false;
    compact();
}

bool ActionManager::hasRunningActions() const {
    for (const Entry& entry : m_entries) {
        if (entry.target == nullptr || entry.paused) {
            continue;
        }
        for (std::size_t i = 0; i < entry.actions.size(); ++i) {
            const Action* action = entry.actions[i];
            if (action != nullptr && stepsNow(entry, *action)) {
                return true;
            }
        }
    }
    return false;
}

double ActionManager::secondsUntilNextFrame() const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const Entry& entry : m_entries) {
        if (entry.target == nullptr || entry.paused) {
            continue;
        }
        for (std::size_t i = 0; i < entry.actions.size(); ++i) {
            const Action* action = entry.actions[i];
            if (action != nullptr && stepsNow(entry, *action)) {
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
    if (m_updating || m_removing > 0 || !m_needsCompact) {
        return;
    }
    m_needsCompact = false;
    std::vector<Node*> released;
    for (Entry& entry : m_entries) {
        if (entry.target == nullptr) {
            continue;
        }
        entry.actions.removeNulls();
        if (entry.actions.size() == 0) {
            m_byTarget.erase(entry.target);
            released.push_back(entry.target);
            entry.target = nullptr;
            ++m_deadEntries;
        }
    }
    squeezeEntries();
    // Released last: a target's destructor may come back here to remove its own actions.
    for (Node* target : released) {
        target->release();
    }
}

void ActionManager::compactEntry(std::size_t entryIndex) {
    // The tick's own compact() tidies it, once, when the tick ends; so does an outer removal.
    if (m_updating || m_removing > 0) {
        return;
    }
    Entry& entry = m_entries[entryIndex];
    if (entry.target == nullptr) {
        return;
    }
    entry.actions.removeNulls();
    if (entry.actions.size() != 0) {
        return;
    }
    Node* target = entry.target;
    m_byTarget.erase(target);
    entry.target = nullptr;
    // Squeezed once half the entries are empty, so a long run of removals costs linear time.
    if (++m_deadEntries * 2 > m_entries.size()) {
        squeezeEntries();
    }
    // Released last: a target's destructor may come back here to remove its own actions.
    target->release();
}

void ActionManager::squeezeEntries() {
    if (m_deadEntries == 0) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].target == nullptr) {
            continue;
        }
        if (kept != i) {
            m_entries[kept] = std::move(m_entries[i]);
            m_byTarget[m_entries[kept].target] = kept;
        }
        ++kept;
    }
    m_entries.resize(kept);
    m_deadEntries = 0;
}

void ActionManager::removeAllActions() {
    ++m_removing;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        for (std::size_t i = 0; i < m_entries[e].actions.size(); ++i) {
            if (m_entries[e].target != nullptr && m_entries[e].actions[i] != nullptr) {
                detach(e, i);
            }
        }
    }
    --m_removing;
    compact();
}

} // namespace engine
