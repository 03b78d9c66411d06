// The layout of "statistics.json": its text read into the totals and the running game, with what
// could not be used, and both written back as that text.
#pragma once

#include "state/GameTally.h"
#include "state/PlayerStatistics.h"

#include <cstddef>
#include <string>

// The text is one JSON object of non-negative integers, the running game in an object of its own:
//   {"gamesPlayed":3,"totalScore":360,"averageScore":120,"bestScore":200,
//    "longestGamePieces":57,"highestNumber":7,"mBlocksMade":2,
//    "currentGame":{"score":40,"piecesPlaced":12,"highestNumber":4,"mBlocks":0}}
// "averageScore" is written for a person reading the file and worked out again from the total
// when read. "currentGame" is there while a game is being played. Reading never throws and
// never logs: it says in words what is wrong, and the caller decides what that costs the file.
class StatisticsFile {
public:
    struct Reading {
        PlayerStatistics totals;
        GameTally currentGame;
        // Why nothing in the text can be used ("empty", "not valid JSON at byte 12", "valid JSON
        // but not an object"); empty when it could be read.
        std::string unusable;
        // In a text that could be read, the fields that are unknown or whose values are not
        // what they count (a negative number, text, a highest number past M) were dropped, and
        // count as 0: how many, and the first of them in words ("bestScore (not a
        // non-negative integer)").
        std::size_t droppedCount = 0;
        std::string firstDropped;
    };

    static Reading read(const std::string& text);
    // The text of `totals` and, when it is open, of `currentGame`, ending with a line break.
    static std::string write(const PlayerStatistics& totals, const GameTally& currentGame);
};
