// The effect node: block, piece, text, best-score and gift animations.
#include "effects/UIEffect.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "effects/Shake.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/EventBus.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "model/ScoringRules.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBlock.h"
#include "views/UIGroup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// Both resource groups below are passed by pointer into callbacks that run later. That works
// because they are string constants, which live as long as the program.
constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";
constexpr const char* kAppearSound = "res/Sounds/item_appear.mp3";
constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";
constexpr const char* kGiftSound = "res/Sounds/12- Completed Quest.mp3";

constexpr const char* kExplosionParticle = "yanhua_zi.plist";
constexpr const char* kFallParticle = "gas_disappear.plist";
constexpr const char* kHighScoreParticle = "bigwin_blowout_1.plist";

constexpr const char* kTextFont = "FONT2-export.fnt";
// These three names are the handles by which one text effect finds and removes the label of
// another, so a label and the call that removes it must use the same constant.
constexpr const char* kComboText = "lbcombo2";
constexpr const char* kComboScoreText = "lbcombo";
constexpr const char* kBonusText = "lbcombo3";
constexpr int kTextZOrder = 150;
constexpr int kParticleZOrder = 100;

// The speed is a distance through the noise, not a rate, so a short shake jitters faster than a
// long one. Five units in 0.65 s is about 7.7 units per second; in 1.5 s it is about 3.3.
constexpr float kShakeSpeed = 5.0f;
constexpr float kShakeMagnitude = 5.0f;
// The burst at the end of a clear: the view swells and fades over this time.
constexpr float kVanishTime = 0.5f;
// Scale targets are absolute, so this is one and a half times the block's unscaled size, whatever
// scale it had when the clear began.
constexpr float kBlockSwell = 1.5f;

Shake* shake(float duration) {
    return Shake::create(duration, kShakeSpeed, kShakeMagnitude);
}

engine::DelayTime* delay(float duration) {
    return engine::DelayTime::create(duration);
}

void playSound(const char* path) {
    GameManager::getInstance()->playEffect(path, false);
}

// Wraps a sound as a sequence step, so it plays when the steps before it have finished. The
// pointer is captured, not the text: pass a string that outlives the action, such as the constants
// above.
engine::CallFunc* soundAction(const char* path) {
    return engine::CallFunc::create([path] { playSound(path); });
}

engine::CallFunc* resetZOrderAction(UIBlock* block) {
    // The block is the action's target, so it is alive whenever the call runs.
    return engine::CallFunc::create([block] { block->resetZOrder(); });
}

// The end of every clear: swell to `scale` and fade at once.
engine::Spawn* swellAndFade(float scale) {
    // Both halves last kVanishTime, so the spawn takes 0.5 s and a step placed after it, such as
    // the removal, starts when the node is fully transparent.
    return engine::Spawn::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kVanishTime, scale)),
        engine::EaseExponentialOut::create(engine::FadeOut::create(kVanishTime)));
}

// Emitters burst for a fraction of a second; they leave the scene once their last particle
// is gone instead of piling up as empty children.
engine::ParticleSystem* createBurst(const char* file) {
    // Returns null when the file yields no emitter. Callers test for that and go on without the
    // particles.
    engine::ParticleSystem* system = engine::ParticleSystem::createWithFile(file);
    if (system != nullptr) {
        system->setAutoRemoveOnFinish(true);
    }
    return system;
}

// The explosion file is tuned for the whole screen; a block's burst is smaller and shorter.
engine::ParticleSystem* createExplosion() {
    // Two thirds of the speed for half the life carries a particle about a third as far before
    // gravity counts. With a third of the particles, an emitter of 300 shrinks to 100. The changes
    // apply to this emitter, which is loaded anew for each burst.
    engine::ParticleSystem* system = createBurst(kExplosionParticle);
    if (system == nullptr) {
        return nullptr;
    }
    system->setSpeed(system->getSpeed() * 2.0f / 3.0f);
    system->setTotalParticles(system->getTotalParticles() / 3);
    system->setGravity(system->getGravity() / 3.0f);
    system->setLife(system->getLife() * 0.5f);
    return system;
}

float blockHeight() {
    return UIBlock::getBlockSize().height;
}

// ---- The appear effect ----

constexpr float kAppearDelayInCombo = 0.3f;
// The longer wait is for a clear with a combo of at most 1; higher combos use the shorter one, so
// chains keep up their pace.
constexpr float kAppearDelay = 0.6f;
// A fraction of the block's height, not points: a block 100 high starts 15 above its cell.
constexpr float kAppearRise = 0.15f;
// This time and the next are shared by parallel actions: the fade and the swell take the first,
// the drop and the shrink back to full size take the second. Changing them here keeps those pairs
// in step.
constexpr float kAppearFadeTime = 0.14f;
constexpr float kAppearDropTime = 0.21f;
constexpr float kAppearStartScale = 0.5f;
constexpr float kAppearOvershoot = 1.15f;

// Runs when the block has faded in and is about to drop. The sound plays for any block, while the
// shake message goes out just for the M block.
void onBlockAppears(const UIBlock* block) {
    playSound(kAppearSound);
    if (block->getBlockInfo().num == eBlockNumM) {
        engine::EventBus::shared().post(BusMessages::kShake);
    }
}

// ---- The merge effect ----

constexpr int kMergeSteps = 3;
// Each step closer to the merge point adds this much waiting, up to three steps, so the longest
// wait is 0.15 s for a step of 0.
constexpr float kMergeStepDelay = 0.05f;
constexpr float kMergeHopHeight = 0.2f;
constexpr float kMergeStageTime = 0.15f;

