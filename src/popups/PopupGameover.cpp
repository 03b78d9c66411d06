// The result screen: the count-up, the new-best celebration, its particles and the buttons.
#include "popups/PopupGameover.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "common/ScrollingNumber.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/EventBus.h"
#include "engine/services/Random.h"
#include "engine/ui/TextBMFont.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kCountSound = GameManager::kCountScoreSound;
constexpr const char* kNewBestSound = "res/Sounds/new_score_2.mp3";
constexpr const char* kTrophySound = "res/Sounds/new_score_1.mp3";
constexpr const char* kLandingSound = "res/Sounds/item_appear.mp3";
// The particles are placed relative to this order in the panel's parent: the background burst goes
// to 99, just behind the panel, and the random sparks to 102, in front of it.
constexpr int kBodyZOrder = 100;
constexpr float kShortestCount = 0.5f;
// The flying trophy ends as wide as the small one it turns into.
constexpr float kLandedTrophyWidth = 80.0f;

void playSound(const char* path, bool loop = false) {
    GameManager::getInstance()->playEffect(path, loop);
}

// The sound is stopped by its path, so the loop has to be started with the same kCountSound.
void stopCountSound() {
    GameManager::getInstance()->stopSound(kCountSound);
}

// A null node and a node that is not a bitmap-font label both fail the cast and are left alone, so
// callers can pass a lookup result without checking it.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextBMFont*>(node)) {
        label->setString(text);
    }
}

// Reads the number back from the label so that a count can start from what is on screen. "1200"
// gives 1200; text without a leading number, or a node that is not such a label, gives 0.
int shownNumber(engine::Node* node) {
    auto* label = dynamic_cast<engine::TextBMFont*>(node);
    return label != nullptr ? std::atoi(label->getString().c_str()) : 0;
}

// The emitters burst and go: each leaves the scene once its last particle is gone.
engine::ParticleSystem* createBurst(const char* file) {
    engine::ParticleSystem* system = engine::ParticleSystem::createWithFile(file);
    if (system != nullptr) {
        system->setAutoRemoveOnFinish(true);
    }
    return system;
}

engine::FiniteTimeAction* delay(float seconds) {
    return engine::DelayTime::create(seconds);
}

// The sprite starts fully transparent, so it stays unseen until the caller runs a fade on it,
// however long that fade is delayed. A missing frame gives null and adds nothing to the parent;
// each caller then skips its part of the show.
engine::Sprite* celebrationSprite(const char* frame, const char* name, engine::Node* parent,
                                  const engine::Vec2& position, int zOrder) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setName(name);
    sprite->setPosition(position);
    sprite->setOpacity(0);
    parent->addChild(sprite, zOrder);
    return sprite;
}

} // namespace

PopupGameover::~PopupGameover() {
    // A popup destroyed without going through hide() would otherwise leave the sound looping,
    // because the game manager plays it and outlives the popup.
    stopCountSound();
}

PopupGameover* PopupGameover::create() {
    return engine::createObject<PopupGameover>();
}

bool PopupGameover::init() {
    return BasePopup::init(ePopupGameover);
}

void PopupGameover::initRootCSBNode() {
    if (loadRootLayout(kLayoutFile) == nullptr) {
        return;
    }
    m_bodyNode = findNode("NdoCenter");
    m_backgroundNode = findNode("ImgBg");
    m_scoreText = findNode("TxtTempScore");
    m_bestText = findNode("TxtHighScore");
    m_cupImage = findNode("ImgCup");
    m_newBestImage = findNode("ImgHighScore");
    m_replayButton = findNode("BtnReplay");
    // Both images start hidden and belong to opposite outcomes: show() reveals the small trophy
    // when the score is below the best, celebrate() reveals the new-best label when it is above.
    for (engine::Node* hidden : {ownNode(m_newBestImage.get()), ownNode(m_cupImage.get())}) {
        if (hidden != nullptr) {
            hidden->setVisible(false);
        }
    }
}

void PopupGameover::handleButtons() {
    registerButton("BtnReplay", &PopupGameover::btnReplayCallback);
    registerButton("BtnRate", &PopupGameover::btnRateCallback);
    registerButton("BtnShare", &PopupGameover::btnShareCallback);
    registerButton("BtnLeaderBoard", &PopupGameover::btnLeaderCallback);
}

