// The event bus: synchronous named messages that carry no object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventBus {
public:
    using Handler = std::function<void()>;
    using ObserverId = std::uint64_t;

    // The one bus of the process; game code reaches it from anywhere, as it does on the phone.
    static EventBus& shared();

    // Subscribes `owner` to `name`. The same owner may subscribe to several names; the id
    // identifies this one subscription. Returns 0 for an empty name or handler.
    ObserverId addObserver(const void* owner, const std::string& name, Handler handler);

    // Unsubscribes. Safe inside a delivery: a removed observer is not called again, even later
    // in the delivery that is under way.
    void removeObserver(ObserverId id);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);

    // Delivers `name` to its observers in subscription order, synchronously. Observers added
    // during the delivery are first called by the next post.
    void post(const std::string& name);

    // Number of live subscriptions to `name` (for tests and diagnostics).
    size_t observerCount(const std::string& name) const;

    // Drops every subscription (tests start from a clean bus).
    void clear();

private:
    struct Observer {
        ObserverId id;
        const void* owner;
        std::string name;
        Handler handler;
        bool removed;
    };

    void compactIfIdle();

    std::vector<Observer> m_observers;
    ObserverId m_nextId = 1;
    int m_deliveryDepth = 0;
};

} // namespace engine
