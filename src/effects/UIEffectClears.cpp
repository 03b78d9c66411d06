// The effect node's clears: line, M and golden clears, blocks shaken off and the gray sweep.
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBlock.h"

#include <cstdint>

using engine::Vec2;
using uieffect::delay;
using uieffect::shake;
using uieffect::soundAction;

namespace {

// A cleared block swells by half as it bursts.
constexpr float kBlockSwell = 1.5f;
// Shared by the landed line copy and the golden clear, which also returns it as its result.
constexpr float kBurstShakeTime = 1.0f;

} // namespace

// ---- Line ----

namespace {

// Successive orders start 0.1 s apart, and the flight takes 0.4 s plus 0.1 s for each step. Order
// 2 with step 3 waits 0.2 s, flies 0.7 s and returns 0.9 s.
constexpr float kLineOrderDelay = 0.1f;
constexpr float kLineStepTime = 0.1f;
constexpr float kLineBaseTime = 0.4f;
constexpr float kLineJumpHeight = 100.0f;
// Has to stay below the shortest flight. Otherwise updateBlockZoder would run after the landing
// has reset the z-order, and its order would remain.
constexpr float kLineFrontDelay = 0.1f;

// The copy lives on the board, not under the effect node, so its calls keep the node alive.
void flyLineCopy(UIEffect* effect, UIBlock* copy, const Vec2& target, float wait, float flight) {
    const engine::RefPtr<UIEffect> self(effect);
    // One hop to the target, then a shake, the burst and the swell. The copy removes itself at the
    // end, well after the time returned to the caller, which covers just the wait and the flight.
    copy->runAction(engine::Sequence::create(
        delay(wait), soundAction(uieffect::kMoveSound),
        engine::JumpTo::create(flight, target, kLineJumpHeight, 1),
        uieffect::resetZOrderAction(copy), shake(kBurstShakeTime),
        engine::CallFunc::create([self, copy] { self->addParticleExplosion(copy); }),
        uieffect::swellAndFade(kBlockSwell), engine::RemoveSelf::create()));
    copy->runAction(engine::Sequence::create(
        delay(wait + kLineFrontDelay),
        engine::CallFunc::create([self, copy] { self->updateBlockZoder(copy); })));
}

} // namespace

// A block without a parent is treated like a null one, since the copy has to be added to the same
// parent so that both use the same coordinates.
float UIEffect::removeBlockWithLineEffect(UIBlock* block, const MVec2& entry, int order) {
    if (block == nullptr || block->getParent() == nullptr) {
        return 0.0f;
    }
    engine::Log::print("=== step 3");
    engine::Node* board = block->getParent();
    UIBlock* copy = UIBlock::create(Block(eBlockTypeLine, eBlockNumLine));
    const float wait = static_cast<float>(order) * kLineOrderDelay;
    const float flight = static_cast<float>(entry.step) * kLineStepTime + kLineBaseTime;
    // The cleared block disappears as the copy lands on it. This is scheduled before the copy is
    // checked, so the block still leaves the board on time when no copy could be created.
    block->runAction(engine::Sequence::create(delay(wait + flight), engine::RemoveSelf::create()));
    if (copy == nullptr) {
        return wait + flight;
    }
    board->addChild(copy);
    // The flight goes from the entry's from cell to its own cell, where the cleared block is.
    copy->setPosition(BoardCellGeometry::positionOf(entry.fromX, entry.fromY));
    copy->resetZOrder();
    flyLineCopy(this, copy, BoardCellGeometry::positionOf(entry.x, entry.y), wait, flight);
    return wait + flight;
}

// ---- M ----