void PopupGameover::show() {
    const GameManager* game = GameManager::getInstance();
    if (engine::Node* body = getBodyNode()) {
        body->setLocalZOrder(kBodyZOrder);
    }
    engine::Node* best = ownNode(m_bestText.get());
    // The text has to be set before its width is read below, since the trophy is placed against
    // the edge of the number shown.
    setText(best, std::to_string(game->bestScore));
    setText(ownNode(m_scoreText.get()), "0");
    engine::Node* cup = ownNode(m_cupImage.get());
    // A score equal to the best gets neither the small trophy here nor the celebration later,
    // which needs a score strictly above the best.
    if (game->currentScore < game->bestScore && cup != nullptr && best != nullptr) {
        const engine::Vec2& at = best->getPosition();
        // Half the text's width plus a gap of 40 to the left, and 15 down: a text 120 wide at x =
        // 300 puts the trophy at 300 - 60 - 40 = 200.
        cup->setPosition(at.x - best->getContentSize().width / 2.0f - 40.0f, at.y - 15.0f);
        cup->setVisible(true);
    }
    BasePopup::show();
}

void PopupGameover::hide() {
    stopCountSound();
    BasePopup::hide();
    runClosingAnimation();
}

float PopupGameover::getAnimationTime(int score) {
    if (score < 1) {
        return kShortestCount;
    }
    // The loop finds the first power of ten that is not below the score. For 250 it goes 10, 100,
    // 1000, which is two steps and 2.5 s; exactly 100 takes one step and 1.5 s. The wider type
    // matters for scores above 1,000,000,000, where the next power, 10,000,000,000, does not fit
    // in an int.
    long long reach = 10;
    int powers = 0;
    while (reach < score) {
        reach *= 10;
        ++powers;
    }
    return static_cast<float>(powers) + kShortestCount;
}

void PopupGameover::todoAfterShowCallfunc() {
    runWiggle(ownNode(m_replayButton.get()));
    playSound(kCountSound, true);
    engine::Node* scoreText = ownNode(m_scoreText.get());
    if (scoreText == nullptr) {
        return;
    }
    const GameManager* game = GameManager::getInstance();
    const int score = game->currentScore;
    const int oldBest = game->bestScore;
    const float duration = getAnimationTime(score);
    // The old best is passed to the count as the threshold at which its callback runs. The sound
    // is not stopped on this path, because the best text goes on counting; celebrate() stops it.
    if (score > oldBest && score != 0) {
        // The text is this popup's child while its count runs: the callback finds the popup
        // through the text's parents instead of holding it.
        scoreText->runAction(ScrollingNumber::create(
            0, score, duration, oldBest, [scoreText](int target, float remaining) {
                if (PopupGameover* popup = popupOf<PopupGameover>(scoreText)) {
                    popup->onNewBest(target, remaining);
                }
            }));
        return;
    }
    // Without a new best nothing follows the count, so the sequence itself ends the sound as soon
    // as the number has arrived.
    scoreText->runAction(engine::Sequence::create(ScrollingNumber::create(0, score, duration),
                                                  engine::CallFunc::create(stopCountSound)));
}

void PopupGameover::onNewBest(int target, float remaining) {
    playSound(kNewBestSound);
    engine::EventBus::shared().post(BusMessages::kShake);
    engine::Node* best = ownNode(m_bestText.get());
    if (best == nullptr) {
        return;
    }
    // The best text starts from the number it shows and gets just the time the score count has
    // left, so both reach the target together. With the target as its own threshold, the callback
    // comes at the end of the count.
    best->runAction(ScrollingNumber::create(
        shownNumber(best), target, remaining, target, [best](int /*target*/, float /*remaining*/) {
            if (PopupGameover* popup = popupOf<PopupGameover>(best)) {
                popup->celebrate();
            }
        }));
}

