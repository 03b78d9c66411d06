// Routes touches and keys to listeners. The director owns the one dispatcher; the platform (or a
// test) injects input through the dispatch functions in design points.
//
// Order of listeners: fixed priorities below zero (lowest first), then listeners that follow a
// node, front-most node first (the node drawn last), then fixed priorities above zero. Listeners
// of the same node, or of the same fixed priority, keep the order in which they were added.
// A listener that follows a node hears only while its node is in the running scene; touch
// began and keys also need the node and all its ancestors visible. Nothing is delivered while
// the director runs a fade between scenes.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
public:
    // The finger id of the mouse.
    static constexpr int kMouseTouchId = 0;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // ---- Registration ----
    // Retains the listener until it is removed or `node` is destroyed. A null listener or
    // node, or a listener that is already registered, is refused with a log line.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Zero is the rank of the node-following listeners and is refused with a log line.
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Safe at any time, also from inside a callback: a removed listener hears nothing more,
    // not even later in the delivery under way.
    void removeEventListener(EventListener* listener);
    // With `recursive`, also the listeners of the node's descendants.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Also forgets every claimed touch (the director's reset uses it).
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    std::size_t getListenerCount() const { return m_listeners.size(); }

    // ---- Input ----
    // Began goes to the listeners in order until a swallowing one claims the touch; the
    // touch's later reports go only to the listeners that claimed it, in the order they did.
    // Reports for a finger that nobody claimed are ignored.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Every listener that can hear gets the key, in order, up to the first that swallows keys.
    void dispatchKey(KeyCode key, bool pressed);
    // The real mouse moved or pressed a button (its touches come through the touch functions
    // as well). Every mouse listener that can hear is told; the input observer is not: it
    // changes what is shown (a keyboard highlight goes), never what the game does.
    void dispatchMouseUsed();
    // Hears every report handed to the dispatch functions above, before any listener and
    // whether or not a listener takes it: a recording of these, given back in the same order at
    // the same ticks, plays the same run again. Null: nobody listens.
    using InputObserver = std::function<void(const InputEvent& event)>;
    void setInputObserver(InputObserver observer) { m_inputObserver = std::move(observer); }
    // Around touches the game makes itself from input the observer has already heard (the
    // keyboard's touches made from its keys): the observer hears them marked as derived. Pairs
    // nest.
    void beginDerivedInput() { ++m_derivedInputDepth; }
    void endDerivedInput() { --m_derivedInputDepth; }
    // Whether a listener holds a touch that has not ended yet (a finger down, a drag).
    bool hasTouchInProgress() const { return !m_claimedTouches.empty(); }

private:
    using ListenerList = std::vector<RefPtr<EventListener>>;

    struct ClaimedTouch {
        Touch touch;
        ListenerList claimers;
    };

    bool registerListener(EventListener* listener, Node* node, int priority);
    // Unregisters the matching listeners and hands them back, so that they are released only
    // once the list is consistent again: a listener's last release may destroy nodes, whose
    // destructors call back into the dispatcher.
    ListenerList takeListenersIf(const std::function<bool(const EventListener&)>& matches);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    // Those of `type` that can hear now, in delivery order (draw order must be fresh).
    ListenerList listenersInOrder(EventListener::Type type) const;
    void finishTouch(int id, const Vec2& location, bool cancelled);
    void notifyObserver(InputEvent::Kind kind, int id, const Vec2& location, KeyCode key) const;

    // Registered in the order of adding.
    ListenerList m_listeners;
    std::map<int, ClaimedTouch> m_claimedTouches;
    InputObserver m_inputObserver;
    int m_derivedInputDepth = 0;
};

} // namespace engine
