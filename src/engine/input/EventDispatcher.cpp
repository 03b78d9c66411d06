// Input routing: listener ranking, claiming and swallowing, and registration changes that stay
// safe while a delivery is under way (every delivery walks a retained snapshot).
#include "engine/input/EventDispatcher.h"

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerMouse.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// In the running scene, and with `requireShown` also visible together with every ancestor.
bool isInRunningScene(const Node* node, bool requireShown) {
    // Ends up as the topmost ancestor, or the node itself when it has no parent. A null node
    // leaves it null, which never equals a running scene.
    const Node* root = nullptr;
    for (const Node* p = node; p != nullptr; p = p->getParent()) {
        if (requireShown && !p->isVisible()) {
            return false;
        }
        root = p;
    }
    const Node* running = Director::shared().getRunningScene();
    return running != nullptr && root == running;
}

// Checked twice for a delivery: when the snapshot is built and again just before each call, since
// callbacks run in between can change the answer. Began, keys and mouse use pass `requireShown`
// true. Moves, ends and cancels pass false, so a node hidden in mid-touch still hears its finger
// finish.
bool canHear(const EventListener& listener, bool requireShown) {
    if (!listener.isRegistered() || !listener.isEnabled() || listener.isPaused()) {
        return false;
    }
    const Node* target = listener.getSceneGraphTarget();
    // Fixed-priority listeners have no node, so neither the running scene nor visibility limits
    // them.
    return target == nullptr || isInRunningScene(target, requireShown);
}

// True when `root` is `node` or one of its ancestors.
bool isInSubtree(const Node* node, const Node* root) {
    // The walk starts at `node` itself, so a node counts as part of its own subtree.
    for (const Node* p = node; p != nullptr; p = p->getParent()) {
        if (p == root) {
            return true;
        }
    }
    return false;
}

// Selects listeners for removal and pausing by node. One with a fixed priority never matches, so
// only removeEventListener or removeAllEventListeners takes it out.
bool followsTarget(const EventListener& listener, const Node* node, bool recursive) {
    const Node* target = listener.getSceneGraphTarget();
    if (target == nullptr) {
        return false;
    }
    // The search climbs from the listener's target towards `node`, so its cost follows the depth
    // of the target and not the size of the subtree.
    return recursive ? isInSubtree(target, node) : target == node;
}

bool inputBlocked() {
    return Director::shared().isInTransition();
}

// The cast is unchecked: pass only listeners of type eTouchOneByOne. Claimers qualify because they
// are gathered from listenersInOrder with that type.
EventListenerTouchOneByOne& asTouchListener(EventListener& listener) {
    return static_cast<EventListenerTouchOneByOne&>(listener);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Done in the body, while the members are still alive, because releasing a listener can
    // destroy nodes that call back into this object.
    removeAllEventListeners();
}

// ---- Registration ----

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node == nullptr) {
        Log::print("EventDispatcher: listener without a node refused");
        return false;
    }
    return registerListener(listener, node, 0);
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (priority == 0) {
        Log::print("EventDispatcher: fixed priority 0 is the rank of node listeners; refused");
        return false;
    }
    return registerListener(listener, nullptr, priority);
}

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    if (listener == nullptr) {
        Log::print("EventDispatcher: null listener refused");
        return false;
    }
    // A listener holds one target and one priority, so it can have only one registration. To
    // change its rank, remove it and add it again.
    if (listener->m_registered) {
        Log::print("EventDispatcher: listener added twice; refused");
        return false;
    }
    listener->m_registered = true;
    // Pausing belongs to the registration and starts afresh here, whereas the enabled switch is
    // left as the caller set it.
    listener->m_paused = false;
    listener->m_target = node;
    listener->m_fixedPriority = priority;
    // Appending gives equal ranks their order of adding. A listener added from a callback is not
    // in the snapshot being walked, so it first hears the next report.
    m_listeners.emplace_back(listener);
    return true;
}