void PopupGameover::celebrate() {
    stopCountSound();
    engine::Node* body = getBodyNode();
    if (body != nullptr) {
        // The landing point is worked out once and shared, so the second trophy appears exactly
        // where the flying one comes down.
        const engine::Vec2 target = trophyTarget(body);
        runTrophy(body, target);
        runRibbon(body);
        runSecondTrophy(body, target);
    }
    addBackgroundParticle();
    for (int i = 0; i < 4; ++i) {
        addParticleRandom();
    }
    // An action on this popup keeps it alive until it has run, so `this` is safe in it.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        delay(1.0f), engine::CallFunc::create([this] { addParticleRandom(); }))));
    // The best text shrinks away between 2.0 and 2.5 s, and the new-best label starts to appear at
    // 2.5 s, so the two are not seen over each other. Changing one delay means changing the other.
    if (engine::Node* best = ownNode(m_bestText.get())) {
        best->runAction(engine::Sequence::create(
            delay(2.0f), engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.0f))));
    }
    if (engine::Node* label = ownNode(m_newBestImage.get())) {
        label->setOpacity(0);
        label->setVisible(true);
        label->setScale(0.5f);
        label->runAction(engine::Sequence::create(
            delay(2.5f), engine::EaseBackOut::create(engine::ScaleTo::create(1.0f, 1.0f))));
        label->runAction(engine::Sequence::create(
            delay(2.5f), engine::EaseExponentialOut::create(engine::FadeIn::create(1.0f))));
    }
}

engine::Vec2 PopupGameover::trophyTarget(engine::Node* body) const {
    engine::Node* cup = ownNode(m_cupImage.get());
    if (cup == nullptr) {
        // Without the small trophy the big one lands where it stands.
        return {0.0f, 150.0f};
    }
    // The small trophy stays hidden during a celebration and serves only as a position marker. Its
    // origin corner is taken to world space, moved by half its size to the centre, and brought
    // into the panel's space, because the flying trophy is the panel's child.
    const engine::Size size = cup->getContentSize();
    const engine::Vec2 centre =
        cup->convertToWorldSpace(engine::Vec2()) + engine::Vec2(size.width / 2, size.height / 2);
    return body->convertToNodeSpace(centre) - engine::Vec2(20.0f, 0.0f);
}

void PopupGameover::runTrophy(engine::Node* body, const engine::Vec2& target) {
    engine::Sprite* trophy = celebrationSprite("cup.png", kTrophyName, body, {0.0f, 150.0f}, 10);
    if (trophy == nullptr) {
        return;
    }
    trophy->setScale(0.5f);
    playSound(kTrophySound);
    const float width = trophy->getContentSize().width;
    // The scale that makes the picture 80 wide: a frame 200 wide lands at 0.4. A width of zero
    // would divide by zero, so it keeps full scale.
    const float landedScale = width > 0.0f ? kLandedTrophyWidth / width : 1.0f;
    // The trophy is its own actions' target, so it is alive in their calls.
    trophy->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
        engine::CallFunc::create([trophy] {
            addRibbonParticle(trophy);
            addHighlightParticle(trophy);
        }),
        delay(1.5f), engine::EaseExponentialIn::create(engine::ScaleTo::create(1.0f, landedScale)),
        engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
    // The flight covers the same second as the shrinking, 2.0 to 3.0 s. Its landing sound comes
    // 0.1 s before the other sequence removes the trophy; a longer flight would be cut off by that
    // removal.
    trophy->runAction(engine::Sequence::create(
        delay(2.0f), engine::EaseExponentialIn::create(engine::MoveTo::create(1.0f, target)),
        engine::CallFunc::create([] { playSound(kLandingSound); })));
    trophy->runAction(engine::EaseExponentialOut::create(engine::FadeIn::create(0.5f)));
}

void PopupGameover::runRibbon(engine::Node* body) {
    engine::Sprite* ribbon = celebrationSprite("ribbon.png", kRibbonName, body, {0.0f, -50.0f}, 11);
    if (ribbon == nullptr) {
        return;
    }
    ribbon->setScale(2.5f, 2.0f);
    const float grow = 1.0f / 3.0f;
    ribbon->runAction(engine::Sequence::create(
        delay(0.5f), engine::EaseBackOut::create(engine::ScaleTo::create(grow, 1.0f)), delay(0.75f),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.0f))));
    // Opacity runs in step with the scale above: both take 0.5 + 0.33 + 0.75 + 0.5 s, about 2.08
    // s. The removal sits at the end of this sequence, so the two have to keep equal lengths for
    // the shrinking to finish.
    ribbon->runAction(engine::Sequence::create(delay(0.5f), engine::FadeIn::create(grow),
                                               delay(0.75f), engine::FadeOut::create(0.5f),
                                               engine::RemoveSelf::create()));
}

