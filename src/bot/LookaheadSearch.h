// The lookahead bot's search: every order and place of the held pieces, each turn's cascade
// predicted by the turn predictor, the end board judged by its points and its evaluation.
#pragma once

#include "bot/BotPlacement.h"

#include <vector>

class LookaheadSearch {
public:
    // Lines of drops kept at each depth of the beam. The search makes at most this many
    // expansions per depth (a few thousand predicted turns a move), a fixed count rather than a
    // time limit so that one seed always plays the same game. Measured on 120 lomir games from
    // seed 1 on 12 cores: widths 8, 16, 32 and 64 give mean scores 2140, 2700, 3425 and 3707
    // in 5, 7, 21 and 61 s; past 32 the score rises by a twelfth for three times the time.
    static constexpr int kBeamWidth = 32;
    // A line that leaves a queue piece with no place is a game over (short of a rescue),
    // which costs every point the game would still have made.
    static constexpr double kDeadEndPenalty = 200.0;

    // `first` lists the drops on offer now (as BotPlacements lists them, the gift's included);
    // `held` the queue pieces still to place. Returns the index in `first` of the drop that
    // starts the best line, -1 when `first` is empty. Deterministic: ties go to the earlier.
    // Later turns score with `scoring`, the running game's balance.
    static int choose(const std::vector<HeldPiece>& held, const std::vector<BotPlacement>& first,
                      int beamWidth = kBeamWidth,
                      const BalanceTable::Scoring& scoring = BalanceTable::builtIn().scoring);
    // The value the search gives a line's end: points gained plus the board's evaluation.
    static double lineValue(int gained, const Board& board);
};
