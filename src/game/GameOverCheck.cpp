// End-of-game rule.
#include "game/GameOverCheck.h"

#include "model/Board.h"
#include "model/MVec2.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

bool GameOverCheck::noMoveLeft(UIBoard& board, const UIWaitingCardArea& queue,
                               const UIBonusBlockArea* bonus) {
    // Stored before the return, since inside the && chain a special block on the board would
    // short-circuit past the search.
    const bool queueFits = board.checkPossibleMoves(queue.getGroups());
    return !boardHoldsSpecialBlock(board) && !queueFits && !bonusOffersMove(board, bonus);
}

bool GameOverCheck::boardHoldsSpecialBlock(const UIBoard& board) {
    const Board data = board.getBoardData();
    for (EBlockNum num : {eBlockNumM, eBlockNumLine, eBlockNumGolden}) {
        // A default MVec2 is read as "not found"; one hit for M, line or golden is enough.
        if (data.containBlock(num) != MVec2()) {
            return true;
        }
    }
    return false;
}

bool GameOverCheck::bonusOffersMove(UIBoard& board, const UIBonusBlockArea* bonus) {
    if (bonus == nullptr || bonus->isEmptyOrIsGift()) {
        return false;
    }
    const int number = bonus->getGroupBlockType();
    if (number == eBlockNumLine || number == eBlockNumGolden) {
        return true;
    }
    UIGroup* piece = bonus->getGroup();
    // Only a touchable 6 is tried against the board: with 0 placements it offers no move, with 1
    // it does. Other pieces reaching this point count as a move without a search.
    const bool stuckSix =
        piece->getIsTouchable() && number == eBlockNum6 && board.checkPossibleMove(piece) < 1;
    return !stuckSix;
}
