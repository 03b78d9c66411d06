// The effect node's piece effects: a piece appearing in the queue or the gift slot, and leaving.
#include "effects/UIEffect.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/services/Random.h"
#include "views/UIGroup.h"

namespace {

constexpr float kPieceAppearTime = 0.5f;

} // namespace

void UIEffect::addGroupWithScaleEffect(UIGroup* group) {
    if (group == nullptr || group->getBlockCount() == 0) {
        return;
    }
    group->setScale(0.0f);
    group->setOpacity(0);
    group->runAction(engine::EaseExponentialOut::create(engine::FadeIn::create(kPieceAppearTime)));
    group->runAction(engine::EaseBackOut::create(
        engine::ScaleTo::create(kPieceAppearTime, group->getInitScale())));
}

namespace {

constexpr float kPieceShakeSpread = 0.5f;
constexpr float kPieceShakeBase = 1.0f;
constexpr float kPieceSwell = 1.25f;

} // namespace

void UIEffect::removeGroupWithParticleEffect(UIGroup* group) {
    if (group == nullptr) {
        return;
    }
    takeOver(group);
    const float wait =
        static_cast<float>(engine::Random::shared().uniformReal(0.0, 1.0)) * kPieceShakeSpread +
        kPieceShakeBase;
    // The piece is this node's child until it removes itself, so this node outlives the call.
    group->runAction(engine::Sequence::create(
        uieffect::shake(wait),
        engine::CallFunc::create([this, group] { addParticleExplosion(group); }),
        uieffect::swellAndFade(kPieceSwell), engine::RemoveSelf::create()));
}
