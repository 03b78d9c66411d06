// The Lomir queue strategy's weight tables and draws.
#include "state/LomirStrategy.h"

#include "engine/services/Random.h"
#include "model/Block.h"

#include <algorithm>

namespace {

// Shape weights for single, domino, diagonal, triple, square.
constexpr std::array<int, 5> kShapeWeightsStart = {30, 15, 15, 30, 0};
// Entries pair by index with the start table, and that index is later added to eGroupSingle, so
// both tables must keep the enum's shape order.
constexpr std::array<int, 5> kShapeWeightsEnd = {5, 17, 18, 40, 20};

// Number weights for 0..7, one row per creatable number 1..6; other values use the last row.
constexpr std::array<std::array<int, 8>, 6> kNumberWeights = {{
    {0, 100, 0, 0, 0, 0, 0, 0},
    {0, 50, 50, 0, 0, 0, 0, 0},
    {0, 40, 40, 20, 0, 0, 0, 0},
    {0, 30, 30, 20, 20, 0, 0, 0},
    {0, 25, 25, 20, 20, 10, 0, 0},
    {0, 20, 20, 20, 20, 15, 5, 0},
}};

// Four M blocks open the square; from nine on the end table holds unchanged.
constexpr int kMCountForSquare = 4;
constexpr int kMCountForEndTable = 9;

// Moves an eighth of the way from start to end per M block: a single at 4 weighs 30 - 25 * 0.5 =
// 17.5. Without the cut-off the line would run on past the end table, and a single would turn
// negative at 10.
float shapeWeight(size_t shapeIndex, int blockMCount) {
    const auto start = static_cast<float>(kShapeWeightsStart[shapeIndex]);
    const auto end = static_cast<float>(kShapeWeightsEnd[shapeIndex]);
    if (blockMCount >= kMCountForEndTable) {
        return end;
    }
    return start + (end - start) * 0.125f * static_cast<float>(blockMCount);
}

// Shapes unlock in table order, so a creatable number of 2 allows single and domino; the square
// needs both a creatable number of 5 and four M blocks.
int allowedShapeCount(int creatableNum, int blockMCount) {
    return std::min(creatableNum, blockMCount >= kMCountForSquare ? 5 : 4);
}

} // namespace

std::vector<int> LomirStrategy::groupTypeRunningSums(int creatableNum, int blockMCount) {
    std::vector<int> sums;
    int sum = 0;
    const int shapes = allowedShapeCount(creatableNum, blockMCount);
    for (int shape = 0; shape < shapes; ++shape) {
        // The fraction is dropped at each step and the whole sum carried on: with all five shapes
        // at 4 M blocks the sums are 17, 33, 49, 84, 94.
        sum = static_cast<int>(shapeWeight(static_cast<size_t>(shape), blockMCount) +
                               static_cast<float>(sum));
        sums.push_back(sum);
    }
    return sums;
}

EGroupType LomirStrategy::drawGroupType(int creatableNum, int blockMCount) {
    const std::vector<int> sums = groupTypeRunningSums(creatableNum, blockMCount);
    // The empty check must come before back(), which is undefined on an empty vector.
    if (creatableNum < 1 || sums.empty() || sums.back() < 1) {
        return eGroupSingle;
    }
    const int draw = engine::Random::shared().uniformInt(0, sums.back() - 1);
    for (size_t shape = 0; shape < sums.size(); ++shape) {
        // The first sum above the draw wins: with sums 30 and 45, a draw of 29 gives a single and
        // 30 a domino.
        if (draw < sums[shape]) {
            return static_cast<EGroupType>(eGroupSingle + static_cast<int>(shape));
        }
    }
    return eGroupSingle;
}

std::array<int, 8> LomirStrategy::blockNumWeights(int creatableNum, int blockMCount) {
    const bool hasRow = creatableNum >= 1 && creatableNum <= 6;
    std::array<int, 8> weights = kNumberWeights[hasRow ? creatableNum - 1 : 5];
    if (weights[6] >= 1) {
        // Integer halving takes one off per two M blocks, so 5 becomes 4 at 3 and stays at 1 from
        // 8 on.
        weights[6] = std::max(1, weights[6] - blockMCount / 2);
    }
    return weights;
}

EBlockNum LomirStrategy::drawBlockNum(int creatableNum, int blockMCount) {
    const std::array<int, 8> weights = blockNumWeights(creatableNum, blockMCount);
    int total = 0;
    for (int weight : weights) {
        total += weight;
    }
    // The total is summed afresh because the lowered weight of 6 can bring it from 100 down to 96.
    const int draw = engine::Random::shared().uniformInt(0, total - 1);
    int sum = 0;
    for (size_t number = 0; number < weights.size(); ++number) {
        sum += weights[number];
        // The strict comparison skips numbers of weight 0, even on a draw of 0. With weights 40,
        // 40, 20 for 1 to 3, a draw of 85 gives 3.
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

int LomirStrategy::drawableNumberCount(int creatableNum, int blockMCount) {
    const std::array<int, 8> weights = blockNumWeights(creatableNum, blockMCount);
    return static_cast<int>(
        std::count_if(weights.begin(), weights.end(), [](int weight) { return weight > 0; }));
}

Group LomirStrategy::makeGroup(EGroupType type, int creatableNum, int blockMCount) {
    Group group;
    std::vector<int> usedNumbers;
    // The shape draw never asks for more different numbers than the table offers; the clamp
    // only keeps a direct caller from waiting forever for a number that cannot come.
    const int blockCount =
        std::min(blockCountOf(type), drawableNumberCount(creatableNum, blockMCount));
    for (int j = 0; j < blockCount; ++j) {
        EBlockNum number = drawBlockNum(creatableNum, blockMCount);
        // Repeats are redrawn, which leaves the unused numbers their relative weights; the loop
        // ends only because blockCount never exceeds the numbers on offer.
        while (std::find(usedNumbers.begin(), usedNumbers.end(), number) != usedNumbers.end()) {
            number = drawBlockNum(creatableNum, blockMCount);
        }
        usedNumbers.push_back(number);
        const int slot = (type == eGroupDiagonal && j == 1) ? 2 : j;
        group.setBlockAt(Block(eBlockTypeNormal, number), slot);
    }
    group.rotation = engine::Random::shared().uniformInt(0, 3);
    return group;
}
