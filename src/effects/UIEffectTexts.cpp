// The effect node's floating score texts and the best-score celebration.
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBlock.h"

#include <algorithm>
#include <cstdio>
#include <string>

using engine::Vec2;
using uieffect::delay;

namespace {

template <typename... Args>
std::string formatText(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

} // namespace

// ---- Texts ----

namespace {

constexpr const char* kTextFont = "FONT2-export.fnt";
// A newer text of a kind replaces the older one through these names.
constexpr const char* kComboText = "lbcombo2";
constexpr const char* kComboScoreText = "lbcombo";
constexpr const char* kBonusText = "lbcombo3";
constexpr int kTextZOrder = 150;
const Vec2 kTextAnchor(0.5f, 0.3f);

constexpr float kTextFadeTime = 0.5f;
constexpr float kTextHoldTime = 0.5f;
// The combo-and-score and M texts wait this long, until the combo count has had its moment.
constexpr float kTextWait = 1.0f;

constexpr float kComboScaleBase = 0.7f;
constexpr float kComboScaleStep = 0.1f;
constexpr float kComboStartWidth = 0.25f;

constexpr float kComboScoreScale = 0.8f;

constexpr float kBonusStartWidth = 0.2f;
constexpr float kBonusScale = 0.8f;
constexpr float kBonusFadeOutTime = 0.25f;

// The back-out curve overshoots its end by just under a tenth before it settles.
constexpr float kBackOutPeak = 1.1f;
// Texts keep this far from the window's edges.
constexpr float kScreenMargin = 8.0f;
// The combo-and-score text floats this far above the block it is about.
constexpr float kAboveBlockGap = 6.0f;

// Half the height a board block takes: its cell, or its card where that is taller.
float blockHalfHeight() {
    const float card =
        UIBlock::getBlockSize().height * ResolutionManager::getInstance()->getScaleRatio();
    return std::max(card, BoardCellGeometry::cellPitch()) * 0.5f;
}

// The position on one axis nearest `position` at which a text reaching `below` under and
// `above` over it stays between `low` and `high`; a text too long for the room is centred.
float clampAxis(float position, float below, float above, float low, float high) {
    const float first = low + below;
    const float last = high - above;
    if (first > last) {
        return (low + high + below - above) * 0.5f;
    }
    return std::clamp(position, first, last);
}

} // namespace

engine::Label* UIEffect::addText(const std::string& text, const std::string& name) {
    engine::Label* label =
        engine::Label::createWithBMFont(kTextFont, text, engine::TextHAlignment::eCenter);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(kTextAnchor);
    label->setOpacity(0);
    addChild(label, kTextZOrder, name);
    return label;
}

float UIEffect::fittingScale(const engine::Label& label, float scale, float peak) {
    const float room = CLDWinSize().width - 2.0f * kScreenMargin;
    const float width = label.getContentSize().width * peak;
    return width > 0.0f ? std::min(scale, room / width) : scale;
}

engine::Vec2 UIEffect::aboveBlock(const engine::Label& label, float scale) const {
    // Over the block the combo was made in, whose number would otherwise read as part of the
    // text: the text's lowest point at this scale clears the block's top.
    const float below = label.getContentSize().height * kTextAnchor.y * scale;
    return comboTextPosition + engine::Vec2(0.0f, blockHalfHeight() + kAboveBlockGap + below);
}

engine::Vec2 UIEffect::keepOnScreen(const engine::Label& label, const engine::Vec2& position,
                                    float scale) const {
    const engine::Size window = CLDWinSize();
    const engine::Vec2 low = convertToNodeSpace(engine::Vec2(kScreenMargin, kScreenMargin));
    const engine::Vec2 high = convertToNodeSpace(
        engine::Vec2(window.width - kScreenMargin, window.height - kScreenMargin));
    const engine::Size size = label.getContentSize();
    const engine::Vec2 anchor = label.getAnchorPoint();
    const float width = size.width * scale;
    const float height = size.height * scale;
    return {clampAxis(position.x, width * anchor.x, width * (1.0f - anchor.x), low.x, high.x),
            clampAxis(position.y, height * anchor.y, height * (1.0f - anchor.y), low.y, high.y)};
}

void UIEffect::runTextEffectWithCombo(int combo, const engine::Vec2& worldPosition) {
    removeChildByName(kComboText, true);
    comboTextPosition = convertToNodeSpace(worldPosition);
    engine::Label* label = addText(formatText("COMBO %d", combo), kComboText);
    if (label == nullptr) {
        return;
    }
    // Longer combos shout louder, as far as the screen's width lets them.
    const float scale = fittingScale(
        *label, static_cast<float>(combo) * kComboScaleStep + kComboScaleBase, kBackOutPeak);
    label->setPosition(
        keepOnScreen(*label, aboveBlock(*label, scale * kBackOutPeak), scale * kBackOutPeak));
    label->setScale(kComboStartWidth * scale, 0.0f);
    label->runAction(engine::Sequence::create(
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kTextFadeTime), engine::RemoveSelf::create()));
    label->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kTextFadeTime, scale)));
}

