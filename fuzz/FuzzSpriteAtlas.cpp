// Fuzzes the sprite-sheet atlas loader (SpriteAtlas::parse) with property-list text.
#include "FuzzSupport.h"
#include "engine/formats/SpriteAtlas.h"

// Parses each input as an atlas and, when one comes back, looks up each frame by its own name, so
// the lookup meets whatever names the input held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::SpriteAtlas::parse(text, "fuzz/atlas.plist");
    if (atlas) {
        for (const auto& frame : atlas->getFrames()) {
            atlas->findFrame(frame.name);
        }
    }
    return 0;
}
