// A listener that follows touches one finger at a time. Began decides whether the listener
// claims the finger; only a claimed finger's moves, end or cancel reach it later.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

#include <functional>

namespace engine {

class EventListenerTouchOneByOne : public EventListener {
public:
    // Returns true to claim the touch.
    using BeganCallback = std::function<bool(const Touch& touch)>;
    using TouchCallback = std::function<void(const Touch& touch)>;

    // Construct through create() (or createObject), which hands the reference to the pool.
    EventListenerTouchOneByOne();
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    // Unset callbacks are skipped; a listener without onTouchBegan never claims.
    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    // A swallowing listener that claims a touch hides it from every listener ranked after it.
    bool isSwallowTouches() const { return m_swallowTouches; }
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }

protected:
    ~EventListenerTouchOneByOne() override;

private:
    bool m_swallowTouches = false;
};

} // namespace engine
