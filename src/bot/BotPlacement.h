// The drops a player could make now: each piece that takes a drag, each rotation reachable by
// taps, each cell where the game's drop rule takes it, with what the drop would do.
#pragma once

#include "bot/TurnPredictor.h"
#include "model/Group.h"
#include "model/MVec2.h"
#include "views/PieceFootprint.h"

#include <vector>

class GameLayer;
class UIGroup;

struct BotPlacement {
    static constexpr int kGiftSource = 3;
    // Queue hold 0..2, or kGiftSource for the bonus slot.
    int source = 0;
    // Taps on the piece before the drag; each turns it a quarter.
    int taps = 0;
    // The cell under the piece's matrix index 0 when it is let go.
    int column = 0;
    int row = 0;
    // The piece as it is dropped (rotation after the taps).
    Group piece;
    TurnOutcome outcome;
};

// A queue piece a finger can pick up now, as the lookahead plays it on predicted boards.
struct HeldPiece {
    int source = 0;
    Group piece;
    PieceFootprint footprint;
};

class BotPlacements {
public:
    // Every distinct drop on the running game screen; empty when no piece takes a drag. In
    // the tutorial only drops onto the hinted cells count, as the game's tutorial rule says.
    static std::vector<BotPlacement> list(const GameLayer& game);
    // The same for one piece view over a board; `hints` non-null applies the tutorial rule.
    // The outcomes score with `scoring`, the running game's balance.
    static void
    addPlacementsOf(const UIGroup& view, int source, const Board& board,
                    const std::vector<MVec2>* hints, std::vector<BotPlacement>& out,
                    const BalanceTable::Scoring& scoring = BalanceTable::builtIn().scoring);
    // The same for a piece known by its blocks and footprint, on any board (the lookahead's
    // boards after predicted turns); the piece is taken at its rotation before any tap.
    static void
    addPlacementsOf(const Group& piece, const PieceFootprint& footprint, int source,
                    const Board& board, const std::vector<MVec2>* hints,
                    std::vector<BotPlacement>& out,
                    const BalanceTable::Scoring& scoring = BalanceTable::builtIn().scoring);
    // The piece views a finger can pick up for a drag now, indexed by source (null where none).
    static std::vector<UIGroup*> draggablePieces(const GameLayer& game);
    // The queue holds' draggable pieces (the gift slot left out), in hold order.
    static std::vector<HeldPiece> heldQueuePieces(const GameLayer& game);
};
