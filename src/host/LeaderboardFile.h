// The layout of "leaderboard.json": its text read into boards, with what could not be used, and
// boards written back as that text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

// The text is one JSON object from leaderboard id to its scores, best first:
//   {"fusecell-leaderboard-score":[420,310,95]}
// Reading it never throws and never logs: it says in words what is wrong, and the leaderboard
// decides what that costs the file and what the player is told.
class LeaderboardFile {
public:
    using Boards = std::map<std::string, std::vector<int64_t>>;

    struct Reading {
        // Each board best first, at most the maximum asked for.
        Boards boards;
        // Why nothing in the text can be used ("empty", "not valid JSON at line 3, column 5",
        // "valid JSON but not an object of boards (an array)"); empty when it could be read.
        std::string unusable;
        // In a text that could be read, the boards that are not lists and the entries that are
        // not signed 64-bit integers were dropped: how many, and the first of them in words
        // ("the board x's entry "120" (not an integer)").
        std::size_t droppedCount = 0;
        std::string firstDropped;
    };

    // Reads `text`, keeping at most `maxEntries` scores of each board (the best ones).
    static Reading read(const std::string& text, std::size_t maxEntries);
    // The text of `boards`, ending with a line break.
    static std::string write(const Boards& boards);
};

} // namespace host
