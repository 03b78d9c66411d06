// Stop waker: a self-pipe the stop signal handler writes to, and a thread that reads it.
#include "app/StopWaker.h"

#include "app/StopSignals.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler writes any other byte.
constexpr char kEndByte = 'e';

} // namespace

StopWaker::StopWaker() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        // The loop still sees the stop flag, only after its wait ends by itself.
        std::fprintf(stderr, "fusecell: no pipe to wake the frame loop on a stop signal\n");
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    // The handler must never block on a full pipe.
    ::fcntl(m_writeEnd, F_SETFL, O_NONBLOCK);
    m_watcher = std::thread([this] { watch(); });
    StopSignals::setWakeDescriptor(m_writeEnd);
}

StopWaker::~StopWaker() {
    if (m_writeEnd < 0) {
        return;
    }
    StopSignals::setWakeDescriptor(-1);
    ssize_t written = -1;
    do {
        written = ::write(m_writeEnd, &kEndByte, 1);
    } while (written < 0 && errno == EINTR);
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void StopWaker::watch() const {
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(m_readEnd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || byte == kEndByte) {
            return;
        }
        // Any event ends the wait; the loop then sees the stop flag.
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
}
