// fusecell-save-check: the kill test's look at a data folder after a kill.
//
//   fusecell-save-check DIR [SCRIPT]
//
// Prints what data.sav holds in one line; exits 1 naming each torn or refused file (data.sav,
// settings.json, leaderboard.json, statistics.json, a file the game set aside), 2 on a wrong
// command line. With SCRIPT it writes the game script that checks the next start resumes the
// folder's game.
#include "SaveCheck.h"
#include "engine/services/AtomicFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fusecell-save-check DIR [SCRIPT]\n");
        return 2;
    }
    const SaveCheck check = SaveCheck::inspect(argv[1]);
    std::printf("%s\n", check.summary().c_str());
    for (const std::string& problem : check.problems()) {
        std::fprintf(stderr, "fusecell-save-check: %s\n", problem.c_str());
    }
    if (!check.whole()) {
        return 1;
    }
    if (argc == 3 && !engine::AtomicFile::write(argv[2], check.resumeScript())) {
        std::fprintf(stderr, "fusecell-save-check: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
