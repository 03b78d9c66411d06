// A scoped RLIMIT_FSIZE with SIGXFSZ ignored, so an oversized write fails instead of killing.
#include "support/FileSizeLimit.h"

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, &m_previousAction) != 0) {
        return;
    }
    rlimit lowered = m_previous;
    lowered.rlim_cur = bytes;
    m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    if (!m_active) {
        ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
}

FileSizeLimit::~FileSizeLimit() {
    if (m_active) {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
}

} // namespace testsupport
