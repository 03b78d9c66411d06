// Fuzzes the PNG header reader (ImageInfo::fromBytes).
#include "FuzzSupport.h"
#include "engine/formats/ImageInfo.h"

// Feeds raw bytes to the header reader and traps when it accepts a picture whose width or height
// is not positive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const auto info = engine::ImageInfo::fromBytes(data, size, "fuzz.png");
    if (info && (info->width <= 0 || info->height <= 0)) {
        __builtin_trap();
    }
    return 0;
}
