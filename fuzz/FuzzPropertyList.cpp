// Fuzzes the XML property-list parser (PropertyList::parse) and walks the tree it gives.
#include "FuzzSupport.h"
#include "engine/formats/PropertyList.h"

namespace {

// Reads every value the way the loaders do, so each accessor sees every kind.
void walk(const engine::PlistValue& value) {
    value.asBool();
    value.asInteger();
    value.asReal();
    value.asString();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.isDict()) {
            value.find(value.keyAt(i));
        }
        walk(value.at(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    walk(engine::PropertyList::parse(text, "fuzz.plist"));
    return 0;
}
