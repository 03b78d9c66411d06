// Board view: the merge cascade animated pass by pass, the special and whole-area clears, and
// the one end of a turn once nothing of its cascade is still timed.
#include "common/BusMessages.h"
#include "effects/UIEffect.h"
#include "engine/services/EventBus.h"
#include "engine/services/Log.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"

#include <algorithm>
#include <utility>

namespace {

// A pass with nothing to do completes after this.
constexpr float kIdleCompletionDelay = 0.05f;
// Special and whole-area clears never complete sooner than this.
constexpr float kShortestClear = 1.0f;
// The screen shakes this long after an explosion, golden or continue clear starts.
constexpr float kShakeDelay = 1.0f;

// Shared by M explosions, golden clears and the continue clear. Line clears and merges do not play
// it here.
constexpr const char* kExplosionSound = "res/Sounds/mj.mp3";

} // namespace

// ---- The merge pass ----

void UIBoard::fuseCells() {
    // The outcome says what should go; the cells leave the model later, one at a time, through
    // removeWithEffect. The merged cells must still be full then, because
    // removeBlockWithMergeEffect skips a cell that the model calls empty.
    const MergePass::Outcome pass = MergePass::run(boardData, pendingCells);
    switch (pass.kind) {
    case MergePass::Kind::eNothing:
        // Unlike the other outcomes, this one leaves pendingCells as it is.
        delayMergeComplete(kIdleCompletionDelay);
        break;
    case MergePass::Kind::eExplosions:
        explodeMBlocks(pass);
        break;
    case MergePass::Kind::eLineClear:
        pendingCells = pass.pendingLeft;
        animateLineClear(pass.lineCells);
        break;
    case MergePass::Kind::eGoldenClear:
        vibrateDevice(kShakeDelay);
        pendingCells = pass.pendingLeft;
        animateGoldenClear(pass.goldenCells);
        break;
    case MergePass::Kind::eMerges:
        animateMerges(pass);
        break;
    }
}

void UIBoard::explodeMBlocks(const MergePass::Outcome& pass) {
    // Only what has a view is shown going; without onMake7 no M block explodes at all. Board
    // and views agree in play, so this skips nothing there. The completion of this pass comes
    // from the explosions' own waits.
    for (const MergePass::Explosion& explosion : pass.explosions) {
        const MVec2& centre = explosion.centre;
        if (onMake7 && tableAt(centre.x, centre.y) != nullptr) {
            onMake7(convertToWorldSpace(getPositionByMVec2(centre)));
            animateExplosion(explosion);
        }
    }
    pendingCells = pass.pendingLeft;
    playSound(kExplosionSound);
    vibrateDevice(kShakeDelay);
}

void UIBoard::animateMerges(const MergePass::Outcome& pass) {
    // Must come before createMadeBlocks: addBlockAt appends the made cells to pendingCells, and
    // assigning afterwards would drop them, so they would never be merged further.
    pendingCells = pass.pendingLeft;
    // Counted before the removals, because each removal effect is given the current comboCount.
    countComboSteps(pass.comboSteps());
    float longest = 0.0f;
    for (const MVec2& cell : pass.mergedCells) {
        longest = std::max(longest, removeBlockWithMergeEffect(cell));
    }
    // The merged cells have to be emptied first, since addBlockAt refuses an occupied cell for a
    // block that is not golden. The combo report comes after this because it needs a view in the
    // first made cell.
    createMadeBlocks(pass.madeBlocks);
    if (!pass.madeBlocks.empty()) {
        reportCombo(pass.madeBlocks.front(), longest);
    }
    if (pass.endsWithNothingLeft()) {
        delayMergeComplete(kIdleCompletionDelay);
    }
}

void UIBoard::countComboSteps(int steps) {
    // Nothing is counted unless canCollectGroup has armed counting. With a count of 3 and two
    // steps, the log shows 4 and 5 and the count ends at 5.
    for (int i = 0; i < steps && countCombo; ++i) {
        ++comboCount;
        engine::Log::print("=== combo %d", comboCount);
    }
}