void UIEffect::runTextEffectWithComboAndScore(int score, int combo) {
    removeChildByName(kComboScoreText, true);
    engine::Label* label = addText(formatText("X%d +%d", combo, score), kComboScoreText);
    if (label == nullptr) {
        return;
    }
    const float scale = fittingScale(*label, kComboScoreScale, 1.0f);
    label->setPosition(keepOnScreen(*label, aboveBlock(*label, scale), scale));
    label->setScale(scale);
    // The label is this node's child while its actions run, so this node is alive for the call.
    // It takes the place of the combo count above the block, which goes when it shows.
    label->runAction(engine::Sequence::create(
        delay(kTextWait), engine::CallFunc::create([this] {
            removeChildByName(kBonusText, true);
            removeChildByName(kComboText, true);
        }),
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kTextFadeTime), engine::RemoveSelf::create()));
}

void UIEffect::runTextEffectWithM(const engine::Vec2& worldPosition, int mBonus) {
    engine::Label* label = addText(formatText("+%d", mBonus), kBonusText);
    if (label == nullptr) {
        return;
    }
    label->setPosition(
        keepOnScreen(*label, convertToNodeSpace(worldPosition), kBonusScale * kBackOutPeak));
    label->setScale(kBonusStartWidth, 0.0f);
    label->runAction(engine::Sequence::create(
        delay(kTextWait), engine::CallFunc::create([this] { removeChildByName(kComboText, true); }),
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kBonusFadeOutTime), engine::RemoveSelf::create()));
    label->runAction(engine::Sequence::create(
        delay(kTextWait),
        engine::EaseBackOut::create(engine::ScaleTo::create(kTextFadeTime, kBonusScale))));
}

// ---- The best-score celebration ----

namespace {

constexpr float kTrophyStartScale = 0.125f;
constexpr float kTrophyScale = 0.5f;
constexpr float kTrophyInTime = 0.5f;
constexpr float kTrophyHoldTime = 3.0f;
constexpr float kTrophyOutTime = 0.5f;
constexpr float kRibbonDelay = 0.5f;
constexpr float kRibbonInTime = 1.0f;
constexpr float kRibbonHoldTime = 2.5f;
constexpr float kRibbonPeriod = 0.3f;
constexpr int kCupZOrder = 200;
constexpr int kRibbonZOrder = 201;
const Vec2 kCupPosition(0.0f, 350.0f);
const Vec2 kRibbonPosition(0.0f, 240.0f);

constexpr float kBurstFirstDelay = 0.5f;
constexpr float kBurstInterval = 1.0f;

void runCup(engine::Sprite* cup) {
    cup->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kTrophyInTime, kTrophyScale)),
        delay(kTrophyHoldTime),
        engine::EaseExponentialIn::create(engine::ScaleTo::create(kTrophyOutTime, 0.0f)),
        engine::RemoveSelf::create()));
    cup->runAction(engine::Sequence::create(engine::FadeIn::create(kTrophyInTime),
                                            delay(kTrophyHoldTime),
                                            engine::FadeOut::create(kTrophyOutTime)));
}

void runRibbon(engine::Sprite* ribbon) {
    ribbon->runAction(engine::Sequence::create(
        delay(kRibbonDelay),
        engine::EaseElasticOut::create(engine::ScaleTo::create(kRibbonInTime, kTrophyScale),
                                       kRibbonPeriod),
        delay(kRibbonHoldTime),
        engine::EaseElasticIn::create(engine::ScaleTo::create(kTrophyOutTime, 0.0f), kRibbonPeriod),
        engine::RemoveSelf::create()));
    ribbon->runAction(
        engine::Sequence::create(delay(kRibbonDelay), engine::FadeIn::create(kTrophyInTime),
                                 delay(kRibbonHoldTime), engine::FadeOut::create(kTrophyOutTime)));
}

engine::Sprite* createTrophyPart(const char* frame, const Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setScale(kTrophyStartScale);
        sprite->setOpacity(0);
        sprite->setPosition(position);
    }
    return sprite;
}

} // namespace

void UIEffect::runEffectHiScoreGameplay() {
    if (engine::Sprite* cup = createTrophyPart("cup.png", kCupPosition)) {
        addChild(cup, kCupZOrder);
        runCup(cup);
    }
    if (engine::Sprite* ribbon = createTrophyPart("ribbon.png", kRibbonPosition)) {
        addChild(ribbon, kRibbonZOrder);
        runRibbon(ribbon);
    }
    auto burst = [this] { addParticleHighScore(); };
    runAction(engine::Sequence::create(delay(kBurstFirstDelay), engine::CallFunc::create(burst),
                                       delay(kBurstInterval), engine::CallFunc::create(burst),
                                       delay(kBurstInterval), engine::CallFunc::create(burst)));
}

namespace {

constexpr const char* kHighScoreParticle = "bigwin_blowout_1.plist";
constexpr int kBurstPictures = 5;
constexpr float kBurstScale = 0.5f;
constexpr int kBurstZOrder = 202;
const Vec2 kBurstPosition(0.0f, 260.0f);

} // namespace

void UIEffect::addParticleHighScore() {
    for (int i = 1; i <= kBurstPictures; ++i) {
        engine::ParticleSystem* confetti = uieffect::createBurst(kHighScoreParticle);
        if (confetti == nullptr) {
            continue;
        }
        // Five confetti colours from one emitter file.
        if (engine::Sprite* picture = engine::Sprite::create(formatText("parhiscore%d.png", i))) {
            confetti->setTexture(picture->getTexture());
        }
        confetti->setScale(kBurstScale);
        confetti->setPosition(kBurstPosition);
        addChild(confetti, kBurstZOrder);
    }
    uieffect::playSound(uieffect::kMoveSound);
}
