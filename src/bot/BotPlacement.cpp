// Legal drops: the board's own footprint of each piece, filtered by the drop rule in force.
#include "bot/BotPlacement.h"

#include "common/GameManager.h"
#include "game/GameLayer.h"
#include "views/PieceFootprint.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace {

constexpr int kHolds = 3;
constexpr std::size_t kReservedPlacements = 256;

bool takesDrag(const UIGroup* view) {
    return view != nullptr && !view->isEmpty() && view->getIsTouchable() && !view->IsAds();
}

// The drop passes only if each block of the rotation, offset from the anchor cell, lands on a
// hinted cell. One block off the hints rejects the whole drop.
bool onHintedCells(const PieceFootprint::Rotation& rotation, int column, int row,
                   const std::vector<MVec2>& hints) {
    for (int i = 0; i < rotation.blockCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const int c = column + rotation.dx[slot];
        const int r = row + rotation.dy[slot];
        const bool hinted = std::any_of(hints.begin(), hints.end(), [&](const MVec2& cell) {
            return cell.x == c && cell.y == r;
        });
        if (!hinted) {
            return false;
        }
    }
    return true;
}

// What a drop puts where: cells with their blocks, so taps that change nothing (a single
// block, a domino turned half round with equal numbers) are one placement, not several. The
// sorted (cell, block) pairs of at most four blocks, packed 16 bits each into one word: a cell
// is below 64 and a block's type and number are small, so no two landings share a word.
uint64_t landingKey(const Group& piece, int column, int row) {
    std::array<uint16_t, 4> entries{};
    int count = 0;
    const EGroupType type = piece.getGroupType();
    const int width = static_cast<int>(Group::calculateSize(piece.rotation, type).first);
    for (int slot = 0; slot < 4; ++slot) {
        const Block block = piece[slot];
        if (block.isInvalidBlock()) {
            continue;
        }
        const int m = Group::matrixIndexOfSlot(slot, piece.rotation, type);
        const int cell = (column + Group::getColIdOf(m, width)) * Board::kSide + row +
                         Group::getRowIdOf(m, width);
        // Types -1..3 and numbers -1..10 make a face of -101..310, shifted into 99..510: nine
        // bits, never 0.
        const int face = static_cast<int>(block.type) * 100 + static_cast<int>(block.num) + 200;
        entries[static_cast<std::size_t>(count++)] = static_cast<uint16_t>((cell << 9) | face);
    }
    // Insertion sort of at most four entries.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && entries[static_cast<std::size_t>(j - 1)] >
                                     entries[static_cast<std::size_t>(j)];
             --j) {
            std::swap(entries[static_cast<std::size_t>(j - 1)],
                      entries[static_cast<std::size_t>(j)]);
        }
    }
    uint64_t key = 0;
    for (int i = 0; i < count; ++i) {
        key = (key << 16) | entries[static_cast<std::size_t>(i)];
    }
    return key;
}

} // namespace

std::vector<UIGroup*> BotPlacements::draggablePieces(const GameLayer& game) {
    // Starts all null and keeps its full length, because callers read the position as the source.
    std::vector<UIGroup*> pieces(kHolds + 1, nullptr);
    UIWaitingCardArea* queue = game.getWaitingArea();
    // While the ads-tutorial piece waits in the queue no other piece reacts to a finger.
    if (queue != nullptr && queue->getHasTutAds()) {
        return pieces;
    }
    // The null test sits in the loop condition so that the gift slot below is still looked at when
    // there is no queue.
    for (int hold = 0; queue != nullptr && hold < kHolds; ++hold) {
        UIGroup* view = queue->getGroupAt(hold);
        pieces[static_cast<std::size_t>(hold)] = takesDrag(view) ? view : nullptr;
    }
    if (UIBonusBlockArea* gift = game.getBonusArea()) {
        UIGroup* view = gift->getGroup();
        pieces[kHolds] = takesDrag(view) ? view : nullptr;
    }
    return pieces;
}

std::vector<HeldPiece> BotPlacements::heldQueuePieces(const GameLayer& game) {
    std::vector<HeldPiece> held;
    const std::vector<UIGroup*> pieces = draggablePieces(game);
    for (int hold = 0; hold < kHolds; ++hold) {
        if (const UIGroup* view = pieces[static_cast<std::size_t>(hold)]) {
            held.push_back({hold, view->getGroupData(), view->getFootprint()});
        }
    }
    return held;
}

void BotPlacements::addPlacementsOf(const UIGroup& view, int source, const Board& board,
                                    const std::vector<MVec2>* hints, std::vector<BotPlacement>& out,
                                    const BalanceTable::Scoring& scoring) {
    addPlacementsOf(view.getGroupData(), view.getFootprint(), source, board, hints, out, scoring);
}

void BotPlacements::addPlacementsOf(const Group& held, const PieceFootprint& footprint, int source,
                                    const Board& board, const std::vector<MVec2>* hints,
                                    std::vector<BotPlacement>& out,
                                    const BalanceTable::Scoring& scoring) {
    const uint64_t occupied = PieceFootprint::occupiedCells(board);
    std::set<uint64_t> seen;
    Group piece = held;
    for (int taps = 0; taps < PieceFootprint::kRotations; ++taps) {
        // The footprint's rotation index k is the piece at rotation -k.
        const int k = (PieceFootprint::kRotations - piece.rotation) % PieceFootprint::kRotations;
        uint64_t anchors = footprint.fittingAnchors(k, occupied, false);
        for (int bit = 0; anchors != 0; ++bit, anchors >>= 1) {
            if ((anchors & 1u) == 0) {
                continue;
            }
            const int column = bit / Board::kSide;
            const int row = bit % Board::kSide;
            if (hints != nullptr && !onHintedCells(footprint.rotation(k), column, row, *hints)) {
                continue;
            }
            if (!seen.insert(landingKey(piece, column, row)).second) {
                continue;
            }
            BotPlacement placement;
            placement.source = source;
            placement.taps = taps;
            placement.column = column;
            placement.row = row;
            placement.piece = piece;
            placement.outcome =
                TurnPredictor::predict(board, piece, column, row, hints != nullptr, scoring);
            out.push_back(placement);
        }
        piece.rotate();
    }
}

std::vector<BotPlacement> BotPlacements::list(const GameLayer& game) {
    std::vector<BotPlacement> placements;
    // Room for the drops of three pieces on a roomy board, so the list is not copied as it grows.
    placements.reserve(kReservedPlacements);
    UIBoard* board = game.getBoard();
    if (board == nullptr) {
        return placements;
    }
    const Board cells = board->getBoardData();
    const bool tutorial = !GameManager::getInstance()->tutorialDone;
    const std::vector<MVec2> hints = game.getDataManager().getHintBlocks();
    const std::vector<UIGroup*> pieces = draggablePieces(game);
    for (std::size_t source = 0; source < pieces.size(); ++source) {
        if (pieces[source] != nullptr) {
            addPlacementsOf(*pieces[source], static_cast<int>(source), cells,
                            tutorial ? &hints : nullptr, placements,
                            game.getDataManager().getBalanceTable().scoring);
        }
    }
    return placements;
}
