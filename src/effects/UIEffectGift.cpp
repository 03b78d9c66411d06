// The effect node's gift opening: box, revealed piece, dimmer and flare.
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "views/UIGroup.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

using engine::Vec2;
using uieffect::delay;
using uieffect::soundAction;

namespace {

// Everything is timed from the start of the opening; the box opens at kRevealTime.
constexpr float kRevealTime = 1.7f;
// The sum of the revealed piece's stages: 1.7 s until the box opens, 0.5 s rise, 1.0 s hold and
// 0.5 s flight. The real piece is shown as the flying one lands, so a change to those times has to
// be carried over here and to the dimmer.
constexpr float kGiftTotalTime = 3.7f;
constexpr float kGiftTopMargin = 350.0f;

} // namespace

// Converts the world positions into this node's space once and starts the parts together; they are
// kept in step by their delays alone. With a null group no piece is revealed, but the box, dimmer
// and flare still play and onDone still runs.
void UIEffect::runCreateBonusBlockEffect(float /*badgeWidth*/, const engine::Vec2& from,
                                         const engine::Vec2& to, UIGroup* group,
                                         std::function<void()> onDone) {
    const engine::Size window = CLDWinSize();
    const Vec2 centre =
        convertToNodeSpace(Vec2(window.width * 0.5f, window.height - kGiftTopMargin));
    runGiftBox(convertToNodeSpace(from), centre);
    runGiftReveal(group, centre, convertToNodeSpace(to));
    runGiftDimmer();
    runGiftFlare(centre);

    // The piece may be freed meanwhile (a restart, a removal): hold it, and only show it again
    // while it is still in the scene.
    const engine::RefPtr<UIGroup> held(group);
    if (group != nullptr) {
        group->setVisible(false);
    }
    // Runs on this node, not on the group, so onDone is called even when the group has left the
    // scene in the meantime. The group is made visible before onDone, which can therefore rely on
    // that.
    runAction(engine::Sequence::create(delay(kGiftTotalTime),
                                       engine::CallFunc::create([held, onDone = std::move(onDone)] {
                                           if (held && held->getParent() != nullptr) {
                                               held->setVisible(true);
                                           }
                                           if (onDone) {
                                               onDone();
                                           }
                                       })));
}

// ---- The box ----

namespace {

// Both the size at the start and the size the box returns to after the two squashes.
constexpr float kBoxScale = 0.5f;
constexpr float kBoxLiftDelay = 0.2f;
constexpr float kBoxLiftTime = 0.2f;
constexpr float kBoxLift = 40.0f;
constexpr float kBoxFlightTime = 0.9f;
constexpr float kBoxCurveLead = 50.0f;
constexpr float kBoxCurveSwing = 250.0f;
constexpr float kBoxRestDepth = 1.5f;
constexpr float kSquashTime = 0.2f;
constexpr float kBoxGrowTime = 0.7f;
constexpr float kBoxGrownScale = 1.5f;
constexpr float kWobbleTime = 0.1f;
constexpr float kLidFlightTime = 0.6f;
constexpr float kLidJumpHeight = 300.0f;
constexpr float kLidTurn = -720.0f;
// The fade ends at 2.3 s, together with the lid's flight (1.7 + 0.6), and the box is removed at
// that moment.
constexpr float kBoxFadeDelay = 2.0f;
constexpr float kBoxFadeTime = 0.3f;
// In the box's own space, as the lid is its child: the offset grows with the box's scale and
// follows the box.
const Vec2 kLidLanding(-300.0f, 0.0f);

// Up a little, then along a curve that swings out left and settles under the top of the
// screen, where it opens.
void runGiftBoxFlight(engine::Node* box, const Vec2& centre, float lidHeight) {
    const Vec2 start = box->getPosition();
    const Vec2 rest(centre.x, centre.y - kBoxRestDepth * lidHeight);
    // Takes 0.2 + 0.2 + 0.9 = 1.3 s, so the box is at rest 0.4 s before it opens. The curve starts
    // from the lifted position, while its first control point uses the height from before the
    // lift.
    box->runAction(engine::Sequence::create(
        delay(kBoxLiftDelay),
        engine::EaseSineOut::create(engine::MoveBy::create(kBoxLiftTime, Vec2(0.0f, kBoxLift))),
        engine::EaseSineInOut::create(
            engine::BezierTo::create(kBoxFlightTime, Vec2(start.x - kBoxCurveLead, start.y),
                                     Vec2(centre.x - kBoxCurveSwing, rest.y), rest))));
}

// Squashes as it sets off, grows on the way and wobbles as it bursts open.
void runGiftBoxSquash(engine::Node* box) {
    // Three squash steps and the growth take 3 * 0.2 + 0.7 = 1.3 s, the same as the flight. After
    // a pause the wobble runs from 1.5 s to 1.8 s, so the lid leaves in the middle of it, at 1.7
    // s.
    box->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kSquashTime, 0.6f, 0.4f),
        engine::ScaleTo::create(kSquashTime, 0.4f, 0.6f),
        engine::ScaleTo::create(kSquashTime, kBoxScale),
        engine::EaseSineIn::create(engine::ScaleTo::create(kBoxGrowTime, kBoxGrownScale)),
        delay(kSquashTime), engine::ScaleTo::create(kWobbleTime, 1.8f, 1.2f),
        engine::ScaleTo::create(kWobbleTime, 1.2f, 1.8f),
        engine::ScaleTo::create(kWobbleTime, kBoxGrownScale)));
}

