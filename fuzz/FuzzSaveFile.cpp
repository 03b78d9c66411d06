// Fuzzes the save file's record parser (SaveFile::decode) with raw bytes.
#include "FuzzSupport.h"
#include "state/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    SavedGame game;
    std::string whyInvalid;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (SaveFile::decode(bytes, game, whyInvalid)) {
        // A game that was taken must be saved and read back unchanged. The record itself may
        // differ (stored piece sizes and reserved bytes are not trusted), so the check is on
        // the rewritten record.
        const std::string saved = SaveFile::encode(game);
        SavedGame again;
        if (!SaveFile::decode(saved, again, whyInvalid) || SaveFile::encode(again) != saved) {
            __builtin_trap();
        }
    }
    return 0;
}
