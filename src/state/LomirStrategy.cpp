// The Lomir queue strategy's draws over the balance table's weights.
#include "state/LomirStrategy.h"

#include "engine/services/Random.h"
#include "model/Block.h"

#include <algorithm>

namespace {

// Turns the balance table's weights into random pieces in two stages: drawGroupType() picks a
// shape, and makeGroup() fills it with numbers from drawBlockNum(). Both draws take a whole number
// below the total weight and choose the first entry whose running sum exceeds it. Shape weights
// move in a straight line from start to end as M blocks are made and stay at the end once
// shapeRampMBlocks is reached: from 10 to 30 over 4 M blocks, 1 M block gives 15. The progress
// counters and the table come in as arguments.
float shapeWeight(size_t shapeIndex, int blockMCount, const BalanceTable::Lomir& table) {
    const auto start = static_cast<float>(table.shapeWeightsStart[shapeIndex]);
    const auto end = static_cast<float>(table.shapeWeightsEnd[shapeIndex]);
    if (blockMCount >= table.shapeRampMBlocks) {
        return end;
    }
    const float step = 1.0f / static_cast<float>(table.shapeRampMBlocks);
    return start + (end - start) * step * static_cast<float>(blockMCount);
}

// A shape is allowed only while its index is below creatableNum, so a value of 2 leaves the first
// two. The cap of 4 rises to 5 once squareFromMBlocks is reached.
int allowedShapeCount(int creatableNum, int blockMCount, const BalanceTable::Lomir& table) {
    return std::min(creatableNum, blockMCount >= table.squareFromMBlocks ? 5 : 4);
}

} // namespace

std::vector<int> LomirStrategy::groupTypeRunningSums(int creatableNum, int blockMCount,
                                                     const BalanceTable::Lomir& table) {
    std::vector<int> sums;
    int sum = 0;
    const int shapes = allowedShapeCount(creatableNum, blockMCount, table);
    for (int shape = 0; shape < shapes; ++shape) {
        // The sum is cut to a whole number after each shape, so fractions are lost and not carried
        // on: weights 2.5 and 2.5 give the sums 2 and 4, not 5.
        sum = static_cast<int>(shapeWeight(static_cast<size_t>(shape), blockMCount, table) +
                               static_cast<float>(sum));
        sums.push_back(sum);
    }
    return sums;
}

EGroupType LomirStrategy::drawGroupType(int creatableNum, int blockMCount,
                                        const BalanceTable::Lomir& table) {
    const std::vector<int> sums = groupTypeRunningSums(creatableNum, blockMCount, table);
    // Without an allowed shape or a positive total there is no range to draw from, so the piece
    // falls back to a single block.
    if (creatableNum < 1 || sums.empty() || sums.back() < 1) {
        return eGroupSingle;
    }
    const int draw = engine::Random::shared().uniformInt(0, sums.back() - 1);
    for (size_t shape = 0; shape < sums.size(); ++shape) {
        // Sums of 3 and 5 give the first shape for draws 0 to 2 and the second for 3 and 4. A
        // shape of weight 0 repeats the sum before it and cannot be picked.
        if (draw < sums[shape]) {
            return static_cast<EGroupType>(eGroupSingle + static_cast<int>(shape));
        }
    }
    return eGroupSingle;
}

std::array<int, 8> LomirStrategy::blockNumWeights(int creatableNum, int blockMCount,
                                                  const BalanceTable::Lomir& table) {
    const bool hasRow = creatableNum >= 1 && creatableNum <= 6;
    // creatableNum can reach 7 once an M is made, and there is no seventh row, so values outside 1
    // to 6 use the last one.
    const std::array<int, 6>& row = table.numberWeights[hasRow ? creatableNum - 1 : 5];
    // Neither 0 (no block) nor the M is ever dealt.
    std::array<int, 8> weights = {};
    // Shifted by one so that the index of a weight is the number itself.
    std::copy(row.begin(), row.end(), weights.begin() + 1);
    if (weights[6] >= 1) {
        // With a weight of 10 and a sixFadeMBlocks of 5, 12 M blocks leave 8. The floor of 1
        // applies only to a row that offers a 6 at all; a weight of 0 stays 0.
        weights[6] = std::max(1, weights[6] - blockMCount / table.sixFadeMBlocks);
    }
    return weights;
}

EBlockNum LomirStrategy::drawBlockNum(int creatableNum, int blockMCount,
                                      const BalanceTable::Lomir& table) {
    const std::array<int, 8> weights = blockNumWeights(creatableNum, blockMCount, table);
    int total = 0;
    for (int weight : weights) {
        total += weight;
    }
    const int draw = engine::Random::shared().uniformInt(0, total - 1);
    int sum = 0;
    for (size_t number = 0; number < weights.size(); ++number) {
        sum += weights[number];
        // Strictly greater, so that a draw of 0 passes over number 0, whose weight and sum are 0.
        if (sum > draw) {
            return static_cast<EBlockNum>(number);
        }
    }
    return static_cast<EBlockNum>(0);
}

int LomirStrategy::blockCountOf(EGroupType type) {
    switch (type) {
    case eGroupSingle:
        return 1;
    case eGroupDomino:
    case eGroupDiagonal:
        return 2;
    case eGroupTriple:
        return 3;
    case eGroupSquare:
        return 4;
    default:
        return 0;
    }
}

int LomirStrategy::drawableNumberCount(int creatableNum, int blockMCount,
                                       const BalanceTable::Lomir& table) {
    const std::array<int, 8> weights = blockNumWeights(creatableNum, blockMCount, table);
    return static_cast<int>(
        std::count_if(weights.begin(), weights.end(), [](int weight) { return weight > 0; }));
}

Group LomirStrategy::makeGroup(EGroupType type, int creatableNum, int blockMCount,
                               const BalanceTable::Lomir& table) {
    Group group;
    std::vector<int> usedNumbers;
    // The shape draw never asks for more different numbers than the table offers; the clamp
    // only keeps a direct caller from waiting forever for a number that cannot come.
    const int blockCount =
        std::min(blockCountOf(type), drawableNumberCount(creatableNum, blockMCount, table));
    for (int j = 0; j < blockCount; ++j) {
        EBlockNum number = drawBlockNum(creatableNum, blockMCount, table);
        // Repeated numbers are thrown away and drawn again. This ends because blockCount is at
        // most the count of numbers with a weight above 0.
        while (std::find(usedNumbers.begin(), usedNumbers.end(), number) != usedNumbers.end()) {
            number = drawBlockNum(creatableNum, blockMCount, table);
        }
        usedNumbers.push_back(number);
        // A diagonal leaves slot 1 empty; that is what sets it apart from a domino, which also has
        // two blocks but fills slots 0 and 1.
        const int slot = (type == eGroupDiagonal && j == 1) ? 2 : j;
        group.setBlockAt(Block(eBlockTypeNormal, number), slot);
    }
    group.rotation = engine::Random::shared().uniformInt(0, 3);
    return group;
}
