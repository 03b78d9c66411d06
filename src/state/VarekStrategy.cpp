// The Varek queue strategy's rate, totals, splits and number deal.
#include "state/VarekStrategy.h"

#include "engine/services/Random.h"
#include "model/Block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kLargestPieceSize = 4;
// This cap lies above kLargestSplittableTotal: for 11 and 12 groupSizes returns an empty list.
constexpr int kLargestTotal = 12;
// Numbers 1 to 6 have weights in the table; 0 (no block) and the M are never dealt.
constexpr int kHighestWeighedNumber = 6;

} // namespace

// The threshold runs 4, 12, 36 and so on: 12 pieces pass 4 and 12 but not 36, giving rate 2. It
// needs 64 bits because for the largest int counts it grows past the int range before the loop
// ends.
int VarekStrategy::blockRate(int collectedGroup) {
    int rate = 0;
    int64_t threshold = 4;
    while (collectedGroup >= threshold) {
        threshold *= 3;
        ++rate;
    }
    return rate;
}

int VarekStrategy::blockTotal(int freeBlockCount, int rate) {
    // For example, 20 free cells give 6.67, rounded to 7, and rate 2 makes the total 9.
    int base = static_cast<int>(std::lround(static_cast<double>(freeBlockCount) / 3.0));
    if (base < 4) {
        base = 3;
    }
    return std::min(base + rate, kLargestTotal);
}

// A total of 9 gives 4/3/2 and 3/3/3; 4/4/1 falls to the limit of one 4.
std::vector<StrRandomBlockVarek> VarekStrategy::groupSizes(int total) {
    std::vector<StrRandomBlockVarek> splits;
    for (int a = kLargestPieceSize; a >= 1; --a) {
        for (int b = a; b >= 1; --b) {
            const int c = total - a - b;
            // Requiring c <= b lists each combination once and also keeps c within the largest
            // piece size.
            if (c < 1 || c > b) {
                continue;
            }
            const int fours = (a == 4) + (b == 4) + (c == 4);
            if (fours > 1) {
                continue;
            }
            splits.push_back(StrRandomBlockVarek{{a, b, c}});
        }
    }
    return splits;
}

int VarekStrategy::numberWeight(int number, const Table& table) {
    if (number < 1 || number > kHighestWeighedNumber) {
        return 0;
    }
    return table.numberWeights[static_cast<size_t>(number - 1)];
}

EBlockNum VarekStrategy::drawBlockNum(int creatableNum, const Table& table) {
    if (creatableNum < 0) {
        return static_cast<EBlockNum>(0);
    }
    // Numbers past the table weigh nothing; stopping there keeps a huge creatable number from
    // making the loops run for ever.
    const int highest = std::min(creatableNum, kHighestWeighedNumber + 1);
    int total = 0;
    for (int number = 0; number <= highest; ++number) {
        total += numberWeight(number, table);
    }
    // A creatable number of 0 ends here, since 0 weighs nothing; uniformInt would otherwise get
    // the range 0 to -1.
    if (total < 1) {
        return static_cast<EBlockNum>(0);
    }
    const int draw = engine::Random::shared().uniformInt(0, total - 1);
    int sum = 0;
    for (int number = 0; number <= highest; ++number) {
        sum += numberWeight(number, table);
        // With weights 3 and 1 for the numbers 1 and 2, draws 0 to 2 give 1 and draw 3 gives 2.
        // The strict comparison keeps a leading zero weight from being picked.
        if (sum > draw) {
            return static_cast<EBlockNum>(number);
        }
    }
    return static_cast<EBlockNum>(0);
}

std::vector<int> VarekStrategy::dealNumbers(int total, int creatableNum, const Table& table) {
    std::vector<int> numbers;
    for (int position = 0; position < total; ++position) {
        // Position 0 is drawn in every deal. With total 6, creatable number 3 and guarantee 5,
        // positions 1 to 3 hold 1, 2 and 3, and positions 0, 4 and 5 are drawn.
        const bool guaranteed = creatableNum < total && position >= 1 &&
                                position <= table.guaranteedNumbersUpTo && position <= creatableNum;
        numbers.push_back(guaranteed ? position : drawBlockNum(creatableNum, table));
    }
    return numbers;
}

// The numbers used are removed from the caller's list, so successive calls share out one deal. If
// the list runs out, the piece gets fewer blocks than `size`.
Group VarekStrategy::makeGroup(int size, std::vector<int>& numbers) {
    Group group;
    for (int slot = 0; slot < size && !numbers.empty(); ++slot) {
        group.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(numbers.back())), slot);
        numbers.pop_back();
    }
    group.rotation = engine::Random::shared().uniformInt(0, 3);
    return group;
}

std::string VarekStrategy::formatSizes(const std::vector<int>& sizes) {
    // Fewer than three sizes give an empty text, which keeps the indexing below in range; sizes
    // after the third are ignored.
    if (sizes.size() < 3) {
        return std::string();
    }
    char text[48];
    std::snprintf(text, sizeof(text), "%d/%d/%d", sizes[0], sizes[1], sizes[2]);
    return text;
}
