// Lowers the largest file this process may write while it lives, the way a full disk stops a
// write midway; works for root too, unlike permissions.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    // Writes past `bytes` fail with EFBIG instead of raising SIGXFSZ.
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    struct sigaction m_previousAction {};
    bool m_active = false;
};

} // namespace testsupport
