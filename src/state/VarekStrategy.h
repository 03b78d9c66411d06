// The Varek queue strategy: a block total from the free cells and the pieces placed, split
// into three piece sizes, with numbers dealt so each small number shows up.
#pragma once

#include "model/BalanceTable.h"
#include "model/Group.h"
#include "model/ModelTypes.h"
#include "state/StrRandomBlockVarek.h"

#include <string>
#include <vector>

class VarekStrategy {
public:
    using Table = BalanceTable::Varek;

    // The largest total that has a split into three sizes of at most 4 (4, 3, 3).
    static constexpr int kLargestSplittableTotal = 10;

    // The smallest p >= 0 with collectedGroup < 4 * 3^p.
    static int blockRate(int collectedGroup);

    // Blocks the three pieces hold together: the free cells divided by 3 (rounded, at least 3
    // when below 4), plus the rate, at most 12.
    static int blockTotal(int freeBlockCount, int rate);

    // Every split (a, b, c), 4 >= a >= b >= c >= 1, a + b + c = total, at most one 4, in
    // descending order.
    static std::vector<StrRandomBlockVarek> groupSizes(int total);

    // Weights of the numbers 0..7 in `table` (0 and the M weigh nothing), the built-in table
    // unless a balance file is used.
    static int numberWeight(int number, const Table& table = BalanceTable::builtIn().varek);
    static EBlockNum drawBlockNum(int creatableNum,
                                  const Table& table = BalanceTable::builtIn().varek);

    // The numbers for `total` blocks: each of 1..min(guaranteed (5), creatable) at least once
    // when the creatable number is below the total, the rest drawn.
    static std::vector<int> dealNumbers(int total, int creatableNum,
                                        const Table& table = BalanceTable::builtIn().varek);

    // A piece of `size` blocks in the lowest slots, numbers taken from the end of `numbers`,
    // with a random rotation.
    static Group makeGroup(int size, std::vector<int>& numbers);

    // "4/3/3"
    static std::string formatSizes(const std::vector<int>& sizes);
};
