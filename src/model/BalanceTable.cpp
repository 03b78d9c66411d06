// The built-in balance table and its comparisons.
#include "model/BalanceTable.h"

// Compares balance tables field by field and hands out the shared default one; a field added to a
// struct must join its comparison here, or tables differing only in it count as equal.
bool BalanceTable::Lomir::operator==(const Lomir& other) const {
    return shapeWeightsStart == other.shapeWeightsStart &&
           shapeWeightsEnd == other.shapeWeightsEnd && shapeRampMBlocks == other.shapeRampMBlocks &&
           squareFromMBlocks == other.squareFromMBlocks && numberWeights == other.numberWeights &&
           sixFadeMBlocks == other.sixFadeMBlocks;
}

bool BalanceTable::Varek::operator==(const Varek& other) const {
    return numberWeights == other.numberWeights &&
           guaranteedNumbersUpTo == other.guaranteedNumbersUpTo;
}

bool BalanceTable::Scoring::operator==(const Scoring& other) const {
    return mBonus == other.mBonus && comboPercent == other.comboPercent &&
           giftCountToOpen == other.giftCountToOpen;
}

bool BalanceTable::operator==(const BalanceTable& other) const {
    return lomir == other.lomir && varek == other.varek && scoring == other.scoring;
}

// Made on the first call from the default values in the header; callers share this one constant
// object.
const BalanceTable& BalanceTable::builtIn() {
    static const BalanceTable table;
    return table;
}
