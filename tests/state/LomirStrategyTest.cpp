// The Lomir queue strategy: allowed shapes, weight tables, distinct numbers and the deal.
#include "state/LomirStrategy.h"

#include "state/BlockDataManager.h"
#include "support/GameCoreTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Checks the weight tables by exact value, and the random draws by comparing observed shares with
// those tables. Shapes and numbers both depend on the creatable number and the count of M blocks;
// makeGroup combines a given shape with drawn numbers. The last tests go through BlockDataManager,
// whose deal fills the three queue slots and also adjusts its free cell counter.
class LomirStrategyTest : public testsupport::GameCoreTest {};

constexpr int kDraws = 20000;
// A share over 20000 draws has a standard deviation of at most about 0.0035, so this allows more
// than four of them. Fewer draws would need a wider tolerance.
constexpr double kTolerance = 0.015;

TEST_F(LomirStrategyTest, RunningSumsFollowTheMCountLine) {
    struct Case {
        int creatable;
        int mCount;
        std::vector<int> sums;
    };
    // Each entry is the sum so far, cut to a whole number after each addition, and the list is as
    // long as the shapes allowed. With 17.5, 16, 16.5, 35 and 10 that gives 17, 33, 49 (from
    // 49.5), 84 and 94; rounding only at the end would give 50 in third place.
    const Case cases[] = {
        {2, 0, {30, 45}},              // start of a game: singles and dominoes only
        {3, 0, {30, 45, 60}},          // diagonals from 3
        {4, 0, {30, 45, 60, 90}},      // triples from 4
        {5, 3, {20, 35, 51, 84}},      // no square before four M blocks
        {5, 4, {17, 33, 49, 84, 94}},  // weights 17.5, 16, 16.5, 35, 10
        {7, 8, {5, 22, 40, 80, 100}},  // the end table reached by the line
        {9, 20, {5, 22, 40, 80, 100}}, // and held beyond it
        {1, 0, {30}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LomirStrategy::groupTypeRunningSums(c.creatable, c.mCount), c.sums)
            << "creatable " << c.creatable << ", M blocks " << c.mCount;
    }
}

TEST_F(LomirStrategyTest, ShapeDrawsMatchTheirWeights) {
    const int creatable = 5;
    const int mCount = 4;
    const std::vector<int> sums = LomirStrategy::groupTypeRunningSums(creatable, mCount);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[LomirStrategy::drawGroupType(creatable, mCount)];
    }
    int previous = 0;
    for (size_t shape = 0; shape < sums.size(); ++shape) {
        // A shape's weight is the step from the previous sum, and the whole is the last sum rather
        // than 100. Here the sums end at 94, so a single is expected in 17 of 94 draws, about
        // 0.18.
        const double expected = static_cast<double>(sums[shape] - previous) / sums.back();
        // Relies on the shape constants following one another from eGroupSingle in the order of
        // the table.
        const double seen =
            static_cast<double>(counts[eGroupSingle + static_cast<int>(shape)]) / kDraws;
        EXPECT_NEAR(seen, expected, kTolerance) << "shape " << shape + 1;
        previous = sums[shape];
    }
}

TEST_F(LomirStrategyTest, NoShapesMeansASingle) {
    for (int i = 0; i < 50; ++i) {
        // With an empty table there is nothing to draw from, so the result is fixed; the repeats
        // would expose a random one.
        EXPECT_EQ(LomirStrategy::drawGroupType(0, 0), eGroupSingle);
    }
}

