// Fuzzes the services file loader (ServiceConfig::loadFromFile on a scratch file).
#include "FuzzSupport.h"
#include "platform/ServiceConfig.h"

#include <cstdio>

// Writes each input to one scratch file, loads it into a fresh config and deletes the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    // Needs no separator, as the directory ends in a slash.
    static const std::string path = fuzz::scratchDirectory() + "services.json";
    if (!fuzz::writeFile(path, data, size)) {
        return 0;
    }
    ServiceConfig config;
    config.loadFromFile(path);
    std::remove(path.c_str());
    return 0;
}