// Up by a fifth of a block and down by the same vector, so the hop has no net movement and the
// block is back where it was after 0.3 s. The way down eases with an overshoot, so the block dips
// slightly below its place before it settles.
std::vector<engine::FiniteTimeAction*> mergeHop() {
    const Vec2 hop(0.0f, kMergeHopHeight * blockHeight());
    return {engine::EaseSineOut::create(engine::MoveBy::create(kMergeStageTime, hop)),
            engine::EaseBackOut::create(engine::MoveBy::create(kMergeStageTime, -hop))};
}

// ---- The line effect ----

constexpr float kLineOrderDelay = 0.1f;
// The flight takes this much per step on top of kLineBaseTime, so a copy three steps away flies
// for 0.7 s.
constexpr float kLineStepTime = 0.1f;
constexpr float kLineBaseTime = 0.4f;
constexpr float kLineJumpHeight = 100.0f;
// How long after take-off the copy is lifted to the front. It must stay below the shortest flight,
// 0.4 s for a step of 0, or the lift would come after the landing has reset the order.
constexpr float kLineFrontDelay = 0.1f;

// The copy lives on the board, not under the effect node, so its calls keep the node alive.
void flyLineCopy(UIEffect* effect, UIBlock* copy, const Vec2& target, float wait, float flight) {
    // Both callbacks below copy this reference, so the effect node lives at least until the
    // board's copy has dropped its actions. The copy itself needs no such hold: it is the target
    // of the actions that use it.
    const engine::RefPtr<UIEffect> self(effect);
    // After the wait the copy jumps once to the target, returns to its usual drawing order, shakes
    // for a second, bursts, then swells, fades and removes itself. It therefore outlasts the
    // landing by 1.5 s, well past the time the line effect returns to its caller.
    copy->runAction(engine::Sequence::create(
        delay(wait), soundAction(kMoveSound),
        engine::JumpTo::create(flight, target, kLineJumpHeight, 1), resetZOrderAction(copy),
        shake(1.0f), engine::CallFunc::create([self, copy] { self->addParticleExplosion(copy); }),
        swellAndFade(kBlockSwell), engine::RemoveSelf::create()));
    // Runs beside the sequence above, because the order has to change in mid-flight while the jump
    // is still going on.
    copy->runAction(engine::Sequence::create(
        delay(wait + kLineFrontDelay),
        engine::CallFunc::create([self, copy] { self->updateBlockZoder(copy); })));
}

// ---- The M effect ----

constexpr float kFlashRaise = 10.0f;
// Three of these make the one-second pulse: fade in, dim to kFlashDimOpacity, fade in again. The
// widening starts right after, at 1.0 s.
constexpr float kFlashThird = 1.0f / 3.0f;
constexpr uint8_t kFlashDimOpacity = 150;
constexpr float kFlashGrowTime = 0.15f;
constexpr float kFlashGrowFactor = 4.0f;
// Falls while the flash is still widening, which goes on from 1.0 s to 1.15 s. The fade ends at
// 1.1125 s and the flash is removed then, about three quarters of the way through the widening.
constexpr float kCentreFlashOutDelay = 1.0375f;
constexpr float kCentreFlashOutTime = 0.075f;
constexpr float kCellFlashDelay = 1.0f;
constexpr float kCellFlashTime = 0.1f;
// Equal to kCellShakeTime on purpose of timing: the centre waits while the other cells shake, and
// then both go through the same 0.45 s of delays, so their bursts fall together at 1.1 s.
constexpr float kCentreWait = 0.65f;
constexpr float kCellShakeTime = 0.65f;
// The tail is both the length of the fade that starts at kMFadeDelay and the time between the
// burst and the removal. The centre, with the shorter tail, goes first.
constexpr float kCentreTail = 0.15f;
constexpr float kCellTail = 0.35f;
constexpr float kMFadeDelay = 1.0f;

// Puts a transparent white flash over a cell, in the block's own parent, so the block must have
// one. Cell positions come from the board's geometry and are used there without conversion.
// Returns null if the frame gives no sprite.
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
    // The pulse and the widening form one sequence, while the fade-out has its own so that it can
    // overlap the widening. The scale target is multiplied by `ratio` because the flash starts at
    // that scale: a ratio of 0.5 grows to 2.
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
    // Invisible for the first second, then in and out in 0.1 s each, so the flash leaves the scene
    // at 1.2 s.
    flash->runAction(engine::Sequence::create(
        delay(kCellFlashDelay),
        engine::EaseExponentialOut::create(engine::FadeIn::create(kCellFlashTime)),
        engine::EaseExponentialOut::create(engine::FadeOut::create(kCellFlashTime)),
        engine::RemoveSelf::create()));
}

// ---- The shake-off effect ----

constexpr float kFallBase = 0.5f;
// The largest sideways drift of the landing point, in either direction, in points of the effect
// node's space.
constexpr int kFallSpread = 300;
// A world-space height, 100 below the screen's origin; the shake-off effect converts it to local
// space before using it as the landing height.
constexpr float kFallFloorY = -100.0f;
constexpr float kFallTime = 1.0f;
constexpr float kFallHeight = 300.0f;
constexpr int kFallTurn = 90;
// Counted from the start of the fall. The fade begins after a third of the one-second jump and
// ends after two thirds, when the block is removed, so the landing point shapes the curve but is
// not reached.
constexpr float kFallFadeDelay = 1.0f / 3.0f;
constexpr float kFallFadeTime = 1.0f / 3.0f;

// ---- Pieces ----

constexpr float kPieceAppearTime = 0.5f;
// A removed piece shakes for kPieceShakeBase plus a random share of this, that is from 1.0 s to
// 1.5 s, so pieces removed together burst at slightly different times.
constexpr float kPieceShakeSpread = 0.5f;
constexpr float kPieceShakeBase = 1.0f;
constexpr float kPieceSwell = 1.25f;

