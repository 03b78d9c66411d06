// The native callbacks the desktop host owes the game, delivered later on the main thread.
#include "host/NativeCallQueue.h"

#include <utility>

namespace host {

void NativeCallQueue::post(Call call) {
    if (call) {
        m_calls.push_back(std::move(call));
    }
}

void NativeCallQueue::deliver() {
    std::size_t due = m_calls.size();
    // Each call is taken off before it runs: it may post more, or clear the queue.
    while (due > 0 && !m_calls.empty()) {
        Call call = std::move(m_calls.front());
        m_calls.pop_front();
        --due;
        call();
    }
}

} // namespace host
