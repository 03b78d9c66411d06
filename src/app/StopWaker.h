// Ends the window loop's wait for events at once when a stop signal arrives: SDL's wait
// carries on through signals, so the handler writes to a pipe and a small thread turns that
// into an SDL event.
#pragma once

#include <thread>

class StopWaker {
public:
    // Needs SDL's video started: the event it sends goes to SDL's queue.
    StopWaker();
    ~StopWaker();
    StopWaker(const StopWaker&) = delete;
    StopWaker& operator=(const StopWaker&) = delete;

private:
    void watch() const;

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::thread m_watcher;
};
