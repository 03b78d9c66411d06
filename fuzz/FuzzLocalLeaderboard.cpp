// Fuzzes the desktop leaderboard's file loading (LocalLeaderboard::load on a scratch file).
#include "FuzzSupport.h"
#include "engine/services/DamagedFile.h"
#include "host/LocalLeaderboard.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    host::HostOptions options;
    options.dataDirectory = fuzz::scratchDirectory();
    options.output = [](const std::string&) {};
    options.notice = [](const std::string&) {};
    host::LocalLeaderboard board(options);
    if (!fuzz::writeFile(board.getPath(), data, size)) {
        return 0;
    }
    if (board.load()) {
        const auto scores = board.getScores("fusecell-leaderboard-score");
        (void)scores;
    }
    // A damaged input is renamed or copied aside; each input starts from an empty folder.
    std::remove(board.getPath().c_str());
    std::remove(engine::DamagedFile::pathFor(board.getPath()).c_str());
    return 0;
}
