// The event bus: subscription bookkeeping and synchronous delivery that survives re-entry.
#include "engine/services/EventBus.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Keeps the delivery depth right however a delivery ends.
class DeliveryScope {
public:
    explicit DeliveryScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DeliveryScope() { --m_depth; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    // A reference, so that the scope changes the bus's own counter.
    int& m_depth;
};

} // namespace

EventBus& EventBus::shared() {
    static EventBus bus;
    return bus;
}

EventBus::ObserverId EventBus::addObserver(const void* owner, const std::string& name,
                                           Handler handler) {
    if (name.empty() || !handler) {
        return 0;
    }
    // Ids start at 1 and go up, even across clear(), so 0 stays free to mean a refusal and an old
    // id does not match a newer subscription.
    const ObserverId id = m_nextId++;
    m_observers.push_back(Observer{id, owner, name, std::move(handler), false});
    return id;
}

// Marks the entry instead of erasing it, because an erase in mid-delivery would shift the elements
// that post() walks by index. An unknown id changes nothing.
void EventBus::removeObserver(ObserverId id) {
    for (Observer& observer : m_observers) {
        if (observer.id == id) {
            observer.removed = true;
        }
    }
    compactIfIdle();
}

void EventBus::removeObserver(const void* owner, const std::string& name) {
    for (Observer& observer : m_observers) {
        if (observer.owner == owner && observer.name == name) {
            observer.removed = true;
        }
    }
    compactIfIdle();
}

void EventBus::removeAllObservers(const void* owner) {
    for (Observer& observer : m_observers) {
        if (observer.owner == owner) {
            observer.removed = true;
        }
    }
    compactIfIdle();
}

// The depth counts nested posts, since a handler may post again. While it is above zero nothing is
// erased, so the vector can grow but not shrink and `end` stays a valid bound.
void EventBus::post(const std::string& name) {
    {
        DeliveryScope scope(m_deliveryDepth);
        // Observers appended from here on lie beyond this bound and wait for the next post.
        const size_t end = m_observers.size();
        for (size_t index = 0; index < end; ++index) {
            const Observer& observer = m_observers[index];
            if (observer.removed || observer.name != name) {
                continue;
            }
            // A copy, because the handler may subscribe others and so move the vector it
            // lives in.
            const Handler handler = observer.handler;
            handler();
        }
    }
    // Outside the block, so the scope has already lowered the depth. After a nested post it is
    // still above zero, and the outermost post does the erasing. If a handler throws, marked
    // entries wait for the next compaction.
    compactIfIdle();
}

size_t EventBus::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [&name](const Observer& observer) {
            // During a delivery, marked entries can still be in the vector.
            return !observer.removed && observer.name == name;
        }));
}

void EventBus::clear() {
    for (Observer& observer : m_observers) {
        observer.removed = true;
    }
    compactIfIdle();
}

void EventBus::compactIfIdle() {
    if (m_deliveryDepth > 0) {
        return;
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const Observer& observer) { return observer.removed; }),
                      m_observers.end());
}

} // namespace engine
