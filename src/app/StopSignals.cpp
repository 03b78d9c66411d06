// Signal handlers that only record the request to stop.
#include "app/StopSignals.h"

namespace {

volatile std::sig_atomic_t g_receivedSignal = 0;

extern "C" void recordStopSignal(int signalNumber) {
    g_receivedSignal = signalNumber;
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