void UIBoard::createMadeBlocks(const std::vector<MVec2>& made) {
    for (const MVec2& cell : made) {
        if (onMergeNewNumber) {
            onMergeNewNumber(cell.num);
        }
        // Each made block waits for the merge pass its appear effect brings.
        addBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(cell.num)), cell.x, cell.y, true,
                   true);
    }
}

void UIBoard::reportCombo(const MVec2& firstMade, float delay) {
    if (!onComboCount || tableAt(firstMade.x, firstMade.y) == nullptr) {
        return;
    }
    // A marker node in the cell, so that the world position is taken when the report runs.
    engine::Node* marker = engine::Node::create();
    marker->setPosition(getPositionByMVec2(firstMade));
    addChild(marker);
    // The lambda holds a reference, so the marker stays alive even if it is taken off the board
    // during the wait. comboCount is read when the report runs, not when it is scheduled.
    runCascadeCall(delay, [this, keep = engine::RefPtr<engine::Node>(marker)] {
        // A marker that has left the board gives no report, but runCascadeCall still counts this
        // call as done, so the turn can end.
        if (keep->getParent() != this) {
            return;
        }
        // Tested again because the callback may have been replaced or unset during the wait.
        if (onComboCount) {
            onComboCount(comboCount, keep->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
        }
        keep->removeFromParent();
    });
}

// ---- Completion and the end of the turn ----

void UIBoard::delayMergeComplete(float t) {
    if (t <= 0.0f) {
        completeMerge();
        return;
    }
    runCascadeCall(t, [this] { completeMerge(); });
}

void UIBoard::completeMerge() {
    engine::Log::print("=== total combo %d", comboCount);
    // Only the counting stops. The number itself stays, so a combo report that is still timed can
    // read it.
    countCombo = false;
    cascadeCompleted = true;
    // When completion arrives through a timed call, that call is still counted, so this check
    // returns early and the one in runCascadeCall ends the turn. It takes effect here only for an
    // immediate completion with nothing else timed.
    endTurnIfSettled();
}

void UIBoard::runCascadeCall(float seconds, Callback call) {
    // Counted when scheduled, not when run, so a completion that comes in between sees that work
    // is still outstanding.
    ++scheduledCascadeCalls;
    runLater(seconds, [this, call = std::move(call)] {
        // The call runs before the count drops. If the last timed pass schedules another one, the
        // count goes 1, 2, 1 and never touches 0, so the turn does not end between the two passes.
        call();
        --scheduledCascadeCalls;
        endTurnIfSettled();
    });
}

void UIBoard::endTurnIfSettled() {
    // A pass that makes several blocks brings several passes, and every M block explodes with
    // its own wait, so one landing completes more than once; only the last one is the turn's.
    if (scheduledCascadeCalls > 0 || !cascadeCompleted) {
        return;
    }
    // Cleared before the callback, which may start new work on this board. Clearing it afterwards
    // would wipe out a completion that arrived during the callback.
    cascadeCompleted = false;
    if (onMergeCompleted) {
        onMergeCompleted();
    }
}

void UIBoard::scheduleMergePass(float seconds) {
    runCascadeCall(seconds, [this] { fuseCells(); });
}

void UIBoard::delayClearBlock(float t) {
    if (t <= 0.0f) {
        reportClearedBlock();
        return;
    }
    runCascadeCall(t, [this] { reportClearedBlock(); });
}

void UIBoard::reportClearedBlock() {
    if (onClearBlocks) {
        onClearBlocks(1);
    }
}

void UIBoard::vibrateDevice(float t) {
    // Uses runLater and not runCascadeCall, so a shake still to come does not hold back the end of
    // the turn.
    runLater(t, [] { engine::EventBus::shared().post(BusMessages::kShake); });
}

// ---- Removals ----

template <typename Removal>
float UIBoard::removeWithEffect(const MVec2& cell, Removal removal) {
    UIBlock* view = getBlockViewAt(cell.x, cell.y);
    if (view == nullptr) {
        return 0.0f;
    }
    // The view must not be used after this line: removeNow may have released the last reference to
    // it. The steps below need only the cell.
    const float duration = effectNode ? removal(*effectNode, view) : removeNow(view);
    forget(cell.x, cell.y);
    // The report is itself a counted cascade call when the duration is above 0, so the turn waits
    // for it. With no effect node the duration is 0 and the report is made immediately.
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

// ---- Special clears ----

void UIBoard::clearMWithMEffect(const MVec2& centre) {
    // Runs only the removals and the completion. The onMake7 callback, the sound, the shake and
    // the update of pendingCells belong to explodeMBlocks.
    animateExplosion(MergePass::explosionAt(boardData, centre));
}

void UIBoard::animateExplosion(const MergePass::Explosion& explosion) {
    // The wait is the longest effect, but at least 1 second: effects of 0.4 and 1.3 seconds
    // complete after 1.3, effects of 0.4 alone after 1.0.
    float longest = kShortestClear;
    // A cell listed by two neighbouring explosions is removed and reported once, because the
    // second finds no view there and gets a duration of 0.
    for (const MergePass::ExplodedCell& gone : explosion.cells) {
        longest =
            std::max(longest, removeWithEffect(gone.cell, [&](UIEffect& effects, UIBlock* view) {
                         return effects.removeBlockWithMEffect(view, gone.cell, gone.isCentre);
                     }));
    }
    boardData.logMatrix();
    delayMergeComplete(longest);
}

void UIBoard::clearLinesWithEffect(const MVec2& centre) {
    animateLineClear(MergePass::lineCellsAt(boardData, centre));
}

void UIBoard::animateLineClear(const std::vector<MVec2>& cells) {
    engine::Log::print("============ Line List Count %d", static_cast<int>(cells.size()));
    float longest = kShortestClear;
    // The index is handed to the effect as the cell's place in the list. Cells skipped for having
    // no view still use up their index, so the numbers passed on can have gaps.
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
    // Called directly, this clear does not shake the screen; in a merge pass fuseCells asks for
    // the shake before the animation.
    animateGoldenClear(MergePass::goldenCellsOf(boardData));
}

void UIBoard::animateGoldenClear(const std::vector<MVec2>& cells) {
    float longest = kShortestClear;
    for (const MVec2& cell : cells) {
        const UIBlock* view = tableAt(cell.x, cell.y);
        // The view is checked and not just the cell, so a block that is not golden stays even if
        // its cell is in the list.
        if (view == nullptr || view->getBlockInfo().num != eBlockNumGolden) {
            continue;
        }
        longest = std::max(longest, removeWithEffect(cell, [](UIEffect& effects, UIBlock* golden) {
                               return effects.removeBlockWithGoldenEffect(golden);
                           }));
    }
    playSound(kExplosionSound);
    boardData.logMatrix();
    delayMergeComplete(longest);
}

// ---- Whole-area clears ----

void UIBoard::clearPlayOnWithEffect() {
    // Cells without a view add nothing to the wait and are not reported. Even if no block goes,
    // the sound, the shake and a completion after 1 second still follow.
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
            // A reference into the table, so setting it to null below empties the cell's entry.
            // The model is not touched in the loop; it is cleared in one step afterwards, which is
            // why forget is not used.
            UIBlock*& entry = tableEntry(c, r);
            if (entry == nullptr) {
                continue;
            }
            const float duration =
                effectNode ? effectNode->removeBlockWithShakeEffect(entry) : removeNow(entry);
            entry = nullptr;
            if (reportCleared) {
                // Without reporting, the completion below is the only cascade call this clear
                // schedules. With it, each removed block adds its own report, and the turn ends
                // after the last of them.
                delayClearBlock(duration);
            }
            longest = std::max(longest, duration);
        }
    }
    boardData.clear();
    boardData.logMatrix();
    delayMergeComplete(longest);
}
