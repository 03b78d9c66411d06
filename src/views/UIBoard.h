// The scene node of the 6 x 6 board, drawn around its own origin: its block views kept in step
// with its own copy of the board, the drop rule and the landing of pieces, the merge cascade
// with its special clears, the drag tip, hints, the move search and the game-over gray-out.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/Block.h"
#include "model/Board.h"
#include "model/MVec2.h"
#include "model/MergePass.h"

#include <array>
#include <functional>
#include <vector>

class UIBlock;
class UIEffect;
class UIGroup;

// Cell geometry (BoardCellGeometry): cell (column, row) to position and back, on the card-width
// pitch times the screen ratio, column 0 at the left and row 0 at the bottom, the origin at the
// board's centre.
//
// The board model is the authority on which cells are full; the table of block views follows
// it, so every change of a cell goes through both. Everything after a landing is timed by
// engine actions on this node, so it all stops when the board leaves the scene. The game layer
// hears about it through the callbacks; an unset callback is skipped.
class UIBoard : public engine::Node {
public:
    using NumberCallback = std::function<void(int)>;
    using Callback = std::function<void()>;
    using ComboCallback = std::function<void(int, const engine::Vec2&)>;
    using PositionCallback = std::function<void(const engine::Vec2&)>;

    // Public for createObject; build through create().
    UIBoard();

    // Null when the node cannot be initialised.
    static UIBoard* create(const Board& board);
    // An empty board.
    bool init() override;
    // Copies the board, builds its views and starts the tip update every 0.1 s.
    virtual bool init(const Board& board);

    // A new number made by a merge, just before its block is added.
    virtual NumberCallback getOnMergeNewNumber() const { return onMergeNewNumber; }
    virtual void setOnMergeNewNumber(NumberCallback callback);
    // How many blocks a landed piece brought.
    virtual NumberCallback getOnCollectBlocks() const { return onCollectBlocks; }
    virtual void setOnCollectBlocks(NumberCallback callback);
    // Always 1: once for every block that leaves the board.
    virtual NumberCallback getOnClearBlocks() const { return onClearBlocks; }
    virtual void setOnClearBlocks(NumberCallback callback);
    // The end of a turn: the cascade has nothing more to do and nothing of it is still timed
    // (no pass, completion wait, clear report or combo report). Once per cascade.
    virtual Callback getOnMergeCompleted() const { return onMergeCompleted; }
    virtual void setOnMergeCompleted(Callback callback);
    // A landed piece's blocks are in their cells.
    virtual Callback getOnMergeStart() const { return onMergeStart; }
    virtual void setOnMergeStart(Callback callback);
    // Once per merge pass that made blocks, with the combo count and a world position.
    virtual ComboCallback getOnComboCount() const { return onComboCount; }
    virtual void setOnComboCount(ComboCallback callback);
    // An M block explodes there (world position). Without it no M block ever explodes.
    virtual PositionCallback getOnMake7() const { return onMake7; }
    virtual void setOnMake7(PositionCallback callback);
    // Set by the game layer; held here so that a pass running late never meets a freed node.
    virtual UIEffect* getEffectNode() const { return effectNode.get(); }
    virtual void setEffectNode(UIEffect* node);
    virtual Board getBoardData() const { return boardData; }

    // One view per occupied cell, column by column; stops at the first view it cannot create.
    void initBlocks();

    // ---- Cell geometry ----
    // The distance between neighbouring cell centres on both axes, in board space.
    static float getCellPitch();
    // The centre of cell (c, r) in board space, each coordinate truncated toward zero to a
    // whole number. Any integers are accepted, so cells off the board have positions too.
    static engine::Vec2 getPositionByColRow(int c, int r);
    // Only x and y of the position take part.
    static engine::Vec2 getPositionByMVec2(const MVec2& m);
    // Cells are returned as (column, row) holding whole numbers, (-1, -1) for no cell.
    // The cell whose centre is nearest to a board-space point, with no range check.
    engine::Vec2 getColRowByPosition(const engine::Vec2& p) const;
    // The board cell under a world point, or (-1, -1) when it is off the board.
    engine::Vec2 getColRowByWorldPosition(const engine::Vec2& p) const;
    // The cell under a block view's origin, found through world space so that a scaled or
    // moved piece holding the view does not matter; (-1, -1) for a null view, otherwise no
    // range check.
    engine::Vec2 getColRowOfBlock(const UIBlock* v) const;

