// Sends the process's standard error to /dev/null for as long as it lives.
#pragma once

namespace engine {

// System libraries under SDL (ALSA, PulseAudio, Wayland) print their own complaints straight
// to file descriptor 2 when a device is missing; the program says what matters in one line of
// its own, so the probe that may fail runs with their output muted.
class StderrMute {
public:
    StderrMute();
    ~StderrMute();
    StderrMute(const StderrMute&) = delete;
    StderrMute& operator=(const StderrMute&) = delete;

private:
    int m_saved = -1;
};

} // namespace engine
