// Puts something other than a plain small file where a loader expects its file: a FIFO, a
// directory, a huge sparse file or an empty file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class SpecialFile {
public:
    enum class Kind { eFifo, eDirectory, eOversized, eEmpty };

    // Larger than any limit of the loaders: 2 GiB, sparse, so it costs no disk space.
    static constexpr std::int64_t kOversizedBytes = std::int64_t{1} << 31;

    // Every kind, for table tests over all of them.
    static const std::vector<Kind>& allKinds();
    static const char* nameOf(Kind kind);

    // Creates `kind` at `path`; false (with a test failure) when the system refuses.
    static bool make(Kind kind, const std::string& path);
    // A sparse regular file of `bytes` bytes.
    static bool makeSparse(const std::string& path, std::int64_t bytes);
};

} // namespace testsupport
