// Board view: cell geometry, landing, the merge cascade, tips, hints, moves and gray-out.
#include "views/UIBoard.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/services/EventBus.h"
#include "engine/services/Log.h"
#include "model/Group.h"
#include "platform/AdmobHelper.h"
#include "views/PieceFootprint.h"
#include "views/UIBlock.h"
#include "views/UIGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr int kBoardCells = Board::kSide;
// Cells touch: the pitch is the card width alone.
constexpr float kCellGap = 0.0f;
// Cell indices are measured from the board's centre, which lies between cells 2 and 3.
constexpr float kCentreOffset = 2.5f;

const engine::Vec2 kNoCell(-1.0f, -1.0f);

constexpr const char* kTipUpdateKey = "UIBoard::updateTip";
constexpr float kTipInterval = 0.1f;
constexpr uint8_t kTipOpacity = 150;
// Hint ghosts pulse between full and faint.
constexpr float kHintFadeTime = 0.5f;
constexpr uint8_t kHintFaintOpacity = 100;

// A landed piece's blocks glide into their cells before the first pass looks at them.
constexpr float kFirstPassDelay = 0.1f;
// A pass with nothing to do completes after this.
constexpr float kIdleCompletionDelay = 0.05f;
// Special and whole-area clears never complete sooner than this.
constexpr float kShortestClear = 1.0f;
// The screen shakes this long after an explosion, golden or continue clear starts.
constexpr float kShakeDelay = 1.0f;
// The gray-out's callback waits this long after the last cell has turned.
constexpr float kGrayCallbackDelay = 0.25f;

constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";
constexpr const char* kExplosionSound = "res/Sounds/mj.mp3";
constexpr const char* kNoMoveSound = "res/Sounds/no_more_move.mp3";

constexpr int kSmallestMergeSet = 3;

// Halves go away from zero: 0.5 gives 1 on the board, -0.5 gives -1 beyond its left edge.
int nearestCellIndex(float coordinate, float pitch) {
    return static_cast<int>(std::lround(coordinate / pitch + kCentreOffset));
}

bool isOnBoard(int index) {
    return index >= 0 && index < kBoardCells;
}

float cellCentre(int index, float pitch) {
    return std::trunc((static_cast<float>(index) - kCentreOffset) * pitch);
}

void playSound(const char* path) {
    GameManager::getInstance()->playEffect(path);
}

// Placements are counted per rotation index; these many indices give the same cells.
int sameCellRotations(int blockCount) {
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

// The cells of one pass, on the stack: a pass can be re-entered from a callback it makes, and
// it must not allocate. Merge sets are disjoint, so a board's worth of cells always fits.
struct UIBoard::CellList {
    std::array<MVec2, Board::kCellCount> cells;
    int count = 0;

    void push(const MVec2& cell) {
        if (count < Board::kCellCount) {
            cells[static_cast<std::size_t>(count++)] = cell;
        }
    }
    bool contains(const MVec2& cell) const { return std::find(begin(), end(), cell) != end(); }
    const MVec2* begin() const { return cells.data(); }
    const MVec2* end() const { return cells.data() + count; }
    bool empty() const { return count == 0; }
};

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

void UIBoard::setEffectNode(UIEffect* node) {
    effectNode = node;
}

void UIBoard::initBlocks() {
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
                return;
            }
            tableEntry(c, r) = view;
            view->setPosition(getPositionByColRow(c, r));
            addChild(view);
            view->resetZOrder();
        }
    }
}

// ---- Cell geometry ----

float UIBoard::getCellPitch() {
    return (UIBlock::getBlockSize().width + kCellGap) *
           ResolutionManager::getInstance()->getScaleRatio();
}

engine::Vec2 UIBoard::getPositionByColRow(int c, int r) {
    const float pitch = getCellPitch();
    return {cellCentre(c, pitch), cellCentre(r, pitch)};
}

engine::Vec2 UIBoard::getPositionByMVec2(const MVec2& m) {
    return getPositionByColRow(m.x, m.y);
}

engine::Vec2 UIBoard::getColRowByPosition(const engine::Vec2& p) const {
    const float pitch = getCellPitch();
    return {static_cast<float>(nearestCellIndex(p.x, pitch)),
            static_cast<float>(nearestCellIndex(p.y, pitch))};
}

engine::Vec2 UIBoard::getColRowByWorldPosition(const engine::Vec2& p) const {
    const engine::Vec2 local = convertToNodeSpace(p);
    const float pitch = getCellPitch();
    const int column = nearestCellIndex(local.x, pitch);
    if (!isOnBoard(column)) {
        return kNoCell;
    }
    const int row = nearestCellIndex(local.y, pitch);
    if (!isOnBoard(row)) {
        return kNoCell;
    }
    return {static_cast<float>(column), static_cast<float>(row)};
}

