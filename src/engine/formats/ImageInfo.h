// The pixel size of a picture file, read from its header without decoding any pixels, so that
// headless runs know texture sizes without an image library.
//
// Accepted subset: PNG only. The 8-byte signature, then the IHDR chunk as the first chunk:
// length 13, type "IHDR", width and height (big-endian, 1..2^31-1), a bit depth and colour type
// pair that PNG allows, compression, filter and interlace methods 0 / 0 / 0 or 1, and a CRC that
// matches. Nothing after the IHDR chunk is read.
// Refused: other formats, a file shorter than the 33 bytes up to the end of IHDR, any IHDR
// field outside the above.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct ImageInfo {
    int width = 0;
    int height = 0;

    // The bytes a header needs: signature (8) + chunk length and type (8) + IHDR data (13) +
    // CRC (4).
    static constexpr std::size_t kHeaderSize = 33;

    // Reads the header from the start of a file's bytes; `sourceName` names them in the log
    // line given on any fault.
    static std::optional<ImageInfo> fromBytes(const unsigned char* data, std::size_t size,
                                              const std::string& sourceName);
    static std::optional<ImageInfo> fromBytes(const std::string& bytes,
                                              const std::string& sourceName);
    // Reads only the header of a file found through the resource search paths.
    static std::optional<ImageInfo> loadFile(const std::string& path);
};

} // namespace engine