TEST_F(LomirStrategyTest, NumberWeightsByCreatableNumberAndMBlocks) {
    using Row = std::array<int, 8>;
    struct Case {
        int creatable;
        int mCount;
        Row weights;
    };
    // The index is the number itself, so entry 0 stays zero. The weight of 6 falls by one for each
    // two M blocks, with the half dropped: 3 of them give 5 - 1 = 4. The row then adds up to 99,
    // so a draw cannot assume a total of 100.
    const Case cases[] = {
        {1, 0, Row{0, 100, 0, 0, 0, 0, 0, 0}},     {2, 0, Row{0, 50, 50, 0, 0, 0, 0, 0}},
        {5, 3, Row{0, 25, 25, 20, 20, 10, 0, 0}},  {6, 0, Row{0, 20, 20, 20, 20, 15, 5, 0}},
        {6, 3, Row{0, 20, 20, 20, 20, 15, 4, 0}},  {7, 0, Row{0, 20, 20, 20, 20, 15, 5, 0}},
        {7, 10, Row{0, 20, 20, 20, 20, 15, 1, 0}}, // max(1, 5 - 5)
        {7, 30, Row{0, 20, 20, 20, 20, 15, 1, 0}}, // never impossible
        {0, 0, Row{0, 20, 20, 20, 20, 15, 5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LomirStrategy::blockNumWeights(c.creatable, c.mCount), c.weights)
            << "creatable " << c.creatable << ", M blocks " << c.mCount;
    }
}

TEST_F(LomirStrategyTest, NumberDrawsMatchTheirWeights) {
    const auto weights = LomirStrategy::blockNumWeights(6, 0);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[LomirStrategy::drawBlockNum(6, 0)];
    }
    for (int number = 0; number < 8; ++number) {
        // Dividing by 100 is right only because the weights for 6 and 0 add up to exactly that.
        // Numbers 0 and 7 have no weight and are expected at zero.
        EXPECT_NEAR(static_cast<double>(counts[number]) / kDraws, weights[number] / 100.0,
                    kTolerance)
            << "number " << number;
    }
}

TEST_F(LomirStrategyTest, PiecesHoldDistinctNumbersAndDiagonalsUseSlotTwo) {
    const EGroupType shapes[] = {eGroupDomino, eGroupDiagonal, eGroupTriple, eGroupSquare};
    for (EGroupType shape : shapes) {
        for (int i = 0; i < 300; ++i) {
            // Five creatable numbers are enough to give even a square four different ones.
            const Group group = LomirStrategy::makeGroup(shape, 5, 4);
            EXPECT_EQ(group.getGroupType(), shape);
            std::set<int> numbers;
            for (const Block& block : group.blocks) {
                if (!block.isInvalidBlock()) {
                    EXPECT_EQ(block.type, eBlockTypeNormal);
                    numbers.insert(block.num);
                }
            }
            // A repeated number would shrink the set below the block count.
            EXPECT_EQ(static_cast<int>(numbers.size()), group.getBlockCount());
            EXPECT_GE(group.rotation, 0);
            EXPECT_LE(group.rotation, 3);
        }
    }
}

TEST_F(LomirStrategyTest, DirectCallsNeverWaitForImpossibleNumbers) {
    // Two numbers cannot fill a square: the piece stops at what the table offers.
    const Group group = LomirStrategy::makeGroup(eGroupSquare, 2, 0);
    // Insisting on four different numbers would never end here, since only 1 and 2 have any
    // weight.
    EXPECT_EQ(group.getBlockCount(), 2);
}

TEST_F(LomirStrategyTest, OpeningQueueHoldsSinglesAndMixedDominoes) {
    BlockDataManager manager;
    manager.setRandomType(eRandomLomir);
    for (int deal = 0; deal < 200; ++deal) {
        manager.initWaitingQueueAreaWithLomir();
        for (int slot = 0; slot < 3; ++slot) {
            const Group group = manager.getWaitingQueueArea().at(slot);
            const EGroupType type = group.getGroupType();
            ASSERT_TRUE(type == eGroupSingle || type == eGroupDomino) << "deal " << deal;
            if (type == eGroupDomino) {
                // A multiset ignores which slot holds which number but still refuses a pair of
                // equal ones.
                std::multiset<int> numbers = {group.blocks[0].num, group.blocks[1].num};
                EXPECT_EQ(numbers, (std::multiset<int>{1, 2}));
            } else {
                EXPECT_TRUE(group.blocks[0].num == 1 || group.blocks[0].num == 2);
            }
            // Width and height are stored in the piece, so they have to match its shape and
            // rotation after the deal.
            const auto size = Group::calculateSize(group.rotation, type);
            EXPECT_EQ(group.width, static_cast<int>(size.first)) << "stored pieces are sized";
            EXPECT_EQ(group.height, static_cast<int>(size.second));
        }
    }
}

TEST_F(LomirStrategyTest, QueueDealCapsTheFreeCells) {
    BlockDataManager manager;
    manager.setFreeBlockCount(36);
    manager.initWaitingQueueAreaWithLomir();
    EXPECT_EQ(manager.getFreeBlockCount(), 27);
    // 11 stays 11, which shows that the deal applies an upper limit of 27 and does not subtract a
    // fixed amount.
    manager.setFreeBlockCount(11);
    manager.initWaitingQueueAreaWithLomir();
    EXPECT_EQ(manager.getFreeBlockCount(), 11);
}

} // namespace
