// The end-of-game rule: nothing on the board that clears by itself, no offered piece that fits,
// and nothing playable waiting in the bonus slot.
#pragma once

class UIBoard;
class UIBonusBlockArea;
class UIWaitingCardArea;

class GameOverCheck {
public:
    GameOverCheck() = delete;

    // Runs the board's move search over the queue's pieces first, always, because its side
    // effects keep the queue honest (pieces that fit nowhere dimmed, maybe one locked behind a
    // video, the hint for a last placement), then answers whether no move is left. A null
    // bonus slot offers no move.
    static bool noMoveLeft(UIBoard& board, const UIWaitingCardArea& queue,
                           const UIBonusBlockArea* bonus);

    // An M, line or golden block on the board always leaves a move: it clears on its own.
    static bool boardHoldsSpecialBlock(const UIBoard& board);
    // The bonus slot's piece can still be placed (or clears on its own).
    static bool bonusOffersMove(UIBoard& board, const UIBonusBlockArea* bonus);
};