// ---- Texts ----

constexpr float kTextFadeTime = 0.5f;
constexpr float kTextHoldTime = 0.5f;
// The combo text's scale is this plus kComboScaleStep per combo: 0.9 for a combo of 2, 1.2 for a
// combo of 5. No upper limit is applied.
constexpr float kComboScaleBase = 0.7f;
constexpr float kComboScaleStep = 0.1f;
constexpr float kComboStartWidth = 0.25f;
constexpr float kComboScoreScale = 0.8f;
// The score and bonus labels stay transparent this long. It equals the fade-in and hold of the
// combo text, so labels started together with it appear just as it begins to fade.
constexpr float kTextWait = 1.0f;
constexpr float kBonusStartWidth = 0.2f;
constexpr float kBonusScale = 0.8f;
constexpr float kBonusFadeOutTime = 0.25f;
const Vec2 kTextAnchor(0.5f, 0.3f);

// Output longer than 63 characters is cut, and the result stays terminated. The arguments pass
// through C varargs, so each must match its conversion in the format; a std::string cannot be
// passed for %s.
template <typename... Args>
std::string formatText(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

// ---- The best-score celebration ----

constexpr float kTrophyStartScale = 0.125f;
constexpr float kTrophyScale = 0.5f;
constexpr float kTrophyInTime = 0.5f;
constexpr float kTrophyHoldTime = 3.0f;
constexpr float kTrophyOutTime = 0.5f;
constexpr float kRibbonDelay = 0.5f;
constexpr float kRibbonInTime = 1.0f;
constexpr float kRibbonHoldTime = 2.5f;
// The period of the elastic easing: a smaller value gives quicker, more numerous swings around the
// target scale.
constexpr float kRibbonPeriod = 0.3f;
constexpr float kBurstFirstDelay = 0.5f;
constexpr float kBurstInterval = 1.0f;
constexpr int kBurstPictures = 5;
const Vec2 kCupPosition(0.0f, 350.0f);
const Vec2 kRibbonPosition(0.0f, 240.0f);
const Vec2 kBurstPosition(0.0f, 260.0f);

// Two sequences run side by side and share their times: 0.5 s in, 3 s held, 0.5 s out. The cup is
// removed at 4.0 s, when it has shrunk to nothing and faded. A change to one sequence has to be
// matched in the other.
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

// Starts half a second after the cup and is removed at 4.5 s: 0.5 s delay, 1.0 s elastic growth,
// 2.5 s hold and 0.5 s shrinking. The removal belongs to the scaling sequence, so the fade must be
// finished by then.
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

// Gives a small transparent sprite that the cup or ribbon actions then bring up; without them it
// would stay invisible. The caller adds it to the scene and must handle null.
engine::Sprite* createTrophyPart(const char* frame, const Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setScale(kTrophyStartScale);
        sprite->setOpacity(0);
        sprite->setPosition(position);
    }
    return sprite;
}

// ---- The gift opening ----

// Everything is timed from the start of the opening; the box opens at kRevealTime.
constexpr float kRevealTime = 1.7f;
// The moment the revealed piece lands: 1.7 s to the reveal, 0.5 s rise, 1.0 s hold and 0.5 s
// flight. The real piece is shown at this time, so a change to one of those times has to be
// carried over here.
constexpr float kGiftTotalTime = 3.7f;
constexpr float kGiftTopMargin = 350.0f;
constexpr float kBoxScale = 0.5f;
constexpr float kBoxLiftDelay = 0.2f;
constexpr float kBoxLiftTime = 0.2f;
constexpr float kBoxLift = 40.0f;
constexpr float kBoxFlightTime = 0.9f;
constexpr float kBoxCurveLead = 50.0f;
constexpr float kBoxCurveSwing = 250.0f;
// In lid heights, and equal to kBoxGrownScale. The lid and bottom sit one lid height above the
// box's origin, which is 1.5 heights once the box has grown, so resting the origin that far below
// the centre brings both pictures onto the centre.
constexpr float kBoxRestDepth = 1.5f;
constexpr float kSquashTime = 0.2f;
constexpr float kBoxGrowTime = 0.7f;
constexpr float kBoxGrownScale = 1.5f;
constexpr float kWobbleTime = 0.1f;
constexpr float kLidFlightTime = 0.6f;
constexpr float kLidJumpHeight = 300.0f;
constexpr float kLidTurn = -720.0f;
// Also counted from the start of the opening, so the fade begins 0.3 s after the lid takes off and
// ends at 2.3 s, together with the lid's flight.
constexpr float kBoxFadeDelay = 2.0f;
constexpr float kBoxFadeTime = 0.3f;
// In the box's own space. The box has grown to 1.5 by then, so the lid travels 450 to the left as
// seen from the effect node.
const Vec2 kLidLanding(-300.0f, 0.0f);

constexpr float kPieceStartScale = 0.5f;
constexpr float kPieceRise = 100.0f;
constexpr float kPieceRiseTime = 0.5f;
constexpr float kPieceHoldTime = 1.0f;
constexpr float kPieceFlightTime = 0.5f;
constexpr float kPieceCurveBend = 100.0f;
constexpr float kPieceFadeTime = 0.25f;
constexpr float kPieceShowFactor = 2.0f;

constexpr uint8_t kDimOpacity = 155;
constexpr float kDimFadeTime = 0.25f;
// With a fade of 0.25 s at each end the dimming lasts 3.7 s, the same as kGiftTotalTime.
constexpr float kDimHoldTime = 3.2f;

