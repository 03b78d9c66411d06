// Fuzzes the statistics' file loading (GameStatistics::open on a scratch file), then one game
// counted and written over what was read.
#include "FuzzSupport.h"
#include "state/GameStatistics.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    static const std::string path = fuzz::scratchDirectory() + GameStatistics::kFileName;
    // A damaged file is moved aside, so the file is written afresh for every input.
    if (!fuzz::writeFile(path, data, size)) {
        return 0;
    }
    GameStatistics& statistics = GameStatistics::shared();
    statistics.open(path);
    statistics.startGame(GameTally{}, GameTally{10, 2, 3, 0});
    statistics.noteNumberMade(7);
    statistics.finishGame(GameTally{120, 14, 0, 1});
    statistics.describe();
    statistics.close();
    std::remove(path.c_str());
    return 0;
}
