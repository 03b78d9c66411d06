// SIGTERM and SIGINT as a request to stop, seen by the frame loops between frames.
#pragma once

#include <csignal>

// While an instance lives, the two signals set a flag instead of killing the process, so the
// program leaves its loop at the next frame and shuts down in order (scene, textures, mixer,
// host, lock) with exit code 0. The previous handlers come back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether either signal arrived since this instance was made.
    static bool stopRequested();
    // The signal that asked to stop, or 0.
    static int receivedSignal();
    // A pipe's write end that the handler also writes one byte to (-1: none), so that a loop
    // asleep in a wait that signals do not end can be woken.
    static void setWakeDescriptor(int fd);

private:
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
};
