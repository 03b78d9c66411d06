// Fuzzes the layout file reader (LayoutDocument::parse).
#include "FuzzSupport.h"
#include "engine/layout/LayoutDocument.h"

// Parses each input as a layout and, when that succeeds, looks up a node by name so the search
// runs too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto document = engine::LayoutDocument::parse(text, "fuzz.csb");
    if (document) {
        document->findNode("fuzz");
    }
    return 0;
}
