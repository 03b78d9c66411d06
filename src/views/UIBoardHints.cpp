// Board view: the drag tip, hint ghosts, the possible-move search and the game-over gray-out.
#include "effects/UIEffect.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "model/Group.h"
#include "platform/AdmobHelper.h"
#include "views/PieceFootprint.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint8_t kTipOpacity = 150;
// Hint ghosts pulse between full and faint.
constexpr float kHintFadeTime = 0.5f;
constexpr uint8_t kHintFaintOpacity = 100;
// A slow fade looks the same at thirty frames a second, so the pulse asks for no more.
constexpr float kHintPulseFrameInterval = 1.0f / 30.0f;
// The gray-out's callback waits this long after the last cell has turned.
constexpr float kGrayCallbackDelay = 0.25f;

constexpr const char* kNoMoveSound = "res/Sounds/no_more_move.mp3";

// Placements are counted per rotation index; these many indices give the same cells.
int sameCellRotations(int blockCount) {
    // Two free cells give a single block 8 counted placements over four rotation indices, and 8 /
    // 4 leaves the 2 distinct ones. A domino covers the same cells after two quarter turns, so its
    // count is halved.
    switch (blockCount) {
    case 1:
    case 4:
        return 4;
    case 2:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// A held reference keeps a piece alive after it has left its node, so non-null alone is not
// enough; the parent is what tells.
bool UIBoard::isAttached(const engine::RefPtr<UIGroup>& piece) {
    return piece && piece->getParent() != nullptr;
}

// Creates one hidden ghost per slot and leaves placing them to updateTip. While the current tip's
// piece is still attached, a further call changes nothing, even for another piece.
void UIBoard::startShowTip(UIGroup* piece) {
    if (tipGroup) {
        if (isAttached(tipGroup)) {
            return;
        }
        // The piece of the old tip has left the scene: it is no tip any more.
        turnOffShowTip();
    }
    if (piece == nullptr) {
        return;
    }
    tipBlocks.clear();
    for (int slot = 0; slot < 4; ++slot) {
        UIBlock* source = piece->getBlock(slot);
        UIBlock* ghost = source != nullptr ? UIBlock::create(source) : nullptr;
        if (ghost != nullptr) {
            addChild(ghost);
            ghost->setOpacity(kTipOpacity);
            ghost->setVisible(false);
        }
        // Null ghosts are stored too, so that an index into tipBlocks stays a slot number, which
        // showTipBlock depends on.
        tipBlocks.emplace_back(ghost);
    }
    tipGroup = piece;
}

// Runs the drop rule on the piece where it is now: on a fit each ghost moves to its block's target
// cell, otherwise the ghosts are hidden.
void UIBoard::updateTip(float /*dt*/) {
    if (!tipGroup) {
        return;
    }
    if (!isAttached(tipGroup)) {
        turnOffShowTip();
        return;
    }
    UIGroup* piece = tipGroup.get();
    // Besides answering, this sets countCombo and zeroes comboCount, so a mere tip update resets
    // them as well.
    const bool fits = canCollectGroup(piece);
    const int cellCount = piece->matrixSize();
    if (!fits) {
        hideTipBlocks(cellCount);
        return;
    }
    const engine::Vec2 anchor = anchorOf(*piece);
    const int width = matrixWidthOf(*piece);
    for (int m = 0; m < cellCount; ++m) {
        const Target target = targetOf(anchor, m, width);
        if (Board::isValidPos(target.x, target.y)) {
            // Ghosts are kept by slot but m is a matrix index, whose slot depends on the rotation.
            // A cell without a ghost is passed over inside showTipBlock.
            showTipBlock(piece->getOriginalId(m), target.x, target.y);
        }
    }
}

void UIBoard::hideTipBlocks(int matrixSize) {
    const int count = std::min(matrixSize, static_cast<int>(tipBlocks.size()));
    for (int m = 0; m < count; ++m) {
        if (const engine::RefPtr<UIBlock>& ghost = tipBlocks[static_cast<std::size_t>(m)]) {
            ghost->setVisible(false);
        }
    }
}

void UIBoard::showTipBlock(int slot, int c, int r) {
    if (slot < 0 || slot >= static_cast<int>(tipBlocks.size())) {
        return;
    }
    const engine::RefPtr<UIBlock>& ghost = tipBlocks[static_cast<std::size_t>(slot)];
    if (!ghost) {
        return;
    }
    ghost->setPosition(getPositionByColRow(c, r));
    ghost->resetZOrder();
    ghost->setVisible(true);
}

void UIBoard::turnOffShowTip() {
    for (const engine::RefPtr<UIBlock>& ghost : tipBlocks) {
        if (ghost) {
            ghost->removeFromParent();
        }
    }
    tipBlocks.clear();
    tipGroup.reset();
}

void UIBoard::showHintBlock(const MVec2& cell, const Block& block) {
    UIBlock* view = UIBlock::create(block);
    if (view == nullptr) {
        return;
    }
    addChild(view);
    hintBlocks.emplace_back(view);
    view->setPosition(getPositionByMVec2(cell));
    view->resetZOrder();
    // The first FadeIn rises from 0; from then on the opacity swings between full and 100, one
    // second per cycle.
    view->setOpacity(0);
    engine::RepeatForever* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kHintFadeTime),
                                 engine::FadeTo::create(kHintFadeTime, kHintFaintOpacity)));
    pulse->setFrameInterval(kHintPulseFrameInterval);
    view->runAction(pulse);
}

