// How good a board is to play on, in points, for the lookahead bot: room, merges in waiting
// and whether the pieces still to come can fit.
#pragma once

#include "model/Board.h"

#include <cstdint>

class BoardEvaluation {
public:
    // Which piece shapes fit somewhere on a board, at any rotation a player can tap to.
    struct Fits {
        int squares = 0;
        int triples = 0;
        int diagonals = 0;
        int dominoes = 0;
        int freeCells = 0;
        // Empty cells with no empty neighbour: only a single block fits there.
        int isolatedCells = 0;
    };

    static Fits fitsOn(uint64_t occupied);
    // The board's worth beside the points already made; higher is better.
    static double value(const Board& board);
};
