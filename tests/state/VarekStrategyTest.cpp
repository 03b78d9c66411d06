// The Varek queue strategy: placement rate, totals, size splits and the number deal.
#include "state/VarekStrategy.h"

#include "engine/services/Random.h"
#include "state/BlockDataManager.h"
#include "support/GameCoreTest.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <map>

namespace {

// Checks the strategy's static steps on their own first (rate, total, splits, number draws, the
// deal), then runs whole refills through BlockDataManager. A refill test sets the free cells and
// the number of pieces placed, calls initWaitingQueueAreaWithVarek and reads the result from the
// waiting queue or from the captured log. The fixture seeds the generators before each test, so
// the loops over random draws see the same sequence on every run.
class VarekStrategyTest : public testsupport::GameCoreTest {};

std::vector<std::vector<int>> sizesOf(const std::vector<StrRandomBlockVarek>& splits) {
    std::vector<std::vector<int>> sizes;
    for (const StrRandomBlockVarek& split : splits) {
        sizes.push_back(split.sizes);
    }
    return sizes;
}

// Sorting through reverse iterators puts the largest size first, so a comparison with {4, 3, 3}
// doesn't depend on which slot got which piece.
std::vector<int> pieceSizes(const WaitingQueueArea& queue) {
    std::vector<int> sizes;
    for (int slot = 0; slot < 3; ++slot) {
        sizes.push_back(queue.at(slot).getBlockCount());
    }
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

TEST_F(VarekStrategyTest, RateGrowsByPowersOfThree) {
    // The steps lie at 4, 12, 36, 108 and 324, each three times the one before. Each is checked on
    // both sides, as 35 still gives 2 and 36 gives 3. A negative count gives 0.
    const std::pair<int, int> cases[] = {{0, 0},  {3, 0},   {4, 1},   {11, 1},  {12, 2},  {35, 2},
                                         {36, 3}, {107, 3}, {108, 4}, {323, 4}, {324, 5}, {-5, 0}};
    for (const auto& [collected, rate] : cases) {
        EXPECT_EQ(VarekStrategy::blockRate(collected), rate) << collected << " placed";
    }
}

TEST_F(VarekStrategyTest, TotalFromFreeCellsAndRate) {
    struct Case {
        int freeCells;
        int rate;
        int total;
    };
    // The base is a third of the free cells, rounded to the nearest whole number and at least 3:
    // 13 gives 4, 14 gives 5, 0 gives 3. The rate is added to it and the sum stops at 12, so 27
    // free cells at rate 9 give 12 and not 18.
    const Case cases[] = {{27, 0, 9}, {27, 1, 10}, {27, 3, 12}, {27, 9, 12}, {11, 0, 4}, {10, 0, 3},
                          {8, 0, 3},  {0, 0, 3},   {0, 2, 5},   {13, 0, 4},  {14, 0, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(VarekStrategy::blockTotal(c.freeCells, c.rate), c.total)
            << c.freeCells << " free, rate " << c.rate;
    }
}

TEST_F(VarekStrategyTest, SplitsAreListedLargestFirstWithAtMostOneFour) {
    using Sizes = std::vector<std::vector<int>>;
    // The order of the splits counts as well as their contents. 10 has one split because 4+4+2
    // would need two fours; 11 and 12 have none for the same reason, and 2 is too few for three
    // pieces.
    const std::pair<int, Sizes> cases[] = {
        {3, {{1, 1, 1}}},
        {5, {{3, 1, 1}, {2, 2, 1}}},
        {8, {{4, 3, 1}, {4, 2, 2}, {3, 3, 2}}},
        {9, {{4, 3, 2}, {3, 3, 3}}},
        {10, {{4, 3, 3}}},
        {11, {}},
        {12, {}},
        {2, {}},
    };
    for (const auto& [total, sizes] : cases) {
        EXPECT_EQ(sizesOf(VarekStrategy::groupSizes(total)), sizes) << "total " << total;
    }
}

TEST_F(VarekStrategyTest, NumberDrawsStayWithinTheCreatableNumber) {
    std::map<int, int> counts;
    const int draws = 13000;
    for (int i = 0; i < draws; ++i) {
        ++counts[VarekStrategy::drawBlockNum(2)];
    }
    // This has to come before the lookups below, because operator[] on the map would add a missing
    // key and change its size.
    EXPECT_EQ(counts.size(), 2u);
    // Numbers 1 and 2 weigh 7 and 6 out of 13, so about 7000 and 6000 of the 13000 draws are
    // expected. The tolerance of 0.02 allows 260 draws either way.
    EXPECT_NEAR(static_cast<double>(counts[1]) / draws, 7.0 / 13.0, 0.02);
    EXPECT_NEAR(static_cast<double>(counts[2]) / draws, 6.0 / 13.0, 0.02);
    for (int i = 0; i < 2000; ++i) {
        const int number = VarekStrategy::drawBlockNum(9);
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 5) << "6 and 7 have no weight";
    }
    EXPECT_EQ(VarekStrategy::drawBlockNum(-1), 0);
}

// Past M every number weighs nothing, so a creatable number far beyond it (which no save file
// holds, but a caller may pass) draws exactly as M does and never counts up to it.
TEST_F(VarekStrategyTest, AHugeCreatableNumberDrawsAsTheLastWeightedOne) {
    for (const int huge : {8, 1000000, INT_MAX}) {
        SCOPED_TRACE(huge);
        engine::Random::shared().seed(kSeed);
        std::vector<int> atM;
        for (int i = 0; i < 50; ++i) {
            atM.push_back(VarekStrategy::drawBlockNum(eBlockNumM));
        }
        // Seeding again puts the generator back where the first run began, so the two lists must
        // agree draw by draw.
        engine::Random::shared().seed(kSeed);
        std::vector<int> atHuge;
        for (int i = 0; i < 50; ++i) {
            atHuge.push_back(VarekStrategy::drawBlockNum(huge));
        }
        EXPECT_EQ(atHuge, atM);
        EXPECT_EQ(VarekStrategy::dealNumbers(12, huge).size(), 12u);
    }
}

TEST_F(VarekStrategyTest, DealGuaranteesEachSmallNumber) {
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> numbers = VarekStrategy::dealNumbers(5, 2);
        // An assertion that stops the test, since the next lines index into the list.
        ASSERT_EQ(numbers.size(), 5u);
        // The guaranteed numbers sit at the index equal to their value; the remaining places may
        // hold either number.
        EXPECT_EQ(numbers[1], 1);
        EXPECT_EQ(numbers[2], 2);
        EXPECT_GE(std::count(numbers.begin(), numbers.end(), 1), 1);
        EXPECT_GE(std::count(numbers.begin(), numbers.end(), 2), 1);
        for (int number : numbers) {
            EXPECT_TRUE(number == 1 || number == 2) << number;
        }
    }
}

TEST_F(VarekStrategyTest, RefillOfAnEmptyishBoardDealsFourThreeThree) {
    BlockDataManager manager;
    manager.setRandomType(eRandomVarek);
    for (int i = 0; i < 50; ++i) {
        // The refill leaves the count at 27, so 36 has to be set again on each pass. With 27 free
        // cells, 5 pieces placed give 9 + 1 = 10, whose only split is 4/3/3.
        manager.setFreeBlockCount(36);
        manager.setCollectedGroup(5);
        manager.initWaitingQueueAreaWithVarek();
        EXPECT_EQ(manager.getFreeBlockCount(), 27);
        EXPECT_EQ(pieceSizes(manager.getWaitingQueueArea()), (std::vector<int>{4, 3, 3}));
    }
}

TEST_F(VarekStrategyTest, PiecesAreDominoesTriplesAndSquaresInTheLowestSlots) {
    BlockDataManager manager;
    manager.setCreatableNum(5);
    for (int i = 0; i < 100; ++i) {
        // Runs through 15 to 27 free cells, which are bases of 5 to 9, while the placed count
        // climbs to 99 and takes the rate from 0 to 3.
        manager.setFreeBlockCount(15 + i % 13);
        manager.setCollectedGroup(i);
        manager.initWaitingQueueAreaWithVarek();
        for (int slot = 0; slot < 3; ++slot) {
            const Group group = manager.getWaitingQueueArea().at(slot);
            EXPECT_NE(group.getGroupType(), eGroupDiagonal);
            for (int index = 0; index < 4; ++index) {
                // Blocks fill a piece from index 0 without gaps: a piece of three has valid blocks
                // at 0 to 2 and an invalid one at 3.
                EXPECT_EQ(group.blocks[index].isInvalidBlock(), index >= group.getBlockCount());
            }
        }
    }
}

TEST_F(VarekStrategyTest, TotalsWithoutASplitDealTenBlocks) {
    // 27 free cells give a base of 9; 12 pieces placed add 2: a total of 11 has no split.
    const std::pair<int, int> cases[] = {{12, 11}, {36, 12}, {400, 12}};
    for (const auto& [collected, total] : cases) {
        // A new capture for each case, so that a line logged by an earlier case can't satisfy the
        // check.
        testsupport::LogCapture log;
        BlockDataManager manager;
        manager.setFreeBlockCount(27);
        manager.setCollectedGroup(collected);
        manager.initWaitingQueueAreaWithVarek();
        // The log keeps the computed total of 11 or 12, although ten blocks are dealt. For 400
        // placed the rate is 5, and 9 + 5 is cut to 12.
        EXPECT_TRUE(log.contains("block num result " + std::to_string(total) + " block rate " +
                                 std::to_string(VarekStrategy::blockRate(collected))));
        EXPECT_EQ(pieceSizes(manager.getWaitingQueueArea()), (std::vector<int>{4, 3, 3}))
            << collected << " placed";
    }
}

TEST_F(VarekStrategyTest, RefillLogsItsSteps) {
    testsupport::LogCapture log;
    BlockDataManager manager;
    manager.setFreeBlockCount(27);
    manager.setCollectedGroup(4);
    manager.initWaitingQueueAreaWithVarek();
    EXPECT_TRUE(log.contains("free block count 27"));
    EXPECT_TRUE(log.contains("block num result 10 block rate 1"));
    EXPECT_TRUE(log.contains("block size 4/3/3"));
    // The numbers are random, so the line is found by its start alone.
    const auto dealt = std::find_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
        return line.rfind("random number ", 0) == 0;
    });
    ASSERT_NE(dealt, log.lines().end());
    // The list is written with a dash after every number, the last included, so ten dashes mean
    // ten numbers for the total of 10.
    EXPECT_EQ(std::count(dealt->begin(), dealt->end(), '-'), 10);
}

TEST_F(VarekStrategyTest, ListHelpers) {
    EXPECT_EQ(BlockDataManager::logVectorInt({1, 2, 10}), "1-2-10-");
    EXPECT_EQ(BlockDataManager::logVectorInt({}), "");
    EXPECT_TRUE(BlockDataManager::checkExistInList({3, 4}, 4));
    EXPECT_FALSE(BlockDataManager::checkExistInList({3, 4}, 5));
}

} // namespace