    // ---- Placement and collection ----
    // The drop rule: every block of the piece over an empty board cell, golden blocks (number
    // 9) over any board cell. Arms and resets combo counting, whatever the answer.
    bool canCollectGroup(UIGroup* piece);
    // False for a null view; true for an empty cell, or a board cell under a golden block.
    bool canCollectBlock(UIBlock* v, int c, int r) const;
    // Lands a piece that canCollectGroup accepted where it is now: its block views move into
    // their cells, the piece is emptied and, with runMerge, the merge pass follows in 0.1 s.
    void collectGroup(UIGroup* piece, bool runMerge);
    // Moves one block view of a piece into cell (c, r), replacing what is there when the view
    // is golden. MVec2(c, r) with the view's number; MVec2() and no change for a null view, an
    // off-board cell or an occupied cell under a block that is not golden.
    MVec2 collectBlock(UIBlock* view, int c, int r);
    // A new block in an empty cell (a golden one replaces what is there). With queueMerge the
    // cell waits for the merge pass, which runs once the appear effect is over (animate) or at
    // once. False for the empty block, an off-board or occupied cell, or a failed view.
    bool addBlockAt(const Block& block, int c, int r, bool animate, bool queueMerge);
    // Removes the cell's view at once and reports it; nothing for an empty or off-board cell.
    void removeBlockAt(int c, int r);
    void removeBlockAt(const MVec2& cell);
    // Empties the board for a new game. Pending cells, ghosts and combo counting stay.
    void clear();
    int getFreeBlockCount() const { return boardData.getFreeBlockCount(); }
    void resetZOrder();
    void logZOrder() const;

    // ---- Merge cascade and special clears ----
    // One merge pass (MergePass) animated: the smallest mergeable number among the pending
    // cells merges; with nothing to merge, the M, line or golden blocks on the board go instead.
    void fuseCells();
    // Completion of a cascade after t seconds (at once for t <= 0): logs the combo total and
    // stops counting combos. It ends the turn (onMergeCompleted) once nothing else of the
    // cascade is still timed; otherwise the last timed call that ends does.
    void delayMergeComplete(float t);
    // Reports one removed block after t seconds (at once for t <= 0).
    void delayClearBlock(float t);
    // Posts "shake_msg" after t seconds.
    void vibrateDevice(float t);
    // Hands the cell's view to the merge removal effect; its duration, 0 for no view.
    float removeBlockWithMergeEffect(const MVec2& cell);
    // The explosion of the M block at `centre`: its 3 x 3 square, other M blocks excepted.
    void clearMWithMEffect(const MVec2& centre);
    // The line block at `centre` with the occupied cells of its row and column.
    void clearLinesWithEffect(const MVec2& centre);
    // Every golden block on the board.
    void clearGoldWithEffect();
    // The fullest 3 x 3 window, granted by a continue.
    void clearPlayOnWithEffect();
    // Every block falls off; no block is reported as cleared.
    void clearAllBoardWithShakeEffect();
    // The same, with every block reported as cleared.
    void clearMWithShakeEffect();

    // ---- Tip, hints, move search, gray-out ----
    // Ghosts of the piece's blocks, shown by the tip update where the piece would land. A
    // second call while a tip is shown is ignored.
    void startShowTip(UIGroup* piece);
    // Every 0.1 s: runs the drop test for the tipped piece (so it also resets the combo count)
    // and shows its ghosts where it would land, or hides them all.
    void updateTip(float dt);
    // updateTip changes something only while a tip is shown (during a drag).
    bool isTimerIdle(const std::string& key) const override;
    void turnOffShowTip();
    // A pulsing ghost of `block` at the cell.
    void showHintBlock(const MVec2& cell, const Block& block);
    // Hint ghosts at the piece's first placement on empty cells, if it has one.
    void showHintGroup(UIGroup* piece);
    void turnOffShowHint();
    // The placements (anchor, rotation index) of the piece that fit, 0..144; 0 for null.
    int checkPossibleMove(UIGroup* piece);
    // Whether any offered piece fits anywhere. Dims the pieces that fit nowhere and may lock
    // the largest of them behind a video; shows the hint when exactly one placement is left.
    bool checkPossibleMoves(const std::vector<UIGroup*>& pieces);
    // The tutorial's drop rule: every block on one of the hinted cells.
    bool canCollectGroupWithHint(UIGroup* piece, const std::vector<MVec2>& cells);
    // Turns the board gray cell by cell; `callback` runs 0.25 s after the last cell.
    void turnBoardToGray(Callback callback);