// The same distance as kPieceRise, so the flare is centred on the point where the piece hovers.
constexpr float kFlareRaise = 100.0f;
constexpr float kFlareScale = 0.5f;
constexpr float kFlareFadeTime = 0.25f;
constexpr float kFlareHoldTime = 0.75f;
// The sum of the flare's fade-in, hold and fade-out, so the rays keep turning for as long as they
// can be seen.
constexpr float kFlareTurnTime = 1.25f;
constexpr float kFlareTurn = 90.0f;
constexpr float kFlareInnerTurn = 60.0f;
constexpr float kFlareInnerAngle = 34.0f;
const Vec2 kFlareAnchor(0.51f, 0.49f);

// Up a little, then along a curve that swings out left and settles under the top of the
// screen, where it opens.
void runGiftBoxFlight(engine::Node* box, const Vec2& centre, float lidHeight) {
    // The box must already be placed at its start when this is called, since the curve's first
    // control point is computed here and not when the curve begins. That point lies at the
    // unlifted height, so the box sinks back a little as it swings away.
    const Vec2 start = box->getPosition();
    const Vec2 rest(centre.x, centre.y - kBoxRestDepth * lidHeight);
    // The steps take 0.2 s, 0.2 s and 0.9 s, so the box comes to rest at 1.3 s, which is also when
    // the growth in the squash sequence ends.
    box->runAction(engine::Sequence::create(
        delay(kBoxLiftDelay),
        engine::EaseSineOut::create(engine::MoveBy::create(kBoxLiftTime, Vec2(0.0f, kBoxLift))),
        engine::EaseSineInOut::create(
            engine::BezierTo::create(kBoxFlightTime, Vec2(start.x - kBoxCurveLead, start.y),
                                     Vec2(centre.x - kBoxCurveSwing, rest.y), rest))));
}

// Squashes as it sets off, grows on the way and wobbles as it bursts open.
void runGiftBoxSquash(engine::Node* box) {
    // Three 0.2 s squashes and the 0.7 s growth end at 1.3 s, then a 0.2 s pause and two wobbles
    // bring the time to 1.7 s, which is kRevealTime. The lid therefore flies off as the box
    // springs back to its even scale. Lengthening a step here moves that moment away from the
    // reveal.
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
    // The jump and the spin run in separate sequences with the same delay and length, so the lid
    // turns twice, 720 degrees, over exactly its flight.
    lid->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::JumpTo::create(kLidFlightTime, kLidLanding, kLidJumpHeight, 1)));
    lid->runAction(engine::Sequence::create(delay(kRevealTime),
                                            engine::RotateBy::create(kLidFlightTime, kLidTurn)));
    lid->runAction(fadeAfter(kBoxFadeDelay, kBoxFadeTime));
    bottom->runAction(fadeAfter(kBoxFadeDelay, kBoxFadeTime));
    // Waits for the end of both fades, 2.3 s, and removing the box takes its two halves with it.
    box->runAction(engine::Sequence::create(delay(kBoxFadeDelay + kBoxFadeTime),
                                            engine::RemoveSelf::create()));
}

// A coin toss decides whether the piece arcs over or dips under on its way down.
std::pair<Vec2, Vec2> revealCurveControls(const Vec2& centre, const Vec2& to) {
    const Vec2 middle = (centre + to) / 2.0f;
    // The toss uses std::rand, so it does not advance the shared generator that the shakes and
    // falls draw from.
    if (std::rand() % 2 == 1) {
        const Vec2 over(middle.x + kPieceCurveBend, middle.y + kPieceCurveBend);
        return {over, over};
    }
    return {Vec2(middle.x - kPieceCurveBend, middle.y + kPieceCurveBend),
            Vec2(middle.x - kPieceCurveBend, middle.y - kPieceCurveBend)};
}

void runRevealedPiece(UIGroup* piece, const Vec2& centre, const Vec2& to, float initScale) {
    const std::pair<Vec2, Vec2> controls = revealCurveControls(centre, to);
    // Three parallel sequences share one clock: movement here, sound and fade-in next, scale last.
    // The piece appears at 1.7 s, hovers from 2.2 s to 3.2 s and lands at 3.7 s, where it plays
    // its sound and goes. The hold must be equal in the movement and the scale, or the piece would
    // shrink before or after it sets off.
    piece->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::EaseBackOut::create(engine::MoveBy::create(kPieceRiseTime, Vec2(0.0f, kPieceRise))),
        delay(kPieceHoldTime),
        engine::EaseSineIn::create(
            engine::BezierTo::create(kPieceFlightTime, controls.first, controls.second, to)),
        soundAction(kLandingSound), engine::RemoveSelf::create()));
    piece->runAction(engine::Sequence::create(delay(kRevealTime), soundAction(kGiftSound),
                                              engine::FadeIn::create(kPieceFadeTime)));
    piece->runAction(engine::Sequence::create(
        delay(kRevealTime),
        engine::EaseBackOut::create(
            engine::ScaleTo::create(kPieceRiseTime, kPieceShowFactor * initScale)),
        delay(kPieceHoldTime),
        engine::EaseSineIn::create(engine::ScaleTo::create(kPieceFlightTime, initScale))));
}

// The anchor lies slightly off the middle of the picture and is the point the ray turns about.
// Null if the picture cannot be loaded.
engine::Sprite* createFlarePart() {
    engine::Sprite* flare = engine::Sprite::create("flare.png");
    if (flare != nullptr) {
        flare->setAnchorPoint(kFlareAnchor);
    }
    return flare;
}

} // namespace

UIEffect::UIEffect() = default;

UIEffect::~UIEffect() = default;

UIEffect* UIEffect::create() {
    return engine::createObject<UIEffect>();
}

