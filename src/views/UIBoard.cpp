// Board view: construction, callbacks, the cell geometry's board-node side and inspection.
#include "views/UIBoard.h"

#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/services/Log.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBlock.h"
#include "views/UIGroup.h"

#include <string>
#include <utility>

namespace {

// init schedules the tip timer under this key and isTimerIdle compares against it, so both must
// use the same constant.
constexpr const char* kTipUpdateKey = "UIBoard::updateTip";
constexpr float kTipInterval = 0.1f;

} // namespace

// Any key other than the tip timer's answers false, so the tip timer alone can be reported idle,
// and only while no piece is being tipped.
bool UIBoard::isTimerIdle(const std::string& key) const {
    return key == kTipUpdateKey && !tipGroup;
}

UIBoard::UIBoard() = default;

UIBoard::~UIBoard() = default;

UIBoard* UIBoard::create(const Board& board) {
    return engine::createObject<UIBoard>(board);
}

bool UIBoard::init() {
    return init(Board());
}

bool UIBoard::init(const Board& board) {
    if (!engine::Node::init()) {
        return false;
    }
    // The copy comes before initBlocks, which reads boardData to decide which cells get a view.
    boardData = board;
    // Every landing and every made block appends here; reserved once so the cascade does not
    // grow it tick by tick.
    pendingCells.reserve(2 * Board::kCellCount);
    tipBlocks.reserve(4);
    hintBlocks.reserve(4);
    initBlocks();
    schedule([this](float dt) { updateTip(dt); }, kTipInterval, kTipUpdateKey);
    return true;
}

void UIBoard::setOnMergeNewNumber(NumberCallback callback) {
    onMergeNewNumber = std::move(callback);
}

void UIBoard::setOnCollectBlocks(NumberCallback callback) {
    onCollectBlocks = std::move(callback);
}

void UIBoard::setOnClearBlocks(NumberCallback callback) {
    onClearBlocks = std::move(callback);
}

void UIBoard::setOnMergeCompleted(Callback callback) {
    onMergeCompleted = std::move(callback);
}

void UIBoard::setOnMergeStart(Callback callback) {
    onMergeStart = std::move(callback);
}

void UIBoard::setOnComboCount(ComboCallback callback) {
    onComboCount = std::move(callback);
}

void UIBoard::setOnMake7(PositionCallback callback) {
    onMake7 = std::move(callback);
}

// A null node is accepted: removals then take their views off the board at once through removeNow
// or its direct use in shakeAllOff, with a duration of 0.
void UIBoard::setEffectNode(UIEffect* node) {
    effectNode = node;
}

void UIBoard::initBlocks() {
    // The whole table is nulled before any view is created, so the early return below leaves null
    // entries in the cells it did not reach. The old entries are overwritten without detaching
    // their views, so the board must hold no views when this runs.
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            tableEntry(c, r) = nullptr;
        }
    }
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            if (boardData.isEmptyAt(c, r)) {
                continue;
            }
            UIBlock* view = UIBlock::create(boardData(c, r));
            if (view == nullptr) {
                // From here on the model can hold blocks that have no view. That is why code that
                // removes a cell's block looks for the view first and does not rely on the model
                // alone.
                return;
            }
            tableEntry(c, r) = view;
            view->setPosition(getPositionByColRow(c, r));
            addChild(view);
            // This has to follow setPosition and addChild, because the order comes from the
            // block's world height and that depends on the parent. A block at world y 250 gets 100
            // - 25 = 75, one at 400 gets 60, so the lower one is drawn in front.
            view->resetZOrder();
        }
    }
}

// ---- Cell geometry ----

float UIBoard::getCellPitch() {
    return BoardCellGeometry::cellPitch();
}

engine::Vec2 UIBoard::getPositionByColRow(int c, int r) {
    return BoardCellGeometry::positionOf(c, r);
}

engine::Vec2 UIBoard::getPositionByMVec2(const MVec2& m) {
    return BoardCellGeometry::positionOf(m);
}

engine::Vec2 UIBoard::getColRowByPosition(const engine::Vec2& p) const {
    return BoardCellGeometry::nearestCell(p);
}

engine::Vec2 UIBoard::getColRowByWorldPosition(const engine::Vec2& p) const {
    // The geometry works around the board's origin, so the world point is brought into this node's
    // space first.
    return BoardCellGeometry::boardCellAt(convertToNodeSpace(p));
}

engine::Vec2 UIBoard::getColRowOfBlock(const UIBlock* v) const {
    if (v == nullptr) {
        return BoardCellGeometry::noCell();
    }
    const engine::Vec2 world = v->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    return getColRowByPosition(convertToNodeSpace(world));
}

// ---- Inspection and helpers ----

void UIBoard::resetZOrder() {
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            if (UIBlock* view = tableAt(c, r)) {
                view->resetZOrder();
            }
        }
    }
}

void UIBoard::logZOrder() const {
    // Rows run from the top down, because row 0 is the bottom row; the log then shows the cells as
    // they lie on screen.
    for (int r = kSide - 1; r >= 0; --r) {
        std::string line = "\t";
        for (int c = 0; c < kSide; ++c) {
            const UIBlock* view = tableAt(c, r);
            line += view != nullptr ? "\t" + std::to_string(view->getLocalZOrder()) : "\t-";
        }
        engine::Log::print("%s", line.c_str());
    }
}

UIBlock* UIBoard::getBlockViewAt(int c, int r) const {
    return Board::isValidPos(c, r) ? tableAt(c, r) : nullptr;
}

// The returned pointers do not retain the ghosts. They are good only as long as tipBlocks, or
// another owner, still holds them.
std::vector<UIBlock*> UIBoard::getTipBlocks() const {
    std::vector<UIBlock*> ghosts;
    for (const engine::RefPtr<UIBlock>& ghost : tipBlocks) {
        ghosts.push_back(ghost.get());
    }
    return ghosts;
}

std::vector<UIBlock*> UIBoard::getHintBlocks() const {
    std::vector<UIBlock*> ghosts;
    for (const engine::RefPtr<UIBlock>& ghost : hintBlocks) {
        ghosts.push_back(ghost.get());
    }
    return ghosts;
}

// There is no range check: c and r must both be 0 to 5. The result is a reference, so assigning to
// it changes the table. Use tableAt for a cell that may be off the board.
UIBlock*& UIBoard::tableEntry(int c, int r) {
    return blockTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

UIBlock* UIBoard::tableAt(int c, int r) const {
    if (!Board::isValidPos(c, r)) {
        return nullptr;
    }
    return blockTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

// Changes the table and the model together so that they stay in step. The view itself is not
// detached, so whoever calls this must already have removed it or handed it to an effect. The cell
// must be on the board.
void UIBoard::forget(int c, int r) {
    tableEntry(c, r) = nullptr;
    boardData.removeBlockAt(c, r);
}

void UIBoard::runLater(float seconds, Callback call) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(call))));
}

void UIBoard::playSound(const char* path) {
    GameManager::getInstance()->playEffect(path);
}
