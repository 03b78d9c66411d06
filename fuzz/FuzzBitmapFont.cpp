// Fuzzes the BMFont text loader (BitmapFont::parse).
#include "FuzzSupport.h"
#include "engine/formats/BitmapFont.h"

// Copies each input into a string and parses it, dropping the result, so only a failure inside the
// parser matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont::parse(text, "fuzz/font.fnt");
    return 0;
}
