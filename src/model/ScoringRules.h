// The scoring numbers of the game in one place: the state, the game layer, the effects and the
// bot all read them here, so a change of balance is one edit.
#pragma once

#include <cstdint>

struct ScoringRules {
    // Every block that lands or leaves the board.
    static constexpr int kPointsPerBlock = 1;
    // Making an M block (a merge of 6s).
    static constexpr int kMBonus = 50;
    // Merge steps of one cascade that count as a combo (a text, a gift step, a bonus).
    static constexpr int kComboMinimum = 2;
    // Gift counter at which the gift opens at the end of a turn.
    static constexpr int kGiftCountToOpen = 5;

    // The bonus of a cascade of `steps` merge steps that scored `cascadeScore` points: the score
    // once more for every step after the first, from a combo on; 0 below it.
    static constexpr std::int64_t comboBonus(std::int64_t cascadeScore, int steps) {
        return steps >= kComboMinimum ? cascadeScore * (steps - 1) : 0;
    }
};
