// Fuzzes the particle emitter loader (ParticleConfig::parse) with property-list text.
#include "FuzzSupport.h"
#include "engine/formats/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig::parse(text, "fuzz/emitter.plist");
    return 0;
}
