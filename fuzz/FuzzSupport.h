// What the fuzz targets share: a quiet log and a scratch file for the loaders that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Drops the log lines (every rejected input logs one, and printing them would slow the run).
void silenceLog();

// A private directory made once per process, with a trailing '/'.
const std::string& scratchDirectory();

// Replaces `path` with exactly these bytes; false when the file cannot be written.
bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