// Splits the list in one pass and keeps the order of what stays. Callers drop the returned list at
// the end of their statement, after m_listeners has been replaced.
EventDispatcher::ListenerList
EventDispatcher::takeListenersIf(const std::function<bool(const EventListener&)>& matches) {
    ListenerList taken;
    ListenerList kept;
    for (RefPtr<EventListener>& entry : m_listeners) {
        if (matches(*entry)) {
            // Snapshots and claimer lists may still hold this listener. Clearing the flag makes
            // canHear refuse it there too.
            entry->m_registered = false;
            entry->m_paused = false;
            // The target is not retained, so it must not outlive the registration: the node may be
            // in the middle of its destructor.
            entry->m_target = nullptr;
            entry->m_fixedPriority = 0;
            taken.push_back(std::move(entry));
        } else {
            kept.push_back(std::move(entry));
        }
    }
    m_listeners = std::move(kept);
    return taken;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    takeListenersIf([listener](const EventListener& entry) { return &entry == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr || m_listeners.empty()) {
        return;
    }
    takeListenersIf([node, recursive](const EventListener& entry) {
        return followsTarget(entry, node, recursive);
    });
}

void EventDispatcher::removeAllEventListeners() {
    // Moved out first, so that whatever the releases destroy finds an empty dispatcher.
    const std::map<int, ClaimedTouch> claimed = std::exchange(m_claimedTouches, {});
    takeListenersIf([](const EventListener&) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

// Touches only listeners registered now; one added to the node later starts unpaused. The state is
// a flag and not a count, so one resume undoes any number of pauses.
void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (node == nullptr) {
        return;
    }
    for (RefPtr<EventListener>& entry : m_listeners) {
        if (followsTarget(*entry, node, recursive)) {
            entry->m_paused = paused;
        }
    }
}

// Sorts three groups apart and joins them. Fixed priorities 2, -1 and -5 with nodes at draw orders
// 3 and 7 come out as -5, -1, node 7, node 3, 2. The result holds its own references, so callbacks
// may change m_listeners while it is walked.
EventDispatcher::ListenerList EventDispatcher::listenersInOrder(EventListener::Type type) const {
    ListenerList before;
    ListenerList sceneGraph;
    ListenerList after;
    for (const RefPtr<EventListener>& entry : m_listeners) {
        if (entry->getType() != type || !canHear(*entry, true)) {
            continue;
        }
        // Node listeners carry priority 0, so the target has to be tested before the sign of the
        // priority.
        if (entry->m_target != nullptr) {
            sceneGraph.push_back(entry);
        } else if (entry->m_fixedPriority < 0) {
            before.push_back(entry);
        } else {
            after.push_back(entry);
        }
    }
    const auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                     [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         // Greater comes first because the node drawn last lies in front.
                         return a->m_target->getDrawOrder() > b->m_target->getDrawOrder();
                     });
    ListenerList ordered = std::move(before);
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

// ---- Input ----

void EventDispatcher::notifyObserver(InputEvent::Kind kind, int id, const Vec2& location,
                                     KeyCode key) const {
    if (m_inputObserver) {
        // The depth is a counter, so with nested pairs reports stay marked as derived until the
        // outermost one ends.
        m_inputObserver(InputEvent{kind, id, location, key, m_derivedInputDepth > 0});
    }
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    notifyObserver(InputEvent::Kind::eTouchBegan, id, location, KeyCode::eUnknown);
    if (inputBlocked()) {
        return;
    }
    const auto previous = m_claimedTouches.find(id);
    if (previous != m_claimedTouches.end()) {
        // The platform lost the end of that touch; its claimers still need to hear it finish.
        Log::print("EventDispatcher: touch %d began again before it ended; cancelling it", id);
        finishTouch(id, previous->second.touch.getLocation(), true);
    }
    // Comes after the cancel above, whose callbacks may have rearranged the nodes that are about
    // to be ranked.
    Director::shared().updateDrawOrder();
    const Touch touch(id, location);
    ListenerList claimers;
    for (const RefPtr<EventListener>& entry :
         listenersInOrder(EventListener::Type::eTouchOneByOne)) {
        // An earlier callback may have removed, hidden or moved this one's node.
        if (!canHear(*entry, true)) {
            continue;
        }
        EventListenerTouchOneByOne& listener = asTouchListener(*entry);
        // A copy: the callback may replace itself.
        const EventListenerTouchOneByOne::BeganCallback began = listener.onTouchBegan;
        if (!began || !began(touch)) {
            continue;
        }
        // Several listeners can share a touch. If A claims without swallowing and B claims and
        // swallows, the claimers are A and B, and a listener C ranked after them is never asked.
        claimers.push_back(entry);
        if (listener.isSwallowTouches()) {
            break;
        }
    }
    if (!claimers.empty()) {
        // emplace does not replace an existing entry, so one that a callback stored under this id
        // has to go first.
        m_claimedTouches.erase(id);
        m_claimedTouches.emplace(id, ClaimedTouch{touch, std::move(claimers)});
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    notifyObserver(InputEvent::Kind::eTouchMoved, id, location, KeyCode::eUnknown);
    // The claim survives a blocked move, so the later end or cancel can still clear it.
    if (inputBlocked()) {
        return;
    }
    const auto found = m_claimedTouches.find(id);
    if (found == m_claimedTouches.end()) {
        return;
    }
    // Stored in the map and not just in the copy, because a repeated began cancels the touch at
    // this last known position.
    found->second.touch.moveTo(location);
    // Copies: a callback may end this touch or clear the dispatcher.
    const Touch touch = found->second.touch;
    const ListenerList claimers = found->second.claimers;
    for (const RefPtr<EventListener>& entry : claimers) {
        if (!canHear(*entry, false)) {
            continue;
        }
        const EventListenerTouchOneByOne::TouchCallback moved =
            asTouchListener(*entry).onTouchMoved;
        if (moved) {
            moved(touch);
        }
    }
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    notifyObserver(InputEvent::Kind::eTouchEnded, id, location, KeyCode::eUnknown);
    // No check for a transition here: finishTouch has to drop the claim even while input is
    // blocked.
    finishTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    notifyObserver(InputEvent::Kind::eTouchCancelled, id, location, KeyCode::eUnknown);
    finishTouch(id, location, true);
}

void EventDispatcher::finishTouch(int id, const Vec2& location, bool cancelled) {
    const auto found = m_claimedTouches.find(id);
    if (found == m_claimedTouches.end()) {
        return;
    }
    Touch touch = found->second.touch;
    touch.moveTo(location);
    const ListenerList claimers = std::move(found->second.claimers);
    // Erased before any callback runs, so a callback that starts a touch with the same id finds no
    // old claim, and hasTouchInProgress no longer counts this one.
    m_claimedTouches.erase(found);
    // During a fade the touch is forgotten unheard: its claimers belong to the leaving scene.
    if (inputBlocked()) {
        return;
    }
    for (const RefPtr<EventListener>& entry : claimers) {
        if (!canHear(*entry, false)) {
            continue;
        }
        EventListenerTouchOneByOne& listener = asTouchListener(*entry);
        const EventListenerTouchOneByOne::TouchCallback finished =
            cancelled ? listener.onTouchCancelled : listener.onTouchEnded;
        if (finished) {
            finished(touch);
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    notifyObserver(pressed ? InputEvent::Kind::eKeyPressed : InputEvent::Kind::eKeyReleased,
                   kMouseTouchId, Vec2(), key);
    if (inputBlocked()) {
        return;
    }
    Director::shared().updateDrawOrder();
    for (const RefPtr<EventListener>& entry : listenersInOrder(EventListener::Type::eKeyboard)) {
        if (!canHear(*entry, true)) {
            continue;
        }
        auto& listener = static_cast<EventListenerKeyboard&>(*entry);
        const EventListenerKeyboard::KeyCallback callback =
            pressed ? listener.onKeyPressed : listener.onKeyReleased;
        if (callback) {
            callback(key);
        }
        // Read after the callback, so a change made there already counts for this key. A
        // swallowing listener stops the key even when it has no callback set.
        if (listener.isSwallowKeys()) {
            break;
        }
    }
}

void EventDispatcher::dispatchMouseUsed() {
    if (inputBlocked()) {
        return;
    }
    Director::shared().updateDrawOrder();
    // Unlike keys and touches, mouse use cannot be swallowed, so the loop always runs to the end.
    for (const RefPtr<EventListener>& entry : listenersInOrder(EventListener::Type::eMouse)) {
        if (!canHear(*entry, true)) {
            continue;
        }
        const EventListenerMouse::MouseCallback used =
            static_cast<EventListenerMouse&>(*entry).onMouseUsed;
        if (used) {
            used();
        }
    }
}

} // namespace engine