engine::Vec2 UIBoard::getColRowOfBlock(const UIBlock* v) const {
    if (v == nullptr) {
        return kNoCell;
    }
    const engine::Vec2 world = v->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    return getColRowByPosition(convertToNodeSpace(world));
}

// ---- Placement and collection ----

UIBoard::Target UIBoard::targetOf(const engine::Vec2& anchor, int m, int width) {
    return {static_cast<int>(anchor.x) + Group::getColIdOf(m, width),
            static_cast<int>(anchor.y) + Group::getRowIdOf(m, width)};
}

engine::Vec2 UIBoard::anchorOf(const UIGroup& piece) const {
    return getColRowByWorldPosition(piece.getWorldOriginalPositionById(0));
}

int UIBoard::matrixWidthOf(const UIGroup& piece) {
    const Group group = piece.getGroupData();
    return static_cast<int>(Group::calculateSize(group.rotation, group.getGroupType()).first);
}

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
        if (view != nullptr && Board::isValidPos(landed)) {
            pendingCells.push_back(landed);
        }
    }
    if (onMergeStart) {
        onMergeStart();
    }
    if (onCollectBlocks) {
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
    const engine::Vec2 world = view->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    // Moved without cleanup so that its running actions go on; the pool lets the extra
    // reference go when the frame ends.
    view->retain();
    view->removeFromParentAndCleanup(false);
    addChild(view);
    view->autorelease();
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
    if (!queueMerge) {
        return true;
    }
    pendingCells.push_back(MVec2(c, r, 0, block.num));
    if (animate) {
        const float appear = effectNode ? effectNode->addBlockWithScaleEffect(view, comboCount) : 0;
        scheduleMergePass(appear);
    } else {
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
    if (onClearBlocks) {
        onClearBlocks(1);
    }
}

void UIBoard::removeBlockAt(const MVec2& cell) {
    removeBlockAt(cell.x, cell.y);
}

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
    for (int r = kSide - 1; r >= 0; --r) {
        std::string line = "\t";
        for (int c = 0; c < kSide; ++c) {
            const UIBlock* view = tableAt(c, r);
            line += view != nullptr ? "\t" + std::to_string(view->getLocalZOrder()) : "\t-";
        }
        engine::Log::print("%s", line.c_str());
    }
}

// ---- Merge cascade and special clears ----

void UIBoard::fuseCells() {
    if (pendingCells.empty()) {
        delayMergeComplete(kIdleCompletionDelay);
        return;
    }
    const MVec2 smallest = boardData.searchSmallestMergableBlock(pendingCells);
    if (!Board::isValidPos(smallest) && clearSpecialBlocks()) {
        return;
    }
    CellList merged;
    CellList made;
    gatherMerges(smallest, merged, made);
    for (int i = 0; i < made.count && countCombo; ++i) {
        ++comboCount;
        engine::Log::print("=== combo %d", comboCount);
    }
    float longest = 0.0f;
    for (const MVec2& cell : merged) {
        longest = std::max(longest, removeBlockWithMergeEffect(cell));
    }
    createMadeBlocks(made);
    reportCombo(made, longest);
    if (made.empty() && pendingCells.empty()) {
        delayMergeComplete(kIdleCompletionDelay);
    }
}

bool UIBoard::clearSpecialBlocks() {
    const std::vector<MVec2> mBlocks = boardData.getBlocksOf(eBlockNumM);
    if (!mBlocks.empty()) {
        for (const MVec2& cell : mBlocks) {
            if (onMake7 && tableAt(cell.x, cell.y) != nullptr) {
                onMake7(convertToWorldSpace(getPositionByMVec2(cell)));
                clearMWithMEffect(cell);
            }
        }
        pendingCells.clear();
        playSound(kExplosionSound);
        vibrateDevice(kShakeDelay);
        return true;
    }
    const MVec2 line = boardData.containBlock(eBlockNumLine);
    if (Board::isValidPos(line)) {
        // One line block per pass; another one waits for a later cascade.
        pendingCells.clear();
        clearLinesWithEffect(line);
        return true;
    }
    if (Board::isValidPos(boardData.containBlock(eBlockNumGolden))) {
        vibrateDevice(kShakeDelay);
        pendingCells.clear();
        clearGoldWithEffect();
        return true;
    }
    return false;
}