    // ---- Inspection ----
    // The view in cell (c, r), null for an empty or off-board cell.
    UIBlock* getBlockViewAt(int c, int r) const;
    const std::vector<MVec2>& getPendingCells() const { return pendingCells; }
    int getComboCount() const { return comboCount; }
    // Passes, completion waits, clear and combo reports still timed; 0 once the turn has ended.
    int getScheduledCascadeCalls() const { return scheduledCascadeCalls; }
    bool isCountingCombo() const { return countCombo; }
    UIGroup* getTipGroup() const { return tipGroup.get(); }
    // One entry per slot of the tipped piece, null for empty slots.
    std::vector<UIBlock*> getTipBlocks() const;
    std::vector<UIBlock*> getHintBlocks() const;

protected:
    ~UIBoard() override;

private:
    static constexpr int kSide = Board::kSide;

    struct Target {
        int x;
        int y;
    };
    // The cell of matrix index m of a piece anchored at `anchor` with a matrix `width` wide.
    static Target targetOf(const engine::Vec2& anchor, int m, int width);
    // The cell under the centre of the piece's matrix index 0, or (-1, -1).
    engine::Vec2 anchorOf(const UIGroup& piece) const;
    static int matrixWidthOf(const UIGroup& piece);

    UIBlock*& tableEntry(int c, int r);
    // Null off the board.
    UIBlock* tableAt(int c, int r) const;
    // Clears the table entry and the model cell of a view handed to an effect.
    void forget(int c, int r);
    // Hands the cell's view to `removal` (which returns when it is gone), forgets it and
    // reports it then. Returns that time; 0 when the cell has no view.
    template <typename Removal>
    float removeWithEffect(const MVec2& cell, Removal removal);
    // A view removed at once, for when no effect node is set.
    static float removeNow(UIBlock* view);
    static void playSound(const char* path);
    // Runs `call` after `seconds` as an action on this node, so it stops with the board.
    void runLater(float seconds, Callback call);
    // The same for a timed call of the cascade: counted until it has run, so that the turn
    // ends only after the last of them.
    void runCascadeCall(float seconds, Callback call);
    void scheduleMergePass(float seconds);

    // Animating a merge pass.
    void explodeMBlocks(const MergePass::Outcome& pass);
    void animateExplosion(const MergePass::Explosion& explosion);
    void animateLineClear(const std::vector<MVec2>& cells);
    void animateGoldenClear(const std::vector<MVec2>& cells);
    void animateMerges(const MergePass::Outcome& pass);
    void countComboSteps(int steps);
    void createMadeBlocks(const std::vector<MVec2>& made);
    // onComboCount at the world centre of the first made block's cell, once the pass's
    // removal effects are over.
    void reportCombo(const MVec2& firstMade, float delay);
    void completeMerge();
    // onMergeCompleted when a completion has come and nothing of the cascade is timed.
    void endTurnIfSettled();
    void reportClearedBlock();
    void shakeAllOff(bool reportCleared);

    void hideTipBlocks(int matrixSize);
    void showTipBlock(int slot, int c, int r);
    // Checks that a remembered piece is still shown somewhere.
    static bool isAttached(const engine::RefPtr<UIGroup>& piece);

    NumberCallback onMergeNewNumber;
    NumberCallback onCollectBlocks;
    NumberCallback onClearBlocks;
    Callback onMergeCompleted;
    Callback onMergeStart;
    ComboCallback onComboCount;
    PositionCallback onMake7;
    engine::RefPtr<UIEffect> effectNode;
    Board boardData;
    std::vector<MVec2> pendingCells;
    std::vector<engine::RefPtr<UIBlock>> tipBlocks;
    std::vector<engine::RefPtr<UIBlock>> hintBlocks;
    engine::RefPtr<UIGroup> tipGroup;
    // [column][row]; not owned, the views are children of this node.
    std::array<std::array<UIBlock*, kSide>, kSide> blockTable{};
    bool countCombo = false;
    int comboCount = 0;
    int scheduledCascadeCalls = 0;
    // A completion has come since the turn last ended.
    bool cascadeCompleted = false;
};
