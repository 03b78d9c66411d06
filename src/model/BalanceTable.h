// The numbers the game's balance is tuned by: the piece generators' weights, the gift threshold,
// the combo factor and the M bonus. The rules that use them stay in code; res/balance.json
// holds these same values and docs/balance.md says what each one means.
#pragma once

#include <array>

class BalanceTable {
public:
    // The Lomir generator: a shape for each piece, then a different number for each block.
    struct Lomir {
        // Weights of single, domino, diagonal, triple and square with no M block made ...
        std::array<int, 5> shapeWeightsStart = {30, 15, 15, 30, 0};
        // ... and once `shapeRampMBlocks` M blocks are made; in between they move evenly.
        std::array<int, 5> shapeWeightsEnd = {5, 17, 18, 40, 20};
        int shapeRampMBlocks = 8;
        // The square may be dealt from this many M blocks made on.
        int squareFromMBlocks = 4;
        // Weights of the numbers 1 to 6, one row for each highest number made (1 to 6; above
        // 6 the last row).
        std::array<std::array<int, 6>, 6> numberWeights = {{
            {100, 0, 0, 0, 0, 0},
            {50, 50, 0, 0, 0, 0},
            {40, 40, 20, 0, 0, 0},
            {30, 30, 20, 20, 0, 0},
            {25, 25, 20, 20, 10, 0},
            {20, 20, 20, 20, 15, 5},
        }};
        // A 6 with a weight loses 1 of it for every this many M blocks made, down to 1.
        int sixFadeMBlocks = 2;

        bool operator==(const Lomir& other) const;
    };

    // The Varek generator: piece sizes from the free cells, numbers dealt from these weights.
    struct Varek {
        // Weights of the numbers 1 to 6.
        std::array<int, 6> numberWeights = {7, 6, 5, 4, 3, 0};
        // A deal holds each number from 1 to this one (as far as made) at least once.
        int guaranteedNumbersUpTo = 5;

        bool operator==(const Varek& other) const;
    };

    struct Scoring {
        // Points for making an M block.
        int mBonus = 50;
        // A combo adds this percentage of the cascade's score for every step after the first.
        int comboPercent = 100;
        // The gift counter value at which the gift opens at the end of a turn.
        int giftCountToOpen = 5;

        bool operator==(const Scoring& other) const;
    };

    Lomir lomir;
    Varek varek;
    Scoring scoring;

    // The game's own values, the ones res/balance.json holds.
    static const BalanceTable& builtIn();

    bool operator==(const BalanceTable& other) const;
    bool operator!=(const BalanceTable& other) const { return !(*this == other); }
};
