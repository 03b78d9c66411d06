// The Lomir queue strategy: draw each piece's shape, then distinct numbers for its blocks.
#pragma once

#include "model/BalanceTable.h"
#include "model/Group.h"
#include "model/ModelTypes.h"

#include <array>
#include <vector>

class LomirStrategy {
public:
    using Table = BalanceTable::Lomir;

    // Every draw reads the weights of `table`, the built-in one unless a balance file is used.
    // Shapes get harder with the highest number made (c) and the M blocks made (m).
    // Running sums of the allowed shapes' weights, for shapes eGroupSingle onwards.
    static std::vector<int>
    groupTypeRunningSums(int creatableNum, int blockMCount,
                         const Table& table = BalanceTable::builtIn().lomir);
    static EGroupType drawGroupType(int creatableNum, int blockMCount,
                                    const Table& table = BalanceTable::builtIn().lomir);

    // Weights of the numbers 0..7; a 6 gets rarer as M blocks are made but stays possible.
    static std::array<int, 8> blockNumWeights(int creatableNum, int blockMCount,
                                              const Table& table = BalanceTable::builtIn().lomir);
    static EBlockNum drawBlockNum(int creatableNum, int blockMCount,
                                  const Table& table = BalanceTable::builtIn().lomir);

    // How many different numbers have a weight above 0.
    static int drawableNumberCount(int creatableNum, int blockMCount,
                                   const Table& table = BalanceTable::builtIn().lomir);

    // Blocks in a piece of the shape (0 for eGroupNone or anything unknown).
    static int blockCountOf(EGroupType type);

    // A queue piece of the shape: all numbers different, a diagonal's second block in slot 2,
    // then a random rotation.
    static Group makeGroup(EGroupType type, int creatableNum, int blockMCount,
                           const Table& table = BalanceTable::builtIn().lomir);
};
