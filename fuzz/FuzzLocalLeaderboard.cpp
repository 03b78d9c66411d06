// Fuzzes the desktop leaderboard's file loading (LocalLeaderboard::load on a scratch file).
#include "FuzzSupport.h"
#include "host/LocalLeaderboard.h"

#include <cstdio>

// Writes each input to the board's own file, loads it and, if that succeeds, asks for the scores.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    host::HostOptions options;
    options.dataDirectory = fuzz::scratchDirectory();
    options.output = [](const std::string&) {};
    host::LocalLeaderboard board(options);
    if (!fuzz::writeFile(board.getPath(), data, size)) {
        return 0;
    }
    if (board.load()) {
        const auto scores = board.getScores("fusecell-leaderboard-score");
        (void)scores;
    }
    // Runs after a refused load too, so no input leaves its file for the next one.
    std::remove(board.getPath().c_str());
    return 0;
}
