// Fuzzes the settings store's file loading (SettingsStore::open on a scratch file).
#include "FuzzSupport.h"
#include "engine/services/SettingsStore.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    static const std::string path = fuzz::scratchDirectory() + "settings.json";
    // A damaged file is moved aside, so the file is written afresh for every input.
    if (!fuzz::writeFile(path, data, size)) {
        return 0;
    }
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.open(path);
    store.getBool("music", false);
    store.getInt("highscore", 0);
    store.close();
    std::remove(path.c_str());
    return 0;
}
