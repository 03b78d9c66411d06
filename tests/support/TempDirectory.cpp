// A fresh temporary directory for one test.
#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {

TempDirectory::TempDirectory() {
    std::error_code error;
    // The overload with an error code does not throw, so a system without a usable temporary
    // folder reaches the fallback below.
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) {
        base = "/tmp";
    }
    std::string pattern = base + "/fusecell-test-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable,
    // null-terminated copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* created = mkdtemp(buffer.data());
    m_path = created != nullptr ? std::string(created) + "/" : base + "/";
}

TempDirectory::~TempDirectory() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

} // namespace testsupport