bool UIEffect::init() {
    return engine::Node::init();
}

void UIEffect::clear() {}

// Makes `view` a child of this node at the same place on the screen. The position goes through
// world space: 10 right of a parent at x = 100 is 110, which becomes 60 in a node at x = 50, if
// nothing is scaled or rotated. Scale and rotation themselves are not converted, and a view
// without a parent has its position read as world space.
void UIEffect::takeOver(engine::Node* view) {
    const engine::Node* parent = view->getParent();
    const Vec2 world =
        parent != nullptr ? parent->convertToWorldSpace(view->getPosition()) : view->getPosition();
    // Both conversions come before the removal, because the old parent is needed for the first
    // one.
    const Vec2 local = convertToNodeSpace(world);
    // The old parent may hold the last reference; without cleanup the actions survive the move.
    const engine::RefPtr<engine::Node> keep(view);
    view->removeFromParentAndCleanup(false);
    addChild(view);
    view->setPosition(local);
}

// ---- Block effects ----

void UIEffect::runCollectEffect(UIBlock* block, const engine::Vec2& position) {
    if (block == nullptr) {
        return;
    }
    block->resetZOrder();
    // The target is absolute, in the space of the block's parent, so calls in quick succession aim
    // at their own positions and do not add up.
    block->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(0.1f, position)),
        resetZOrderAction(block)));
}

float UIEffect::addBlockWithScaleEffect(UIBlock* block, int combo) {
    if (block == nullptr) {
        return 0.0f;
    }
    // A combo of 2 waits 0.3 s and is settled at 0.65 s; a combo of 1 waits 0.6 s and is settled
    // at 0.95 s.
    const float wait = combo > 1 ? kAppearDelayInCombo : kAppearDelay;
    // The block must already stand on its cell: this position is remembered before the block is
    // raised and is where the drop ends.
    const Vec2 home = block->getPosition();
    block->setOpacity(0);
    block->setScale(kAppearStartScale);
    block->resetZOrder();
    block->setPositionY(home.y + kAppearRise * blockHeight());

    block->runAction(engine::Sequence::create(
        delay(wait), engine::EaseExponentialOut::create(engine::FadeIn::create(kAppearFadeTime))));
    // The second delay matches the fade-in, so the sound and the possible shake message come when
    // the block is fully visible, right before it drops.
    block->runAction(engine::Sequence::create(
        delay(wait), delay(kAppearFadeTime),
        engine::CallFunc::create([block] { onBlockAppears(block); }),
        engine::EaseSineOut::create(engine::MoveTo::create(kAppearDropTime, home))));
    // Swells past full size during the fade-in and returns to exactly 1 during the drop, then
    // restores the usual drawing order.
    block->runAction(engine::Sequence::create(
        delay(wait),
        engine::EaseSineOut::create(engine::ScaleTo::create(kAppearFadeTime, kAppearOvershoot)),
        engine::EaseSineOut::create(engine::ScaleTo::create(kAppearDropTime, 1.0f)),
        resetZOrderAction(block)));
    // Callers may go on before the drop has quite settled.
    return wait * 0.6f + 0.35f;
}

// Slides a block into the cell given by the entry's fromX and fromY and removes it there. The
// return value is the start of that slide, 0.15 s before the removal. For a step of 1 and a combo
// of 1 the wait is 0.1 s, the slide starts at 0.55 s and the block is gone at 0.7 s.
float UIEffect::removeBlockWithMergeEffect(UIBlock* block, const MVec2& entry, int combo) {
    if (block == nullptr) {
        return 0.0f;
    }
    // Blocks nearer the merge point leave later, so the merge ripples inwards.
    const float wait =
        static_cast<float>(kMergeSteps - std::min(entry.step, kMergeSteps)) * kMergeStepDelay;
    // Chained merges skip the hop, which saves 0.3 s per block.
    const bool hops = combo <= 1;
    // The steps are gathered in a vector because their number depends on the hop; their order here
    // is the order in which they play.
    std::vector<engine::FiniteTimeAction*> steps{delay(wait)};
    if (hops) {
        const std::vector<engine::FiniteTimeAction*> hop = mergeHop();
        steps.insert(steps.end(), hop.begin(), hop.end());
    }
    steps.push_back(delay(kMergeStageTime));
    steps.push_back(engine::EaseExponentialOut::create(engine::MoveTo::create(
        kMergeStageTime, BoardCellGeometry::positionOf(entry.fromX, entry.fromY))));
    steps.push_back(soundAction(kMoveSound));
    steps.push_back(engine::RemoveSelf::create());
    block->runAction(engine::Sequence::create(steps));

    // The time between the wait and the slide: two hop stages and one pause, or the pause alone.
    // It has to follow the steps above, so that the fade runs exactly during the slide.
    const float beforeFade = hops ? 3.0f * kMergeStageTime : kMergeStageTime;
    block->runAction(engine::Sequence::create(delay(wait + beforeFade),
                                              engine::FadeOut::create(kMergeStageTime)));
    return wait + beforeFade;
}

