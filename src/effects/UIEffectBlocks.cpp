// The effect node's block arrivals: settling on a cell, appearing, sliding into a merge.
#include "common/BusMessages.h"
#include "effects/UIEffect.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/services/EventBus.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBlock.h"

#include <algorithm>
#include <vector>

using engine::Vec2;
using uieffect::delay;
using uieffect::resetZOrderAction;
using uieffect::soundAction;

namespace {

// Rises and hops are set as fractions of this height, so they scale with the block size: for a
// block 100 units high, kAppearRise 0.15 gives a lift of 15.
float blockHeight() {
    return UIBlock::getBlockSize().height;
}

} // namespace

// ---- Collect ----

namespace {

constexpr float kCollectGlideTime = 0.1f;

} // namespace

// The z-order is reset both before the glide and on arrival. Nothing is returned, so a caller that
// must wait for the landing has to know kCollectGlideTime itself.
void UIEffect::runCollectEffect(UIBlock* block, const engine::Vec2& position) {
    if (block == nullptr) {
        return;
    }
    block->resetZOrder();
    block->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kCollectGlideTime, position)),
        resetZOrderAction(block)));
}

// ---- Appear ----

namespace {

constexpr const char* kAppearSound = "res/Sounds/item_appear.mp3";
constexpr float kAppearDelayInCombo = 0.3f;
constexpr float kAppearDelay = 0.6f;
constexpr float kAppearRise = 0.15f;
constexpr float kAppearFadeTime = 0.14f;
constexpr float kAppearDropTime = 0.21f;
constexpr float kAppearStartScale = 0.5f;
constexpr float kAppearOvershoot = 1.15f;

// Runs when the fade-in ends and the drop begins, so the sound and the M block's shake message go
// with the fall and not with the waiting time before it.
void onBlockAppears(const UIBlock* block) {
    uieffect::playSound(kAppearSound);
    if (block->getBlockInfo().num == eBlockNumM) {
        engine::EventBus::shared().post(BusMessages::kShake);
    }
}

} // namespace

// Three sequences run side by side on the block: fade, drop and scale. They share the same wait
// and the same two stage times, 0.14 s and 0.21 s, so a change to one has to be made in the others
// or they drift apart.
float UIEffect::addBlockWithScaleEffect(UIBlock* block, int combo) {
    if (block == nullptr) {
        return 0.0f;
    }
    const float wait = combo > 1 ? kAppearDelayInCombo : kAppearDelay;
    // Read before the block is raised below, because the drop returns to this absolute position.
    const Vec2 home = block->getPosition();
    block->setOpacity(0);
    block->setScale(kAppearStartScale);
    block->resetZOrder();
    block->setPositionY(home.y + kAppearRise * blockHeight());

    block->runAction(engine::Sequence::create(
        delay(wait), engine::EaseExponentialOut::create(engine::FadeIn::create(kAppearFadeTime))));
    block->runAction(engine::Sequence::create(
        delay(wait), delay(kAppearFadeTime),
        engine::CallFunc::create([block] { onBlockAppears(block); }),
        engine::EaseSineOut::create(engine::MoveTo::create(kAppearDropTime, home))));
    // Grows from 0.5 to 1.15 while fading in, then shrinks to 1 during the drop. With no combo
    // this ends at 0.6 + 0.14 + 0.21 = 0.95 s, while the method returns 0.6 * 0.6 + 0.35 = 0.71 s.
    block->runAction(engine::Sequence::create(
        delay(wait),
        engine::EaseSineOut::create(engine::ScaleTo::create(kAppearFadeTime, kAppearOvershoot)),
        engine::EaseSineOut::create(engine::ScaleTo::create(kAppearDropTime, 1.0f)),
        resetZOrderAction(block)));
    // Callers may go on before the drop has quite settled.
    return wait * 0.6f + 0.35f;
}

// ---- Merge ----

namespace {

constexpr int kMergeSteps = 3;
constexpr float kMergeStepDelay = 0.05f;
constexpr float kMergeHopHeight = 0.2f;
constexpr float kMergeStageTime = 0.15f;

// The two moves cancel out, so the block is back on its cell before the slide begins.
std::vector<engine::FiniteTimeAction*> mergeHop() {
    const Vec2 hop(0.0f, kMergeHopHeight * blockHeight());
    return {engine::EaseSineOut::create(engine::MoveBy::create(kMergeStageTime, hop)),
            engine::EaseBackOut::create(engine::MoveBy::create(kMergeStageTime, -hop))};
}

} // namespace

// Returns the moment the slide starts, not the moment the view is gone: the block removes itself
// kMergeStageTime later. With step 1 and combo 1 the wait is (3 - 1) * 0.05 = 0.1 s, the result
// 0.55 s and the removal at 0.7 s. Steps of 3 or more are clamped to a wait of 0.
float UIEffect::removeBlockWithMergeEffect(UIBlock* block, const MVec2& entry, int combo) {
    if (block == nullptr) {
        return 0.0f;
    }
    // Blocks nearer the merge point leave later, so the merge ripples inwards.
    const float wait =
        static_cast<float>(kMergeSteps - std::min(entry.step, kMergeSteps)) * kMergeStepDelay;
    // The hop is left out in a combo, which shortens the merge by two stages, 0.3 s.
    const bool hops = combo <= 1;
    std::vector<engine::FiniteTimeAction*> steps{delay(wait)};
    if (hops) {
        const std::vector<engine::FiniteTimeAction*> hop = mergeHop();
        steps.insert(steps.end(), hop.begin(), hop.end());
    }
    steps.push_back(delay(kMergeStageTime));
    steps.push_back(engine::EaseExponentialOut::create(engine::MoveTo::create(
        kMergeStageTime, BoardCellGeometry::positionOf(entry.fromX, entry.fromY))));
    steps.push_back(soundAction(uieffect::kMoveSound));
    steps.push_back(engine::RemoveSelf::create());
    block->runAction(engine::Sequence::create(steps));

    // Must equal the time the steps above take before the slide: two hop stages plus the pause, or
    // just the pause. Only then does the fade run together with the slide and end with it.
    const float beforeFade = hops ? 3.0f * kMergeStageTime : kMergeStageTime;
    block->runAction(engine::Sequence::create(delay(wait + beforeFade),
                                              engine::FadeOut::create(kMergeStageTime)));
    return wait + beforeFade;
}
