// The native callbacks the desktop host owes the game, delivered later on the main thread.
#pragma once

#include <deque>
#include <functional>

namespace host {

// A phone's Java side answers from its own threads and posts the native calls to the game's
// thread; the host keeps that shape: its Java methods never call back into the game while the
// game is still inside the call, they post here, and DesktopHost::update delivers.
class NativeCallQueue {
public:
    using Call = std::function<void()>;

    void post(Call call);
    // Runs the calls posted before this delivery began, oldest first. Calls posted while it
    // runs wait for the next delivery, so a callback that provokes another cannot loop forever
    // inside one frame.
    void deliver();
    // Drops every waiting call (the host is being taken down).
    void clear() { m_calls.clear(); }
    std::size_t size() const { return m_calls.size(); }

private:
    std::deque<Call> m_calls;
};

} // namespace host