void PopupGameover::runSecondTrophy(engine::Node* body, const engine::Vec2& target) {
    engine::Sprite* trophy = celebrationSprite("cup2.png", kSecondTrophyName, body, target, 11);
    if (trophy == nullptr) {
        return;
    }
    trophy->setScale(0.5f);
    // The 3.0 s wait matches the moment the flying trophy lands, so this one fades in while the
    // other fades out over 0.1 s.
    trophy->runAction(engine::Sequence::create(
        delay(3.0f), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
    trophy->runAction(engine::Sequence::create(
        delay(3.0f), engine::EaseExponentialOut::create(engine::FadeIn::create(0.5f))));
}

void PopupGameover::addRibbonParticle(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Five bursts from one particle file, differing in their picture, parhiscore1.png to
    // parhiscore5.png. As children of the node they move, shrink and disappear with it.
    for (int i = 1; i <= 5; ++i) {
        engine::ParticleSystem* confetti = createBurst("bigwin_blowout_1.plist");
        if (confetti == nullptr) {
            continue;
        }
        const std::string picture = "parhiscore" + std::to_string(i) + ".png";
        // The sprite is made just to load the picture and lend its texture; it never enters the
        // scene. If the picture is missing, the burst keeps the texture from its own file.
        if (engine::Sprite* colour = engine::Sprite::create(picture)) {
            confetti->setTexture(colour->getTexture());
        }
        confetti->setScale(0.5f);
        confetti->setPosition(0.0f, 350.0f);
        node->addChild(confetti, 202);
    }
}

void PopupGameover::addHighlightParticle(engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* sparkle = createBurst("bombparticle_shanshuolizi.plist");
    if (sparkle == nullptr) {
        return;
    }
    sparkle->setPosition(node->getPosition());
    // The sparkle is a sibling one order below the node, which puts it behind. It stays where the
    // node stood at this moment and does not follow a later move.
    node->getParent()->addChild(sparkle, node->getLocalZOrder() - 1);
}

void PopupGameover::addBackgroundParticle() {
    engine::Node* body = getBodyNode();
    if (body == nullptr || body->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* burst = createBurst("quanpin.plist");
    if (burst == nullptr) {
        return;
    }
    const engine::Size window = CLDWinSize();
    burst->setPosition(window.width / 2.0f, window.height / 2.0f);
    body->getParent()->addChild(burst, body->getLocalZOrder() - 1);
}

void PopupGameover::addParticleRandom() {
    engine::Node* body = getBodyNode();
    if (body == nullptr || body->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* spark = createBurst("qiaoya1.plist");
    if (spark == nullptr) {
        return;
    }
    const engine::Size window = CLDWinSize();
    engine::Random& random = engine::Random::shared();
    const engine::Vec2 point(
        static_cast<float>(random.uniformInt(0, static_cast<int>(window.width))),
        static_cast<float>(random.uniformInt(0, static_cast<int>(window.height))));
    engine::Node* parent = body->getParent();
    // The point is drawn in window coordinates, so it is converted to the space of the parent that
    // the spark is added to.
    spark->setPosition(parent->convertToNodeSpace(point));
    parent->addChild(spark, body->getLocalZOrder() + 2);
}

void PopupGameover::btnReplayCallback(engine::Ref* /*sender*/,
                                      engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    // The message is set before hide() starts the closing, so that the closing has it to post.
    setExitMessage(BusMessages::kGameOverReplay);
    hide();
}

void PopupGameover::btnRateCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    NativeUtils::rateApp();
}

void PopupGameover::btnShareCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    const ServiceConfig& config = ServiceConfig::shared();
    const std::string text = std::string(kShareText) + "\n" + config.getStoreLink();
    NativeUtils::shareGame(kShareTitle, text.c_str(), config.getShareLink().c_str());
}

void PopupGameover::btnLeaderCallback(engine::Ref* /*sender*/,
                                      engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    NativeUtils::showLeaderboard(ServiceConfig::shared().getLeaderboardId().c_str());
}
