// A changed balance table changes what the game deals and scores: the generators' shapes and
// numbers, the 6's fade, the gift threshold and the combo factor, each through the state
// manager the game plays with.
#include "model/ScoringRules.h"
#include "state/BlockDataManager.h"
#include "state/LomirStrategy.h"
#include "state/VarekStrategy.h"
#include "support/GameCoreTest.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class BalanceTableTest : public testsupport::GameCoreTest {
protected:
    // Every piece of many Lomir deals of `manager`, late in a game (a 6 made, 9 M blocks).
    std::vector<Group> lomirDeals(BlockDataManager& manager) {
        manager.setRandomType(eRandomLomir);
        manager.setCreatableNum(6);
        manager.setBlockMCount(9);
        std::vector<Group> pieces;
        for (int deal = 0; deal < 300; ++deal) {
            manager.initWaitingQueueAreaWithLomir();
            for (int slot = 0; slot < 3; ++slot) {
                pieces.push_back(manager.getWaitingQueueArea().at(slot));
            }
        }
        return pieces;
    }

    static std::set<int> numbersIn(const std::vector<Group>& pieces) {
        std::set<int> numbers;
        for (const Group& piece : pieces) {
            for (const Block& block : piece.blocks) {
                if (!block.isInvalidBlock()) {
                    numbers.insert(block.num);
                }
            }
        }
        return numbers;
    }
};

TEST_F(BalanceTableTest, ATableOfSinglesDealsOnlySingles) {
    BalanceTable singles;
    singles.lomir.shapeWeightsStart = {1, 0, 0, 0, 0};
    singles.lomir.shapeWeightsEnd = {1, 0, 0, 0, 0};
    BlockDataManager manager;
    manager.setBalanceTable(singles);
    std::set<int> shapes;
    for (const Group& piece : lomirDeals(manager)) {
        shapes.insert(piece.getGroupType());
    }
    EXPECT_EQ(shapes, (std::set<int>{eGroupSingle}));

    // The same manager on the built-in table deals every shape this late in a game.
    BlockDataManager builtIn;
    std::set<int> builtInShapes;
    for (const Group& piece : lomirDeals(builtIn)) {
        builtInShapes.insert(piece.getGroupType());
    }
    EXPECT_EQ(builtInShapes.size(), 5u);
}

TEST_F(BalanceTableTest, NumberRowsDecideTheNumbersOfBothGenerators) {
    BalanceTable table;
    table.lomir.numberWeights[5] = {0, 0, 1, 0, 0, 0};
    table.lomir.shapeWeightsEnd = {1, 0, 0, 0, 0};
    BlockDataManager manager;
    manager.setBalanceTable(table);
    EXPECT_EQ(numbersIn(lomirDeals(manager)), (std::set<int>{3}));

    table.varek.numberWeights = {1, 0, 0, 0, 0, 0};
    table.varek.guaranteedNumbersUpTo = 0;
    std::set<int> varek;
    for (int i = 0; i < 200; ++i) {
        for (int number : VarekStrategy::dealNumbers(9, 4, table.varek)) {
            varek.insert(number);
        }
    }
    EXPECT_EQ(varek, (std::set<int>{1}));
    // With the guarantee back, each number up to it shows up in a deal of more blocks.
    table.varek.guaranteedNumbersUpTo = 3;
    const std::vector<int> dealt = VarekStrategy::dealNumbers(9, 4, table.varek);
    EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()), (std::set<int>{1, 2, 3}));
}

TEST_F(BalanceTableTest, TheRulesThatVaryTheWeightsTakeTheirNumbersFromTheTable) {
    BalanceTable table;
    // The 6 loses a weight for every M block instead of every second one, and stays at 1.
    table.lomir.sixFadeMBlocks = 1;
    EXPECT_EQ(LomirStrategy::blockNumWeights(6, 3, table.lomir)[6], 2);
    EXPECT_EQ(LomirStrategy::blockNumWeights(6, 3)[6], 4);
    EXPECT_EQ(LomirStrategy::blockNumWeights(6, 40, table.lomir)[6], 1);
    // The end shapes reached after 2 M blocks instead of 8, and the square open from the start.
    table.lomir.shapeRampMBlocks = 2;
    table.lomir.squareFromMBlocks = 0;
    EXPECT_EQ(LomirStrategy::groupTypeRunningSums(5, 1, table.lomir),
              (std::vector<int>{17, 33, 49, 84, 94}));
    EXPECT_EQ(LomirStrategy::groupTypeRunningSums(5, 2, table.lomir),
              (std::vector<int>{5, 22, 40, 80, 100}));
    EXPECT_EQ(LomirStrategy::groupTypeRunningSums(5, 0, table.lomir),
              (std::vector<int>{30, 45, 60, 90, 90}));
}

TEST_F(BalanceTableTest, TheGiftOpensAtTheTablesCount) {
    BalanceTable table;
    table.scoring.giftCountToOpen = 2;
    BlockDataManager manager;
    manager.setBalanceTable(table);
    manager.setBonusBlockCount(1);
    EXPECT_EQ(manager.getGiftProgress(), 50);
    manager.setBonusBlockCount(2);
    EXPECT_EQ(manager.getGiftProgress(), 100);
}

TEST_F(BalanceTableTest, TheComboBonusIsTheTablesShareOfTheCascade) {
    const struct {
        int percent;
        int steps;
        int expected;
    } cases[] = {{100, 3, 240}, {50, 3, 120}, {0, 3, 0}, {250, 2, 300}, {250, 1, 0}};
    for (const auto& c : cases) {
        BalanceTable table;
        table.scoring.comboPercent = c.percent;
        BlockDataManager manager;
        manager.setBalanceTable(table);
        manager.setComboScore(120);
        manager.setComboCount(c.steps);
        EXPECT_EQ(manager.calculateComboScore(), c.expected)
            << c.percent << "% over " << c.steps << " steps";
    }
}

} // namespace
