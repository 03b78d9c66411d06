// Proves that a folder takes data: a file of our own is made there, a few bytes written and the
// file removed again.
#pragma once

#include <string>

namespace engine {

// Made empty alone, a file on a full disk would pass (a new name needs no data block), so the
// probe writes bytes and closes, where a full disk shows.
class WriteProbe {
public:
    // `name` starts the probe file's name, which this process's id ends, so two programs
    // probing one folder never remove each other's file; it never follows a link. False with the
    // system's reason when the folder does not take the bytes.
    static bool canWriteIn(const std::string& folder, const std::string& name, std::string& reason);
};

} // namespace engine