// Swaps the block for a line copy that flies from (fromX, fromY) to (x, y), and returns the
// landing time. With order 2 and step 3 the wait is 0.2 s and the flight 0.7 s, so that is 0.9 s.
// The copy's shake and burst follow after that.
float UIEffect::removeBlockWithLineEffect(UIBlock* block, const MVec2& entry, int order) {
    if (block == nullptr || block->getParent() == nullptr) {
        return 0.0f;
    }
    engine::Log::print("=== step 3");
    engine::Node* board = block->getParent();
    UIBlock* copy = UIBlock::create(Block(eBlockTypeLine, eBlockNumLine));
    const float wait = static_cast<float>(order) * kLineOrderDelay;
    const float flight = static_cast<float>(entry.step) * kLineStepTime + kLineBaseTime;
    // Scheduled before the copy is checked, so the block leaves at the same time even if no copy
    // could be made.
    block->runAction(engine::Sequence::create(delay(wait + flight), engine::RemoveSelf::create()));
    if (copy == nullptr) {
        return wait + flight;
    }
    board->addChild(copy);
    copy->setPosition(BoardCellGeometry::positionOf(entry.fromX, entry.fromY));
    copy->resetZOrder();
    flyLineCopy(this, copy, BoardCellGeometry::positionOf(entry.x, entry.y), wait, flight);
    return wait + flight;
}

// Clears one cell of an M burst. The centre and the cells around it differ in flash, first step
// and tail, but burst together at 1.1 s. Returns when the block's fade ends, 1.15 s for the centre
// and 1.35 s for the others; the removal follows 0.1 s later.
float UIEffect::removeBlockWithMEffect(UIBlock* block, const MVec2& cell, bool isCentre) {
    if (block == nullptr) {
        return 0.0f;
    }
    const float ratio = ResolutionManager::getInstance()->getScaleRatio();
    // A block without a parent gets no flash, since the flash has to be added beside it.
    engine::Sprite* flash =
        block->getParent() != nullptr ? createFlash(block, cell, ratio) : nullptr;
    if (flash != nullptr) {
        if (isCentre) {
            runCentreFlash(flash, ratio);
        } else {
            runCellFlash(flash);
        }
        // Replaces the order given at creation, so the flash ends up two above the block.
        flash->setLocalZOrder(block->getLocalZOrder() + 2);
    }
    // The cast gives both branches a common type, as a delay and a shake are different classes.
    engine::FiniteTimeAction* first =
        isCentre ? static_cast<engine::FiniteTimeAction*>(delay(kCentreWait))
                 : shake(kCellShakeTime);
    const float tail = isCentre ? kCentreTail : kCellTail;

    // The block stays on its own parent, so the callback holds a reference to keep this node alive
    // until the burst.
    const engine::RefPtr<UIEffect> self(this);
    block->runAction(engine::Sequence::create(
        first, delay(0.1f), delay(0.25f), delay(0.1f),
        engine::CallFunc::create([self, block] { self->addParticleM(block); }), delay(tail),
        engine::RemoveSelf::create()));
    block->runAction(engine::Sequence::create(
        delay(kMFadeDelay), engine::EaseSineOut::create(engine::FadeOut::create(tail))));
    return tail + kMFadeDelay;
}

// Shakes for a second, bursts, then swells and fades for half a second. The returned second is the
// moment of the burst, so the caller can go on while the block is still vanishing.
float UIEffect::removeBlockWithGoldenEffect(UIBlock* block) {
    if (block == nullptr) {
        return 0.0f;
    }
    const engine::RefPtr<UIEffect> self(this);
    block->runAction(engine::Sequence::create(
        shake(1.0f), engine::CallFunc::create([self, block] { self->addParticleGolden(block); }),
        swellAndFade(kBlockSwell), engine::RemoveSelf::create()));
    return 1.0f;
}

// Lets a block shake and then drop out of the screen, and returns the length of the shake, 0.5 s
// to 1.5 s. The random part spreads the falls of blocks shaken off together.
float UIEffect::removeBlockWithShakeEffect(UIBlock* block) {
    if (block == nullptr) {
        return 0.0f;
    }
    engine::Random& random = engine::Random::shared();
    const auto extra = static_cast<float>(random.uniformReal(0.0, 1.0));
    const int drift = random.uniformInt(-kFallSpread, kFallSpread);
    // Has to come before the landing point is computed: that point is built from the block's
    // position, which is in this node's space only after the move.
    takeOver(block);
    const Vec2 landing(block->getPositionX() + static_cast<float>(drift),
                       convertToNodeSpace(Vec2(0.0f, kFallFloorY)).y);
    const float wait = extra + kFallBase;

    // The block is this node's child from here on, so this node outlives the call.
    block->runAction(engine::Sequence::create(
        shake(wait), soundAction(kMoveSound),
        engine::CallFunc::create([this, block] { addParticleBlockFall(block); }),
        engine::JumpTo::create(kFallTime, landing, kFallHeight, 1)));
    const int turn = random.uniformInt(-kFallTurn, kFallTurn);
    block->runAction(engine::Sequence::create(
        delay(wait), engine::RotateBy::create(kFallTime, static_cast<float>(turn))));
    // This sequence does the removal, two thirds of a second into the fall, and that also ends the
    // jump and the turn still running on the block.
    block->runAction(engine::Sequence::create(delay(wait + kFallFadeDelay),
                                              engine::FadeOut::create(kFallFadeTime),
                                              engine::RemoveSelf::create()));
    return wait;
}

float UIEffect::tintGrayBlock(UIBlock* block, const MVec2& cell) {
    if (block == nullptr) {
        return 0.0f;
    }
    // The gray sweeps the board row by row, bottom-left first, over two seconds.
    const float wait = static_cast<float>(cell.x + cell.y * 6) * 2.0f / 36.0f;
    // With six cells per row, cell (0, 1) turns at 0.33 s and the last one, (5, 5), at 1.94 s. The
    // sum is made a float before the division, so the fractions are kept.
    block->runAction(engine::Sequence::create(
        delay(wait), engine::CallFunc::create([block] { block->tintGray(); })));
    return wait;
}

// ---- Piece effects ----

