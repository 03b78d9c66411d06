// Board view: the drop rule, the landing of a piece and the adding and removing of blocks.
#include "effects/UIEffect.h"
#include "engine/services/Log.h"
#include "model/Group.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

namespace {

// A landed piece's blocks glide into their cells before the first pass looks at them.
constexpr float kFirstPassDelay = 0.1f;

constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";

} // namespace

// Matrix column and row are added to the anchor, so with anchor (4, 5) a cell in column 1, row 1
// lands on (5, 6). The result may lie off the board; callers have to check it.
UIBoard::Target UIBoard::targetOf(const engine::Vec2& anchor, int m, int width) {
    return {static_cast<int>(anchor.x) + Group::getColIdOf(m, width),
            static_cast<int>(anchor.y) + Group::getRowIdOf(m, width)};
}

// Only matrix cell 0 is located from its world position; the other cells follow from it by index,
// so the blocks of a piece cannot be rounded apart.
engine::Vec2 UIBoard::anchorOf(const UIGroup& piece) const {
    return getColRowByWorldPosition(piece.getWorldOriginalPositionById(0));
}

int UIBoard::matrixWidthOf(const UIGroup& piece) {
    const Group group = piece.getGroupData();
    return static_cast<int>(Group::calculateSize(group.rotation, group.getGroupType()).first);
}

// Changes no cells. Every block must pass canCollectBlock: if 2 of 3 blocks fit, the count is 2
// against 3 and the whole piece is refused.
bool UIBoard::canCollectGroup(UIGroup* piece) {
    if (piece == nullptr || piece->isEmpty() || piece->getBlockCount() == 0) {
        return false;
    }
    const engine::Vec2 anchor = anchorOf(*piece);
    const int width = matrixWidthOf(*piece);
    countCombo = true;
    comboCount = 0;
    int fitting = 0;
    const int cellCount = piece->matrixSize();
    for (int m = 0; m < cellCount; ++m) {
        UIBlock* view = piece->getBlockById(m);
        if (view == nullptr) {
            continue;
        }
        const Target target = targetOf(anchor, m, width);
        fitting += canCollectBlock(view, target.x, target.y) ? 1 : 0;
    }
    engine::Log::print("collected count %d", fitting);
    return fitting == piece->getBlockCount();
}

bool UIBoard::canCollectBlock(UIBlock* v, int c, int r) const {
    if (v == nullptr) {
        return false;
    }
    if (boardData.isEmptyAt(c, r)) {
        return true;
    }
    return Board::isValidPos(c, r) && v->getBlockInfo().num == eBlockNumGolden;
}

// Does not check the drop rule itself, so canCollectGroup should have passed first. Blocks that
// land are queued in pendingCells for the merge pass.
void UIBoard::collectGroup(UIGroup* piece, bool runMerge) {
    if (piece == nullptr) {
        return;
    }
    turnOffShowHint();
    const engine::Vec2 anchor = anchorOf(*piece);
    const int width = matrixWidthOf(*piece);
    const int cellCount = piece->matrixSize();
    // In matrix-index order: the merge pass puts a made block in the cell appended last.
    for (int m = 0; m < cellCount; ++m) {
        UIBlock* view = piece->getBlockById(m);
        const Target target = targetOf(anchor, m, width);
        const MVec2 landed = collectBlock(view, target.x, target.y);
        // collectBlock answers a refusal with a default MVec2, which this test keeps out of the
        // queue.
        if (view != nullptr && Board::isValidPos(landed)) {
            pendingCells.push_back(landed);
        }
    }
    if (onMergeStart) {
        onMergeStart();
    }
    if (onCollectBlocks) {
        // The block count has to be read before piece->clear() empties the piece.
        onCollectBlocks(piece->getBlockCount());
    }
    piece->clear();
    boardData.logMatrix();
    if (runMerge) {
        scheduleMergePass(kFirstPassDelay);
    }
    playSound(kLandingSound);
}

MVec2 UIBoard::collectBlock(UIBlock* view, int c, int r) {
    if (view == nullptr || !Board::isValidPos(c, r)) {
        return MVec2();
    }
    const Block block = view->getBlockInfo();
    if (block.num == eBlockNumGolden && !boardData.isEmptyAt(c, r) && tableAt(c, r) != nullptr) {
        removeBlockAt(c, r);
    }
    // Only a caller that skipped the drop rule gets here with the cell still full.
    if (!boardData.isEmptyAt(c, r)) {
        return MVec2();
    }
    // Read before the block changes parent, because its place on screen depends on the old one.
    // Converted into board space below, it lets the glide start where the block was dropped.
    const engine::Vec2 world = view->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    // Moved without cleanup so that its running actions go on; the pool lets the extra
    // reference go when the frame ends.
    view->retain();
    view->removeFromParentAndCleanup(false);
    addChild(view);
    view->autorelease();
    // Record and view table are filled together: removeBlockAt acts only where there is both a
    // view and a full cell.
    boardData.addBlockAt(c, r, block);
    tableEntry(c, r) = view;
    view->setPosition(convertToNodeSpace(world));
    const engine::Vec2 cellCentrePosition = getPositionByColRow(c, r);
    if (effectNode) {
        effectNode->runCollectEffect(view, cellCentrePosition);
    } else {
        view->setPosition(cellCentrePosition);
        view->resetZOrder();
    }
    MVec2 landed(c, r);
    landed.num = block.num;
    return landed;
}

bool UIBoard::addBlockAt(const Block& block, int c, int r, bool animate, bool queueMerge) {
    if (block.num == eBlockNumGolden && Board::isValidPos(c, r) && !boardData.isEmptyAt(c, r) &&
        tableAt(c, r) != nullptr) {
        removeBlockAt(c, r);
    }
    if (block == Block() || !boardData.isEmptyAt(c, r)) {
        return false;
    }
    UIBlock* view = UIBlock::create(block);
    if (view == nullptr) {
        return false;
    }
    tableEntry(c, r) = view;
    addChild(view);
    view->setPosition(getPositionByColRow(c, r));
    view->resetZOrder();
    boardData.addBlockAt(c, r, block);
    // Without queueMerge the block is just placed, and animate has no effect.
    if (!queueMerge) {
        return true;
    }
    pendingCells.push_back(MVec2(c, r, 0, block.num));
    if (animate) {
        const float appear = effectNode ? effectNode->addBlockWithScaleEffect(view, comboCount) : 0;
        // The pass waits for the time the appear effect returns; without an effect node it is
        // scheduled with a delay of 0.
        scheduleMergePass(appear);
    } else {
        // Runs inside this call, so the board may already have changed again when the caller gets
        // true.
        fuseCells();
    }
    return true;
}

void UIBoard::removeBlockAt(int c, int r) {
    UIBlock* view = getBlockViewAt(c, r);
    if (view == nullptr || boardData.isEmptyAt(c, r)) {
        return;
    }
    view->removeFromParent();
    forget(c, r);
    // Reached for a block replaced by a golden one as well, so that one is also reported as
    // cleared.
    if (onClearBlocks) {
        onClearBlocks(1);
    }
}

void UIBoard::removeBlockAt(const MVec2& cell) {
    removeBlockAt(cell.x, cell.y);
}

// Empties view table and record together and, unlike removeBlockAt, does not call onClearBlocks.
void UIBoard::clear() {
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            UIBlock*& entry = tableEntry(c, r);
            if (entry != nullptr) {
                entry->removeFromParent();
                entry = nullptr;
            }
        }
    }
    boardData.clear();
    boardData.logMatrix();
}