void UIBoard::gatherMerges(const MVec2& smallest, CellList& merged, CellList& made) {
    // Backwards, so the made block takes the cell of the entry that arrived last.
    for (int i = static_cast<int>(pendingCells.size()) - 1; i >= 0; --i) {
        const auto at = pendingCells.begin() + i;
        const MVec2 entry = *at;
        if (merged.contains(entry)) {
            pendingCells.erase(at);
            continue;
        }
        const std::vector<MVec2> set = boardData.searchMergeList(
            {}, MVec2(entry.x, entry.y, 0, entry.num, entry.x, entry.y), entry.num);
        if (static_cast<int>(set.size()) < kSmallestMergeSet) {
            pendingCells.erase(at);
        } else if (entry.num == smallest.num) {
            for (const MVec2& cell : set) {
                merged.push(cell);
            }
            made.push(MVec2(entry.x, entry.y, 0, std::min(entry.num + 1, int{eBlockNumM})));
            pendingCells.erase(at);
        }
        // A larger number that can merge waits for a later pass.
    }
}

void UIBoard::createMadeBlocks(const CellList& made) {
    for (const MVec2& cell : made) {
        if (onMergeNewNumber) {
            onMergeNewNumber(cell.num);
        }
        addBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(cell.num)), cell.x, cell.y, true,
                   true);
    }
}

void UIBoard::reportCombo(const CellList& made, float delay) {
    if (made.empty() || !onComboCount) {
        return;
    }
    const MVec2& first = *made.begin();
    if (tableAt(first.x, first.y) == nullptr) {
        return;
    }
    engine::Node* marker = engine::Node::create();
    marker->setPosition(getPositionByMVec2(first));
    addChild(marker);
    runLater(delay, [this, keep = engine::RefPtr<engine::Node>(marker)] {
        if (keep->getParent() != this) {
            return;
        }
        if (onComboCount) {
            onComboCount(comboCount, keep->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
        }
        keep->removeFromParent();
    });
}

void UIBoard::delayMergeComplete(float t) {
    if (t <= 0.0f) {
        completeMerge();
        return;
    }
    runLater(t, [this] { completeMerge(); });
}

void UIBoard::completeMerge() {
    engine::Log::print("=== total combo %d", comboCount);
    countCombo = false;
    if (onMergeCompleted) {
        onMergeCompleted();
    }
}

void UIBoard::delayClearBlock(float t) {
    if (t <= 0.0f) {
        reportClearedBlock();
        return;
    }
    runLater(t, [this] { reportClearedBlock(); });
}

void UIBoard::reportClearedBlock() {
    if (onClearBlocks) {
        onClearBlocks(1);
    }
}

void UIBoard::vibrateDevice(float t) {
    runLater(t, [] { engine::EventBus::shared().post(BusMessages::kShake); });
}

template <typename Removal>
float UIBoard::removeWithEffect(const MVec2& cell, Removal removal) {
    UIBlock* view = getBlockViewAt(cell.x, cell.y);
    if (view == nullptr) {
        return 0.0f;
    }
    const float duration = effectNode ? removal(*effectNode, view) : removeNow(view);
    forget(cell.x, cell.y);
    delayClearBlock(duration);
    return duration;
}

float UIBoard::removeNow(UIBlock* view) {
    view->removeFromParent();
    return 0.0f;
}

float UIBoard::removeBlockWithMergeEffect(const MVec2& cell) {
    if (boardData.isEmptyAt(cell) || !Board::isValidPos(cell)) {
        return 0.0f;
    }
    return removeWithEffect(cell, [&](UIEffect& effects, UIBlock* view) {
        return effects.removeBlockWithMergeEffect(view, cell, comboCount);
    });
}

void UIBoard::clearMWithMEffect(const MVec2& centre) {
    std::vector<MVec2> cells = boardData.searchMList(centre);
    cells.push_back(centre);
    float longest = kShortestClear;
    for (const MVec2& cell : cells) {
        const bool isCentre = cell == centre;
        longest = std::max(longest, removeWithEffect(cell, [&](UIEffect& effects, UIBlock* view) {
                               return effects.removeBlockWithMEffect(view, cell, isCentre);
                           }));
    }
    boardData.logMatrix();
    delayMergeComplete(longest);
}

void UIBoard::clearLinesWithEffect(const MVec2& centre) {
    const std::vector<MVec2> cells = boardData.searchLinesList(centre);
    engine::Log::print("============ Line List Count %d", static_cast<int>(cells.size()));
    float longest = kShortestClear;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const MVec2& cell = cells[static_cast<std::size_t>(i)];
        engine::Log::print("=== step 1 %d %d", cell.x, cell.y);
        if (getBlockViewAt(cell.x, cell.y) == nullptr) {
            continue;
        }
        engine::Log::print("=== step 2");
        longest = std::max(longest, removeWithEffect(cell, [&](UIEffect& effects, UIBlock* view) {
                               return effects.removeBlockWithLineEffect(view, cell, i);
                           }));
    }
    boardData.logMatrix();
    delayMergeComplete(longest);
}