void UIEffect::addGroupWithScaleEffect(UIGroup* group) {
    // An empty piece is left as it is; nothing of it would be visible.
    if (group == nullptr || group->getBlockCount() == 0) {
        return;
    }
    group->setScale(0.0f);
    group->setOpacity(0);
    group->runAction(engine::EaseExponentialOut::create(engine::FadeIn::create(kPieceAppearTime)));
    // Grows to the piece's own initial scale, not to 1, and overshoots it slightly before
    // settling.
    group->runAction(engine::EaseBackOut::create(
        engine::ScaleTo::create(kPieceAppearTime, group->getInitScale())));
}

void UIEffect::removeGroupWithParticleEffect(UIGroup* group) {
    if (group == nullptr) {
        return;
    }
    // Once moved here the piece no longer depends on its old parent, which may be refilled or
    // cleared while the piece shakes and bursts.
    takeOver(group);
    const float wait =
        static_cast<float>(engine::Random::shared().uniformReal(0.0, 1.0)) * kPieceShakeSpread +
        kPieceShakeBase;
    // The piece is this node's child until it removes itself, so this node outlives the call.
    group->runAction(engine::Sequence::create(
        shake(wait), engine::CallFunc::create([this, group] { addParticleExplosion(group); }),
        swellAndFade(kPieceSwell), engine::RemoveSelf::create()));
}

// ---- Particle callbacks ----

void UIEffect::burstAt(const engine::Node* node) {
    engine::ParticleSystem* burst = createExplosion();
    if (burst != nullptr) {
        burst->setPosition(node->getPosition());
        addChild(burst, kParticleZOrder);
    }
    playSound(kMoveSound);
}

void UIEffect::addParticleExplosion(engine::Node* node) {
    if (node != nullptr) {
        burstAt(node);
    }
}

void UIEffect::addParticleBlockFall(engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* dust = createBurst(kFallParticle);
    if (dust != nullptr) {
        dust->setPosition(node->getPosition());
        // Added beside the falling node and one below it in order, so the dust stays behind the
        // block. It marks the place where the fall began and does not follow the block.
        node->getParent()->addChild(dust, node->getLocalZOrder() - 1);
    }
}

void UIEffect::addParticleM(engine::Node* node) {
    // The cast also yields null for a null node, so this one test covers both a missing node and
    // one that is not a block.
    if (dynamic_cast<UIBlock*>(node) != nullptr) {
        burstAt(node);
    }
}

void UIEffect::addParticleGolden(engine::Node* node) {
    if (dynamic_cast<UIBlock*>(node) != nullptr) {
        burstAt(node);
    }
}

void UIEffect::updateBlockZoder(engine::Node* node) {
    if (node != nullptr) {
        // Lifts the flying copy to the particles' order; the reset at its landing undoes this.
        node->setLocalZOrder(kParticleZOrder);
    }
}

// ---- Texts ----

engine::Label* UIEffect::addText(const std::string& text, const engine::Vec2& position,
                                 const std::string& name) {
    // Adds a transparent label to this node, in local coordinates, and returns it for the caller
    // to scale and animate. A label that gets no fade-in stays invisible. The name is what later
    // removals look for.
    engine::Label* label =
        engine::Label::createWithBMFont(kTextFont, text, engine::TextHAlignment::eCenter);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(kTextAnchor);
    label->setPosition(position);
    label->setOpacity(0);
    addChild(label, kTextZOrder, name);
    return label;
}

void UIEffect::runTextEffectWithCombo(int combo, const engine::Vec2& worldPosition) {
    // A new combo replaces the text of the one before, so two combo labels do not overlap.
    removeChildByName(kComboText, true);
    // Kept for the score text, which takes no position of its own: this effect has to run before
    // it for the score to appear in the right place.
    comboTextPosition = convertToNodeSpace(worldPosition);
    engine::Label* label = addText(formatText("COMBO %d", combo), comboTextPosition, kComboText);
    if (label == nullptr) {
        return;
    }
    // Longer combos shout louder.
    const float scale = static_cast<float>(combo) * kComboScaleStep + kComboScaleBase;
    // Starts as a flat line a quarter of its final width and springs up to full size while it
    // fades in, ending at an even scale.
    label->setScale(kComboStartWidth * scale, 0.0f);
    label->runAction(engine::Sequence::create(
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kTextFadeTime), engine::RemoveSelf::create()));
    label->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kTextFadeTime, scale)));
}

void UIEffect::runTextEffectWithComboAndScore(int score, int combo) {
    removeChildByName(kComboScoreText, true);
    engine::Label* label =
        addText(formatText("X%d +%d", combo, score), comboTextPosition, kComboScoreText);
    if (label == nullptr) {
        return;
    }
    label->setScale(kComboScoreScale);
    // The label is this node's child while its actions run, so this node is alive for the call.
    label->runAction(engine::Sequence::create(
        delay(kTextWait), engine::CallFunc::create([this] { removeChildByName(kBonusText, true); }),
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kTextFadeTime), engine::RemoveSelf::create()));
}

void UIEffect::runTextEffectWithM(const engine::Vec2& worldPosition) {
    engine::Label* label = addText(formatText("+%d", ScoringRules::kMBonus),
                                   convertToNodeSpace(worldPosition), kBonusText);
    if (label == nullptr) {
        return;
    }
    label->setScale(kBonusStartWidth, 0.0f);
    // The label appears after the same one-second wait and first removes the combo text. The
    // growth below has that wait too, so the scale and the fade-in start together.
    label->runAction(engine::Sequence::create(
        delay(kTextWait), engine::CallFunc::create([this] { removeChildByName(kComboText, true); }),
        engine::FadeIn::create(kTextFadeTime), delay(kTextHoldTime),
        engine::FadeOut::create(kBonusFadeOutTime), engine::RemoveSelf::create()));
    label->runAction(engine::Sequence::create(
        delay(kTextWait),
        engine::EaseBackOut::create(engine::ScaleTo::create(kTextFadeTime, kBonusScale))));
}