namespace {

constexpr float kFlashRaise = 10.0f;
constexpr float kFlashThird = 1.0f / 3.0f;
constexpr uint8_t kFlashDimOpacity = 150;
constexpr float kFlashGrowTime = 0.15f;
constexpr float kFlashGrowFactor = 4.0f;
// The centre flash fades from 1.0375 s to 1.1125 s and is then removed, which cuts off the
// widening that would run from 1.0 s to 1.15 s.
constexpr float kCentreFlashOutDelay = 1.0375f;
constexpr float kCentreFlashOutTime = 0.075f;
constexpr float kCellFlashDelay = 1.0f;
constexpr float kCellFlashTime = 0.1f;
// Equal to kCellShakeTime, so that the centre and the surrounding cells reach their particles
// together, at 0.65 + 0.45 = 1.1 s.
constexpr float kCentreWait = 0.65f;
constexpr float kCellShakeTime = 0.65f;
constexpr float kCentreTail = 0.15f;
constexpr float kCellTail = 0.35f;
constexpr float kMFadeDelay = 1.0f;

// The caller must make sure that the block has a parent, because the flash is added there as a
// sibling. It starts fully transparent and stays so until its own fade begins. The result is null
// when the sprite cannot be created.
engine::Sprite* createFlash(const UIBlock* block, const MVec2& cell, float ratio) {
    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("blockwhite.png");
    if (flash == nullptr) {
        return nullptr;
    }
    flash->setColor(engine::Color3B::white());
    flash->setPosition(BoardCellGeometry::positionOf(cell) + Vec2(0.0f, kFlashRaise));
    flash->setScale(ratio);
    flash->setOpacity(0);
    block->getParent()->addChild(flash, block->getLocalZOrder() + 1);
    return flash;
}

// The M block's own cell pulses, then the flash widens and is gone.
void runCentreFlash(engine::Sprite* flash, float ratio) {
    // Three thirds of a second of pulsing, then the growth from 1.0 s on. The second sequence runs
    // alongside and owns the ending, so the two must be timed together.
    flash->runAction(engine::Sequence::create(engine::FadeIn::create(kFlashThird),
                                              engine::FadeTo::create(kFlashThird, kFlashDimOpacity),
                                              engine::FadeIn::create(kFlashThird),
                                              engine::EaseSineOut::create(engine::ScaleTo::create(
                                                  kFlashGrowTime, kFlashGrowFactor * ratio))));
    flash->runAction(engine::Sequence::create(
        delay(kCentreFlashOutDelay),
        engine::EaseSineOut::create(engine::FadeOut::create(kCentreFlashOutTime)),
        engine::RemoveSelf::create()));
}

// The cells around it blink once the centre has burst.
void runCellFlash(engine::Sprite* flash) {
    flash->runAction(engine::Sequence::create(
        delay(kCellFlashDelay),
        engine::EaseExponentialOut::create(engine::FadeIn::create(kCellFlashTime)),
        engine::EaseExponentialOut::create(engine::FadeOut::create(kCellFlashTime)),
        engine::RemoveSelf::create()));
}

} // namespace

// The flash is optional: without a parent or a sprite, the block still plays its own part and the
// same time is returned.
float UIEffect::removeBlockWithMEffect(UIBlock* block, const MVec2& cell, bool isCentre) {
    if (block == nullptr) {
        return 0.0f;
    }
    const float ratio = ResolutionManager::getInstance()->getScaleRatio();
    engine::Sprite* flash =
        block->getParent() != nullptr ? createFlash(block, cell, ratio) : nullptr;
    if (flash != nullptr) {
        if (isCentre) {
            runCentreFlash(flash, ratio);
        } else {
            runCellFlash(flash);
        }
        // Replaces the order given in createFlash, one above the block, with two above it.
        flash->setLocalZOrder(block->getLocalZOrder() + 2);
    }
    // The centre block stands still while the others shake for the same length of time.
    engine::FiniteTimeAction* first =
        isCentre ? static_cast<engine::FiniteTimeAction*>(delay(kCentreWait))
                 : shake(kCellShakeTime);
    const float tail = isCentre ? kCentreTail : kCellTail;

    // The block stays under its own parent, so this node could go away first. The reference held
    // in the callback keeps it alive until the particles have been added.
    const engine::RefPtr<UIEffect> self(this);
    block->runAction(engine::Sequence::create(
        first, delay(0.1f), delay(0.25f), delay(0.1f),
        engine::CallFunc::create([self, block] { self->addParticleM(block); }), delay(tail),
        engine::RemoveSelf::create()));
    // The fade starts 0.1 s before the particles and lasts for the tail. The returned time is the
    // end of this fade: 1.15 s for the centre and 1.35 s for the other cells. The view itself is
    // removed 0.1 s after that.
    block->runAction(engine::Sequence::create(
        delay(kMFadeDelay), engine::EaseSineOut::create(engine::FadeOut::create(tail))));
    return tail + kMFadeDelay;
}