void UIBoard::showHintGroup(UIGroup* piece) {
    turnOffShowHint();
    if (piece == nullptr) {
        return;
    }
    const PieceFootprint& footprint = piece->getFootprint();
    int column = 0;
    int row = 0;
    int k = 0;
    if (!footprint.firstPlacementOnEmptyCells(PieceFootprint::occupiedCells(boardData), column, row,
                                              k)) {
        return;
    }
    // k is the rotation of the placement found, which need not be the one the piece has at
    // present. With column 2 and row 3, an offset of dx 1, dy 0 puts a ghost at (3, 3).
    const PieceFootprint::Rotation& rotation = footprint.rotation(k);
    for (int i = 0; i < rotation.blockCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        showHintBlock(MVec2(column + rotation.dx[slot], row + rotation.dy[slot]),
                      Block(eBlockTypeHint, eBlockNumHint));
    }
}

void UIBoard::turnOffShowHint() {
    for (const engine::RefPtr<UIBlock>& ghost : hintBlocks) {
        ghost->removeFromParent();
    }
    hintBlocks.clear();
}

int UIBoard::checkPossibleMove(UIGroup* piece) {
    if (piece == nullptr) {
        return 0;
    }
    // The raw count, not reduced for rotations that cover the same cells: a single block with one
    // free cell gives 4 here.
    return piece->getFootprint().countPlacements(PieceFootprint::occupiedCells(boardData));
}

// Locks pieces that fit nowhere, unlocks those that fit unless getIsAdsTut holds, may mark one
// locked piece as an ad piece, and returns whether a move is left. When exactly one distinct move
// remains, it is shown as the hint.
bool UIBoard::checkPossibleMoves(const std::vector<UIGroup*>& pieces) {
    if (pieces.empty()) {
        return true;
    }
    turnOffShowHint();
    const uint64_t occupied = PieceFootprint::occupiedCells(boardData);
    int total = 0;
    int single = -1;
    UIGroup* worst = nullptr;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        UIGroup* piece = pieces[static_cast<std::size_t>(i)];
        if (piece == nullptr) {
            continue;
        }
        const int placements = piece->getFootprint().countPlacements(occupied);
        if (placements == 0) {
            // Must precede the setIsAds call below, which shows the badge only on a piece that is
            // not touchable.
            piece->setIsTouchable(false);
            // On equal block counts the earlier piece stays the candidate.
            if (worst == nullptr || piece->getBlockCount() > worst->getBlockCount()) {
                worst = piece;
            }
            continue;
        }
        const int distinct = placements / sameCellRotations(piece->getBlockCount());
        total += distinct;
        if (distinct == 1) {
            single = i;
        }
        // setIsTouchable(true) would also clear the isAds mark, so these pieces are left as they
        // are.
        if (!piece->getIsAdsTut()) {
            piece->setIsTouchable(true);
        }
    }
    // The tests run left to right: the random draw, true about half the time, is made only for a
    // blocked piece that is not an ad piece yet, and the video is asked about last.
    if (worst != nullptr && !worst->IsAds() && std::rand() % 2 == 0 &&
        AdmobHelper::getInstance()->isRewardLoaded()) {
        worst->setIsAds(true);
    }
    // A total of 1 means that one piece had one distinct move and the rest none, so single names
    // that piece. With counts 0, 1 and 2 the total is 3 and no hint appears.
    if (total == 1 && single >= 0) {
        showHintGroup(pieces[static_cast<std::size_t>(single)]);
        return true;
    }
    return total > 0;
}

// Stricter than canCollectGroup: every block must also land on one of the given cells. The cells
// must differ from each other, because each match is counted and a repeated cell would count
// twice.
bool UIBoard::canCollectGroupWithHint(UIGroup* piece, const std::vector<MVec2>& cells) {
    if (piece == nullptr || piece->isEmpty() || piece->getBlockCount() == 0) {
        return false;
    }
    const engine::Vec2 anchor = anchorOf(*piece);
    const int width = matrixWidthOf(*piece);
    comboCount = 0;
    countCombo = true;
    int matched = 0;
    const int cellCount = piece->matrixSize();
    for (int m = 0; m < cellCount; ++m) {
        const UIBlock* view = piece->getBlockById(m);
        if (view == nullptr) {
            continue;
        }
        const Target target = targetOf(anchor, m, width);
        if (!Board::isValidPos(target.x, target.y)) {
            return false;
        }
        if (!boardData.isEmptyAt(target.x, target.y) &&
            view->getBlockInfo().num != eBlockNumGolden) {
            return false;
        }
        matched += static_cast<int>(std::count_if(cells.begin(), cells.end(), [&](const MVec2& c) {
            return c.x == target.x && c.y == target.y;
        }));
    }
    return matched == piece->getBlockCount();
}

void UIBoard::turnBoardToGray(Callback callback) {
    playSound(kNoMoveSound);
    float last = 0.0f;
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            UIBlock* view = tableAt(c, r);
            float delay = 0.0f;
            if (effectNode) {
                delay = effectNode->tintGrayBlock(view, MVec2(c, r));
            } else if (view != nullptr) {
                view->tintGray();
            }
            last = std::max(last, delay);
        }
    }
    if (callback) {
        // With a longest delay of 0.5 the callback comes after 0.75 seconds. Without an effect
        // node the cells turn at once and the wait is 0.25.
        runLater(last + kGrayCallbackDelay, std::move(callback));
    }
}
