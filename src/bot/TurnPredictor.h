// Works out on model data what dropping a piece does this turn: the merge passes, the combo
// bonus, M explosions, line and golden clears, and what the board looks like afterwards.
#pragma once

#include "model/BalanceTable.h"
#include "model/Board.h"
#include "model/Group.h"

struct TurnOutcome {
    // Points the turn adds to the score, the combo bonus included.
    int score = 0;
    int freeCells = 0;
    // Pairs of touching cells left holding the same number (1..6).
    int mergeChances = 0;
    // Highest ordinary number placed or made (1..6), 7 when an M block was made.
    int highestNumber = 0;
    int mBlocks = 0;
    Board boardAfter;
};

class TurnPredictor {
public:
    // `piece` as it will be dropped (its rotation taken as is), its matrix index 0 over cell
    // (column, row). The placement must be one the drop rule takes. In the tutorial the game
    // counts no merge steps, so there is no combo bonus and no M bonus. The bonuses are those
    // of `scoring`, the running game's balance.
    static TurnOutcome
    predict(const Board& board, const Group& piece, int column, int row, bool tutorial = false,
            const BalanceTable::Scoring& scoring = BalanceTable::builtIn().scoring);
    static int mergeChances(const Board& board);
};
