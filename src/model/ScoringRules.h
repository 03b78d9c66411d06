// The fixed scoring rules of the game in one place: the state, the game layer, the effects and
// the bot all read them here. The tunable numbers (the M bonus, the combo factor, the gift
// threshold) are in BalanceTable.
#pragma once

#include <cstdint>

struct ScoringRules {
    // Every block that lands or leaves the board.
    static constexpr int kPointsPerBlock = 1;
    // Merge steps of one cascade that count as a combo (a text, a gift step, a bonus).
    static constexpr int kComboMinimum = 2;

    // The bonus of a cascade of `steps` merge steps that scored `cascadeScore` points: from a
    // combo on, `comboPercent` per cent of the score for every step after the first (the whole
    // score once more at 100); 0 below it.
    static constexpr std::int64_t comboBonus(std::int64_t cascadeScore, int steps,
                                             int comboPercent) {
        return steps >= kComboMinimum ? cascadeScore * (steps - 1) * comboPercent / 100 : 0;
    }
};