engine::Sequence* fadeAfter(float wait, float fadeTime) {
    return engine::Sequence::create(delay(wait), engine::FadeOut::create(fadeTime));
}

// The lid flies off spinning and both halves fade; the empty box then leaves the scene.
void openGiftBox(engine::Node* box, engine::Sprite* lid, engine::Sprite* bottom) {
    // The jump, the spin and the fade are separate sequences because they overlap in time.
    lid->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::JumpTo::create(kLidFlightTime, kLidLanding, kLidJumpHeight, 1)));
    lid->runAction(engine::Sequence::create(delay(kRevealTime),
                                            engine::RotateBy::create(kLidFlightTime, kLidTurn)));
    lid->runAction(fadeAfter(kBoxFadeDelay, kBoxFadeTime));
    bottom->runAction(fadeAfter(kBoxFadeDelay, kBoxFadeTime));
    // Removing the box takes the lid and the bottom with it, so neither needs a removal of its
    // own. It must not come before their fades are over.
    box->runAction(engine::Sequence::create(delay(kBoxFadeDelay + kBoxFadeTime),
                                            engine::RemoveSelf::create()));
}

} // namespace

// If either half cannot be created, just the box is left out; the other parts of the opening are
// not affected.
void UIEffect::runGiftBox(const engine::Vec2& from, const engine::Vec2& centre) {
    engine::Sprite* lid = engine::Sprite::createWithSpriteFrameName("giftbox_top.png");
    engine::Sprite* bottom = engine::Sprite::createWithSpriteFrameName("giftbox_bot.png");
    if (lid == nullptr || bottom == nullptr) {
        return;
    }
    const float lidHeight = lid->getContentSize().height;
    engine::Node* box = engine::Node::create();
    // Both halves have the same position and are told apart by z-order, with the lid in front.
    lid->setPosition(0.0f, lidHeight);
    bottom->setPosition(0.0f, lidHeight);
    box->addChild(lid, 1);
    box->addChild(bottom, 0);
    box->setCascadeOpacityEnabled(true);
    box->setScale(kBoxScale);
    // At the starting scale of 0.5 the halves are drawn half a lid height above the box's origin.
    // Lowering the box by that amount puts them exactly at `from`. The factor here therefore
    // belongs to kBoxScale.
    box->setPosition(from + Vec2(0.0f, -0.5f * lidHeight));
    addChild(box, 1);

    runGiftBoxFlight(box, centre, lidHeight);
    runGiftBoxSquash(box);
    openGiftBox(box, lid, bottom);
}

// ---- The revealed piece ----

namespace {

constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";
constexpr const char* kGiftSound = "res/Sounds/12- Completed Quest.mp3";
// The piece appears at this fixed scale, whatever the group's own scale is. Its later sizes are
// derived from the group's initial scale.
constexpr float kPieceStartScale = 0.5f;
constexpr float kPieceRise = 100.0f;
constexpr float kPieceRiseTime = 0.5f;
constexpr float kPieceHoldTime = 1.0f;
constexpr float kPieceFlightTime = 0.5f;
constexpr float kPieceCurveBend = 100.0f;
constexpr float kPieceFadeTime = 0.25f;
constexpr float kPieceShowFactor = 2.0f;

// A coin toss decides whether the piece arcs over or dips under on its way down.
std::pair<Vec2, Vec2> revealCurveControls(const Vec2& centre, const Vec2& to) {
    // With the centre at (0, 400) and the target at (200, -400), the middle is (100, 0). One
    // outcome uses (200, 100) for both control points, the other (0, 100) and then (0, -100).
    const Vec2 middle = (centre + to) / 2.0f;
    if (std::rand() % 2 == 1) {
        const Vec2 over(middle.x + kPieceCurveBend, middle.y + kPieceCurveBend);
        return {over, over};
    }
    return {Vec2(middle.x - kPieceCurveBend, middle.y + kPieceCurveBend),
            Vec2(middle.x - kPieceCurveBend, middle.y - kPieceCurveBend)};
}

void runRevealedPiece(UIGroup* piece, const Vec2& centre, const Vec2& to, float initScale) {
    const std::pair<Vec2, Vec2> controls = revealCurveControls(centre, to);
    // Rises 100 above the centre, hangs there for a second and flies to the target, where the copy
    // removes itself at 3.7 s. That is when the real group is shown again.
    piece->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::EaseBackOut::create(engine::MoveBy::create(kPieceRiseTime, Vec2(0.0f, kPieceRise))),
        delay(kPieceHoldTime),
        engine::EaseSineIn::create(
            engine::BezierTo::create(kPieceFlightTime, controls.first, controls.second, to)),
        soundAction(kLandingSound), engine::RemoveSelf::create()));
    piece->runAction(engine::Sequence::create(delay(kRevealTime), soundAction(kGiftSound),
                                              engine::FadeIn::create(kPieceFadeTime)));
    // Uses the same stage times as the movement above: it grows to twice the initial scale while
    // rising and shrinks during the flight. It lands at exactly the initial scale, so the change
    // to the real group shows no jump in size.
    piece->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::EaseBackOut::create(
            engine::ScaleTo::create(kPieceRiseTime, kPieceShowFactor * initScale)),
        delay(kPieceHoldTime),
        engine::EaseSineIn::create(engine::ScaleTo::create(kPieceFlightTime, initScale))));
}

} // namespace

