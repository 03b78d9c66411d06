// Scratch folders for the simulator's tests.
#include "ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace simtests {

// Makes a uniquely named folder under the system's temporary directory and deletes it with its
// contents on destruction; if creation fails, the path stays empty and nothing is deleted.
ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "simtest-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    if (::mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    if (!m_path.empty()) {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(m_path, error);
    }
}

std::string ScratchFolder::readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that could not be opened yields an empty string.
    text << in.rdbuf();
    return text.str();
}

} // namespace simtests
