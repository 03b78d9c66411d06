// Muting standard error around a noisy probe.
#include "engine/sdl/StderrMute.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

StderrMute::StderrMute() {
    // Text buffered before the mute still goes to the real standard error.
    std::fflush(stderr);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0) {
        return;
    }
    // If this fails, m_saved is -1: nothing is redirected and the destructor restores nothing.
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved >= 0) {
        ::dup2(devNull, STDERR_FILENO);
    }
    ::close(devNull);
}

StderrMute::~StderrMute() {
    if (m_saved < 0) {
        return;
    }
    // Flushed before descriptor 2 is restored, so text buffered while muted is dropped too.
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

} // namespace engine