// Animates a second view built from the group's data, so the group itself keeps its place and its
// parent. Without a group, or if the second view cannot be created, this part is skipped.
void UIEffect::runGiftReveal(UIGroup* group, const engine::Vec2& centre, const engine::Vec2& to) {
    if (group == nullptr) {
        return;
    }
    UIGroup* piece = UIGroup::create(group->getGroupData());
    if (piece == nullptr) {
        return;
    }
    // Above the box and the flare, both at 1, and the dimmer at -1.
    addChild(piece, 3);
    piece->setPosition(centre);
    piece->setScale(kPieceStartScale);
    // Transparent until the box opens; the fade-in after kRevealTime brings it into view.
    piece->setOpacity(0);
    runRevealedPiece(piece, centre, to, group->getInitScale());
}

// ---- The dimmer ----

namespace {

constexpr uint8_t kDimOpacity = 155;
constexpr float kDimFadeTime = 0.25f;
// With the two fades this gives 0.25 + 3.2 + 0.25 = 3.7 s, the length of the whole opening.
constexpr float kDimHoldTime = 3.2f;

} // namespace

// The layer starts as fully transparent black and gets its darkness from the fade. At z-order -1
// it lies behind the other parts of the opening.
void UIEffect::runGiftDimmer() {
    engine::LayerColor* dimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (dimmer == nullptr) {
        return;
    }
    // This node sits at the board's centre; the layer must start at the screen's corner.
    dimmer->setPosition(-convertToWorldSpace(Vec2()));
    addChild(dimmer, -1);
    dimmer->runAction(engine::Sequence::create(
        engine::FadeTo::create(kDimFadeTime, kDimOpacity), delay(kDimHoldTime),
        engine::FadeOut::create(kDimFadeTime), engine::RemoveSelf::create()));
}

// ---- The flare ----

namespace {

// The same as kPieceRise, so the flare is centred on the spot where the risen piece hangs.
constexpr float kFlareRaise = 100.0f;
constexpr float kFlareScale = 0.5f;
constexpr float kFlareFadeTime = 0.25f;
constexpr float kFlareHoldTime = 0.75f;
// Covers the fade-in, the hold and the fade-out (0.25 + 0.75 + 0.25), so the flare keeps turning
// for as long as it can be seen.
constexpr float kFlareTurnTime = 1.25f;
constexpr float kFlareTurn = 90.0f;
// Added to the turn of the parent node: on screen the front sprite turns 90 + 60 = 150 degrees
// while the back one turns 90.
constexpr float kFlareInnerTurn = 60.0f;
constexpr float kFlareInnerAngle = 34.0f;
// Slightly off the middle, so the sprites turn around a point just beside their centre.
const Vec2 kFlareAnchor(0.51f, 0.49f);

engine::Sprite* createFlarePart() {
    engine::Sprite* flare = engine::Sprite::create("flare.png");
    if (flare != nullptr) {
        flare->setAnchorPoint(kFlareAnchor);
    }
    return flare;
}

} // namespace

// Needs both sprites; if one is missing, no flare is shown at all. The flare is gone at 2.95 s,
// before the piece starts its flight at 3.2 s.
void UIEffect::runGiftFlare(const engine::Vec2& centre) {
    engine::Sprite* back = createFlarePart();
    engine::Sprite* front = createFlarePart();
    if (back == nullptr || front == nullptr) {
        return;
    }
    engine::Node* flare = engine::Node::create();
    flare->setPosition(centre.x, centre.y + kFlareRaise);
    // Lets the two sprites follow the parent's opacity. Without it they would be visible from the
    // start and ignore the fades, which run on the parent alone.
    flare->setCascadeOpacityEnabled(true);
    flare->setOpacity(0);
    flare->setScale(kFlareScale);
    addChild(flare, 1);
    flare->addChild(back);
    front->setRotation(kFlareInnerAngle);
    flare->addChild(front);

    flare->runAction(engine::Sequence::create(
        delay(kRevealTime), engine::FadeIn::create(kFlareFadeTime), delay(kFlareHoldTime),
        engine::FadeOut::create(kFlareFadeTime), engine::RemoveSelf::create()));
    flare->runAction(engine::Sequence::create(
        delay(kRevealTime), engine::RotateBy::create(kFlareTurnTime, kFlareTurn)));
    // The two rays turn at different speeds, so the glare shimmers.
    front->runAction(engine::Sequence::create(
        delay(kRevealTime), engine::RotateBy::create(kFlareTurnTime, kFlareInnerTurn)));
}
