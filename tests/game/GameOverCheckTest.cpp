// The end-of-game rule over real board, queue and bonus slot views: the board's special blocks,
// the offered pieces, the bonus slot's piece, and the move search's dimming, which runs whatever
// the answer.
#include "game/GameOverCheck.h"

#include "common/GameManager.h"
#include "engine/scene/Scene.h"
#include "support/BoardText.h"
#include "support/SceneHarness.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::boardOf;
using testsupport::pieceOf;

using testsupport::Cell;
using testsupport::fullBoardWith;

// One row of the table. The board starts full and each listed cell replaces one block: '.' frees
// the cell, while '7', 'L' and 'G' put an M, a line block or a golden block there.
struct Case {
    const char* name;
    std::vector<Cell> cells;
    // One text per offered piece, the index being its queue slot; "12" is a two-block piece.
    std::vector<std::string> queue;
    // The bonus slot's piece; empty for an empty slot.
    std::string bonus;
    // Read only when bonus is not empty.
    bool bonusIsGift;
    // The answer expected from noMoveLeft; build() does not use it.
    bool over;
};

class GameOverCheckTest : public testsupport::SceneHarness,
                          public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        SceneHarness::SetUp();
        GameManager::getInstance()->tutorialDone = true;
    }

    // Returns void because ASSERT_NE can only be used in a void function. Each model is filled
    // before its view is created from it.
    void build(const Case& c) {
        board = UIBoard::create(boardOf(fullBoardWith(c.cells)));
        ASSERT_NE(board, nullptr);
        board->setPosition(320.0f, 560.0f);
        scene->addChild(board);
        WaitingQueueArea offered;
        for (std::size_t i = 0; i < c.queue.size(); ++i) {
            offered.setGroup(static_cast<int>(i), pieceOf(c.queue[i]));
        }
        queue = UIWaitingCardArea::create(offered);
        ASSERT_NE(queue, nullptr);
        queue->setPosition(320.0f, 110.0f);
        scene->addChild(queue);
        BonusBlockArea slot;
        // With an empty text the slot stays unfilled but its view is still made, so the rule gets
        // a real bonus view in every case.
        if (!c.bonus.empty()) {
            Group piece = pieceOf(c.bonus);
            piece.isAds = c.bonusIsGift;
            slot.setBonusGroup(piece);
        }
        bonus = UIBonusBlockArea::create(slot);
        ASSERT_NE(bonus, nullptr);
        scene->addChild(bonus);
    }

    UIBoard* board = nullptr;
    UIWaitingCardArea* queue = nullptr;
    UIBonusBlockArea* bonus = nullptr;
};

TEST_P(GameOverCheckTest, DecidesTheEndOfTheGame) {
    const Case& c = GetParam();
    build(c);
    EXPECT_EQ(GameOverCheck::noMoveLeft(*board, *queue, bonus), c.over);
}

// Neighbouring rows differ in little, so each isolates one rule. With only (2, 2) free, "1" fits
// and the game goes on, but "12" needs two cells and it is over. The two rows with that cell, "12"
// and a bonus 6 differ only in the gift flag, which turns the answer from false to true. The last
// row shows that an empty queue on a full board is not an end.
const Case kCases[] = {
    {"FullBoardAndASingle", {}, {"1"}, "", false, true},
    {"OneFreeCellAndASingle", {{2, 2, '.'}}, {"1"}, "", false, false},
    {"OneFreeCellAndOnlyADomino", {{2, 2, '.'}}, {"12"}, "", false, true},
    {"AnMOnTheBoard", {{0, 0, '7'}}, {"12"}, "", false, false},
    {"ALineBlockOnTheBoard", {{5, 5, 'L'}}, {"12"}, "", false, false},
    {"AGoldenBlockOnTheBoard", {{3, 1, 'G'}}, {"12"}, "", false, false},
    {"ALinePieceInTheBonusSlot", {}, {"12"}, "L", false, false},
    {"AGoldenPieceInTheBonusSlot", {}, {"12"}, "G", false, false},
    {"ASixInTheBonusSlotThatFitsNowhere", {}, {"12"}, "6", false, true},
    {"ASixInTheBonusSlotThatFits", {{2, 2, '.'}}, {"12"}, "6", false, false},
    {"AGiftInTheBonusSlot", {{2, 2, '.'}}, {"12"}, "6", true, true},
    {"NothingOffered", {}, {}, "", false, false},
};

INSTANTIATE_TEST_SUITE_P(Boards, GameOverCheckTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits or underscores.
                             return std::string(param.param.name);
                         });

using GameOverCheckSearchTest = GameOverCheckTest;

// The search keeps the queue honest even on a board that is never over.
TEST_F(GameOverCheckSearchTest, DimsThePiecesThatFitNowhereWhateverTheAnswer) {
    // The 7 alone settles the answer as not over, yet the one free cell still takes "1" and not
    // "12", so slot 0 must stay touchable and slot 1 must not.
    build({"", {{2, 2, '.'}, {0, 0, '7'}}, {"1", "12"}, "", false, false});
    EXPECT_FALSE(GameOverCheck::noMoveLeft(*board, *queue, bonus));
    EXPECT_TRUE(queue->getGroupAt(0)->getIsTouchable());
    EXPECT_FALSE(queue->getGroupAt(1)->getIsTouchable());
}

} // namespace