void UIBoard::clearGoldWithEffect() {
    float longest = kShortestClear;
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            // Cells without a view have nothing to clear.
            const UIBlock* view = tableAt(c, r);
            if (view == nullptr || view->getBlockInfo().num != eBlockNumGolden) {
                continue;
            }
            longest = std::max(
                longest, removeWithEffect(MVec2(c, r), [](UIEffect& effects, UIBlock* golden) {
                    return effects.removeBlockWithGoldenEffect(golden);
                }));
        }
    }
    playSound(kExplosionSound);
    boardData.logMatrix();
    delayMergeComplete(longest);
}

void UIBoard::clearPlayOnWithEffect() {
    const std::vector<MVec2> cells = boardData.searchPlayOnList();
    float longest = kShortestClear;
    for (const MVec2& cell : cells) {
        longest = std::max(longest, removeWithEffect(cell, [](UIEffect& effects, UIBlock* view) {
                               return effects.removeBlockWithGoldenEffect(view);
                           }));
    }
    playSound(kExplosionSound);
    vibrateDevice(kShakeDelay);
    boardData.logMatrix();
    delayMergeComplete(longest);
}

void UIBoard::clearAllBoardWithShakeEffect() {
    shakeAllOff(false);
}

void UIBoard::clearMWithShakeEffect() {
    shakeAllOff(true);
}

void UIBoard::shakeAllOff(bool reportCleared) {
    float longest = kShortestClear;
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            UIBlock*& entry = tableEntry(c, r);
            if (entry == nullptr) {
                continue;
            }
            const float duration =
                effectNode ? effectNode->removeBlockWithShakeEffect(entry) : removeNow(entry);
            entry = nullptr;
            if (reportCleared) {
                delayClearBlock(duration);
            }
            longest = std::max(longest, duration);
        }
    }
    boardData.clear();
    boardData.logMatrix();
    delayMergeComplete(longest);
}

// ---- Tip, hints, move search, gray-out ----

bool UIBoard::isAttached(const engine::RefPtr<UIGroup>& piece) {
    return piece && piece->getParent() != nullptr;
}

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
        tipBlocks.emplace_back(ghost);
    }
    tipGroup = piece;
}

void UIBoard::updateTip(float /*dt*/) {
    if (!tipGroup) {
        return;
    }
    if (!isAttached(tipGroup)) {
        turnOffShowTip();
        return;
    }
    UIGroup* piece = tipGroup.get();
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
    view->setOpacity(0);
    view->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kHintFadeTime),
                                 engine::FadeTo::create(kHintFadeTime, kHintFaintOpacity))));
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
    return piece->getFootprint().countPlacements(PieceFootprint::occupiedCells(boardData));
}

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
        if (!piece->getIsAdsTut()) {
            piece->setIsTouchable(true);
        }
    }
    if (worst != nullptr && !worst->IsAds() && std::rand() % 2 == 0 &&
        AdmobHelper::getInstance()->isRewardLoaded()) {
        worst->setIsAds(true);
    }
    if (total == 1 && single >= 0) {
        showHintGroup(pieces[static_cast<std::size_t>(single)]);
        return true;
    }
    return total > 0;
}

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
        runLater(last + kGrayCallbackDelay, std::move(callback));
    }
}

// ---- Inspection and helpers ----

UIBlock* UIBoard::getBlockViewAt(int c, int r) const {
    return Board::isValidPos(c, r) ? tableAt(c, r) : nullptr;
}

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

UIBlock*& UIBoard::tableEntry(int c, int r) {
    return blockTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

UIBlock* UIBoard::tableAt(int c, int r) const {
    if (!Board::isValidPos(c, r)) {
        return nullptr;
    }
    return blockTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

void UIBoard::forget(int c, int r) {
    tableEntry(c, r) = nullptr;
    boardData.removeBlockAt(c, r);
}

void UIBoard::runLater(float seconds, Callback call) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(call))));
}

void UIBoard::scheduleMergePass(float seconds) {
    runLater(seconds, [this] { fuseCells(); });
}