// ---- Golden ----

float UIEffect::removeBlockWithGoldenEffect(UIBlock* block) {
    if (block == nullptr) {
        return 0.0f;
    }
    const engine::RefPtr<UIEffect> self(this);
    block->runAction(engine::Sequence::create(
        shake(kBurstShakeTime),
        engine::CallFunc::create([self, block] { self->addParticleGolden(block); }),
        uieffect::swellAndFade(kBlockSwell), engine::RemoveSelf::create()));
    // The caller may go on once the shake is over. The particles, the swell and the removal still
    // follow on the view.
    return kBurstShakeTime;
}

// ---- Shaken off the board ----

namespace {

// The shortest wait before a fall. A random 0 to 1 s is added, so blocks let go at different
// moments between 0.5 s and 1.5 s.
constexpr float kFallBase = 0.5f;
constexpr int kFallSpread = 300;
constexpr float kFallFloorY = -100.0f;
constexpr float kFallTime = 1.0f;
constexpr float kFallHeight = 300.0f;
constexpr int kFallTurn = 90;
constexpr float kFallFadeDelay = 1.0f / 3.0f;
constexpr float kFallFadeTime = 1.0f / 3.0f;

} // namespace

// Returns the time at which the block starts to fall. The view lives on for two thirds of a second
// under this node, so the caller must not expect it to be gone from the scene by then.
float UIEffect::removeBlockWithShakeEffect(UIBlock* block) {
    if (block == nullptr) {
        return 0.0f;
    }
    engine::Random& random = engine::Random::shared();
    const auto extra = static_cast<float>(random.uniformReal(0.0, 1.0));
    const int drift = random.uniformInt(-kFallSpread, kFallSpread);
    // Must come before the landing point is worked out: the block's x has to be read in this
    // node's space, in which the jump also runs.
    takeOver(block);
    // The x comes from the block plus a drift of up to 300 either way. Only the y of the converted
    // point is used, which puts the landing 100 units below the world's origin.
    const Vec2 landing(block->getPositionX() + static_cast<float>(drift),
                       convertToNodeSpace(Vec2(0.0f, kFallFloorY)).y);
    const float wait = extra + kFallBase;

    // The block is this node's child from here on, so this node outlives the call.
    block->runAction(engine::Sequence::create(
        shake(wait), soundAction(uieffect::kMoveSound),
        engine::CallFunc::create([this, block] { addParticleBlockFall(block); }),
        engine::JumpTo::create(kFallTime, landing, kFallHeight, 1)));
    const int turn = random.uniformInt(-kFallTurn, kFallTurn);
    block->runAction(engine::Sequence::create(
        delay(wait), engine::RotateBy::create(kFallTime, static_cast<float>(turn))));
    // Fades during the middle third of the fall and removes the block at its end, so the last
    // third of the jump is not played. With a wait of 0.75 s, the block is gone at about 1.42 s.
    block->runAction(engine::Sequence::create(delay(wait + kFallFadeDelay),
                                              engine::FadeOut::create(kFallFadeTime),
                                              engine::RemoveSelf::create()));
    return wait;
}

// ---- Game-over gray ----

float UIEffect::tintGrayBlock(UIBlock* block, const MVec2& cell) {
    if (block == nullptr) {
        return 0.0f;
    }
    // The gray sweeps the board row by row, bottom-left first, over two seconds.
    const float wait = static_cast<float>(cell.x + cell.y * 6) * 2.0f / 36.0f;
    // Cells follow each other by 2/36 s: cell (0, 1) waits 6 * 2 / 36 = 0.33 s and cell (5, 5)
    // about 1.94 s. The row length of 6 and the total of 36 are written into the formula, so a
    // different board size needs both changed.
    block->runAction(engine::Sequence::create(
        delay(wait), engine::CallFunc::create([block] { block->tintGray(); })));
    return wait;
}