// ---- The best-score celebration ----

void UIEffect::runEffectHiScoreGameplay() {
    // The cup, ribbon and confetti have rising orders, so the ribbon lies across the cup and the
    // confetti falls in front. A part that cannot be loaded is left out and the rest still plays.
    if (engine::Sprite* cup = createTrophyPart("cup.png", kCupPosition)) {
        addChild(cup, 200);
        runCup(cup);
    }
    if (engine::Sprite* ribbon = createTrophyPart("ribbon.png", kRibbonPosition)) {
        addChild(ribbon, 201);
        runRibbon(ribbon);
    }
    auto burst = [this] { addParticleHighScore(); };
    // Bursts at 0.5 s, 1.5 s and 2.5 s. The sequence runs on this node, so the captured pointer is
    // valid whenever a call is made.
    runAction(engine::Sequence::create(delay(kBurstFirstDelay), engine::CallFunc::create(burst),
                                       delay(kBurstInterval), engine::CallFunc::create(burst),
                                       delay(kBurstInterval), engine::CallFunc::create(burst)));
}

void UIEffect::addParticleHighScore() {
    // Puts five emitters on the same spot, one for each picture from 1 to 5. An emitter whose
    // picture is missing keeps the texture from its file. The sound plays once for the whole
    // burst.
    for (int i = 1; i <= kBurstPictures; ++i) {
        engine::ParticleSystem* confetti = createBurst(kHighScoreParticle);
        if (confetti == nullptr) {
            continue;
        }
        // Five confetti colours from one emitter file.
        if (engine::Sprite* picture = engine::Sprite::create(formatText("parhiscore%d.png", i))) {
            confetti->setTexture(picture->getTexture());
        }
        confetti->setScale(0.5f);
        confetti->setPosition(kBurstPosition);
        addChild(confetti, 202);
    }
    playSound(kMoveSound);
}

// ---- The gift opening ----

void UIEffect::runCreateBonusBlockEffect(float /*badgeWidth*/, const engine::Vec2& from,
                                         const engine::Vec2& to, UIGroup* group,
                                         std::function<void()> onDone) {
    const engine::Size window = CLDWinSize();
    // The middle of the screen across and 350 below its top: y = 930 on a window 1280 high. `from`
    // and `to` are world positions as well, and are converted in the same way before use.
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
        // The real piece stays hidden in its place while a copy plays the reveal, and is shown
        // when the copy lands.
        group->setVisible(false);
    }
    // The finish hangs on an action of this node: if its actions are stopped before 3.7 s,
    // `onDone` is not called. A null or removed piece does not prevent the call.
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

void UIEffect::runGiftBox(const engine::Vec2& from, const engine::Vec2& centre) {
    engine::Sprite* lid = engine::Sprite::createWithSpriteFrameName("giftbox_top.png");
    engine::Sprite* bottom = engine::Sprite::createWithSpriteFrameName("giftbox_bot.png");
    if (lid == nullptr || bottom == nullptr) {
        return;
    }
    const float lidHeight = lid->getContentSize().height;
    engine::Node* box = engine::Node::create();
    lid->setPosition(0.0f, lidHeight);
    bottom->setPosition(0.0f, lidHeight);
    box->addChild(lid, 1);
    box->addChild(bottom, 0);
    box->setCascadeOpacityEnabled(true);
    box->setScale(kBoxScale);
    // The pictures sit one lid height above the box's origin, which is half a height at the
    // starting scale of 0.5. Lowering the box by that half puts them exactly on `from`.
    box->setPosition(from + Vec2(0.0f, -0.5f * lidHeight));
    addChild(box, 1);

    // These come after the placing and scaling above, as the flight reads the box's position at
    // once.
    runGiftBoxFlight(box, centre, lidHeight);
    runGiftBoxSquash(box);
    openGiftBox(box, lid, bottom);
}

void UIEffect::runGiftReveal(UIGroup* group, const engine::Vec2& centre, const engine::Vec2& to) {
    if (group == nullptr) {
        return;
    }
    // Built from the piece's data, so the actions and the removal at the end touch this copy and
    // not the real piece.
    UIGroup* piece = UIGroup::create(group->getGroupData());
    if (piece == nullptr) {
        return;
    }
    addChild(piece, 3);
    piece->setPosition(centre);
    piece->setScale(kPieceStartScale);
    piece->setOpacity(0);
    runRevealedPiece(piece, centre, to, group->getInitScale());
}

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

void UIEffect::runGiftFlare(const engine::Vec2& centre) {
    engine::Sprite* back = createFlarePart();
    engine::Sprite* front = createFlarePart();
    if (back == nullptr || front == nullptr) {
        return;
    }
    // The rays share a parent so that a single fade and a single removal serve both; cascading
    // opacity passes the fade on to them.
    engine::Node* flare = engine::Node::create();
    flare->setPosition(centre.x, centre.y + kFlareRaise);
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
    // The parent's turn carries both rays through 90 degrees. The front one adds 60 of its own,
    // 150 in the same 1.25 s, starting 34 degrees ahead of the back one.
    flare->runAction(engine::Sequence::create(
        delay(kRevealTime), engine::RotateBy::create(kFlareTurnTime, kFlareTurn)));
    // The two rays turn at different speeds, so the glare shimmers.
    front->runAction(engine::Sequence::create(
        delay(kRevealTime), engine::RotateBy::create(kFlareTurnTime, kFlareInnerTurn)));
}
