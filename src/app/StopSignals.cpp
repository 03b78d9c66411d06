// Signal handlers that only record the request to stop.
#include "app/StopSignals.h"

#include <cerrno>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_receivedSignal = 0;
volatile std::sig_atomic_t g_wakeDescriptor = -1;

extern "C" void recordStopSignal(int signalNumber) {
    g_receivedSignal = signalNumber;
    const int fd = g_wakeDescriptor;
    if (fd >= 0) {
        // write() is safe in a handler; errno is kept for the code the signal interrupted.
        const int savedErrno = errno;
        const char byte = 's';
        const ssize_t written = ::write(fd, &byte, 1);
        static_cast<void>(written);
        errno = savedErrno;
    }
}

} // namespace

StopSignals::StopSignals() {
    g_receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGINT, &action, &m_previousInt);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGINT, &m_previousInt, nullptr);
}

bool StopSignals::stopRequested() {
    return g_receivedSignal != 0;
}

int StopSignals::receivedSignal() {
    return g_receivedSignal;
}

void StopSignals::setWakeDescriptor(int fd) {
    g_wakeDescriptor = fd;
}
