// The continue offer: the countdown ring, the two buttons and the video's outcome.
#include "popups/PopupPlayOn.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "platform/AdmobHelper.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <string>

namespace {

// Offers the player a way to continue a finished game by watching a rewarded video, against a
// countdown. The offer ends through closeWith(), which stops the countdown, sets the message for
// the outcome and closes. It is reached from the No button, the end of the ring, and the closing
// of the video. The popup registers itself as the ad listener for its lifetime, and two flags
// carry the video's state between callbacks: one blocks a second request, the other remembers the
// reward until the video closes.
constexpr const char* kClassName = "PopupPlayOn";
constexpr const char* kTickSound = "res/Sounds/result_countscore.ogg";
constexpr float kTimerFadeTime = 0.1f;
constexpr float kTickInterval = 1.0f;

engine::CallFunc* tick() {
    return engine::CallFunc::create(
        [] { GameManager::getInstance()->playEffect(kTickSound, false); });
}

} // namespace

PopupPlayOn::PopupPlayOn() {
    AdmobHelper::getInstance()->setListener(this);
}

PopupPlayOn::~PopupPlayOn() {
    AdmobHelper* ads = AdmobHelper::getInstance();
    // The slot is released only if it still holds this popup; a popup created later may have
    // registered itself, and clearing it then would cut off its callbacks. The cast gives the
    // listener part of the object, which is the pointer that was registered.
    if (ads->getListener() == static_cast<AdmobListener*>(this)) {
        ads->setListener(nullptr);
    }
}

PopupPlayOn* PopupPlayOn::create() {
    return engine::createObject<PopupPlayOn>();
}

bool PopupPlayOn::init() {
    return BasePopup::init(ePopupPlayOn);
}

void PopupPlayOn::initRootCSBNode() {
    if (loadRootLayout(kLayoutFile) == nullptr) {
        return;
    }
    m_bodyNode = findNode("NdoCenter");
    m_backgroundNode = findNode("ImgBg");
    m_playOnButton = findNode("BtnPlayOn");
    if (auto* score = dynamic_cast<engine::TextBMFont*>(findNode("TxtScore"))) {
        score->setString(std::to_string(GameManager::getInstance()->currentScore));
    }
    // Without a loaded video the button starts disabled; onRewardedVideoAdLoaded() enables it when
    // one arrives while the popup is alive.
    setWidgetEnabled(ownNode(m_playOnButton.get()), AdmobHelper::getInstance()->isRewardLoaded());
}

void PopupPlayOn::handleButtons() {
    registerButton("BtnPlayOn", &PopupPlayOn::btnPlayOnCallback);
    registerButton("BtnNo", &PopupPlayOn::btnNoCallback);
}

void PopupPlayOn::hide() {
    BasePopup::hide();
    runClosingAnimation();
}

void PopupPlayOn::todoAfterShowCallfunc() {
    engine::Node* timer = findNode("ImgTimer");
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("Ellipse.png");
    engine::ProgressTimer* ring =
        picture != nullptr ? engine::ProgressTimer::create(picture) : nullptr;
    if (ring == nullptr) {
        return;
    }
    ring->setName(kRingName);
    ring->setType(engine::ProgressTimer::Type::eRadial);
    ring->setPercentage(100.0f);
    ring->setReverseDirection(true);
    if (timer != nullptr && timer->getParent() != nullptr) {
        timer->runAction(engine::FadeOut::create(kTimerFadeTime));
        ring->setPosition(timer->getPosition());
        timer->getParent()->addChild(ring);
    } else {
        // Without the timer image the countdown still runs, so the offer still ends.
        addChild(ring);
    }
    m_countdownRing = ring;
    // The ring is in this popup's tree while its actions run: it finds the popup through its
    // parents instead of holding it.
    ring->runAction(engine::Sequence::create(
        engine::ProgressTo::create(kCountdownTime, 0.0f), engine::CallFunc::create([ring] {
            if (PopupPlayOn* popup = popupOf<PopupPlayOn>(ring)) {
                popup->OnPlayOnGiveUp();
            }
        })));
    // Four ticks, at 0, 1, 2 and 3 s. They run on the ring too, so stopping the ring's actions
    // silences them together with the countdown.
    ring->runAction(engine::Sequence::create(tick(), engine::DelayTime::create(kTickInterval),
                                             tick(), engine::DelayTime::create(kTickInterval),
                                             tick(), engine::DelayTime::create(kTickInterval),
                                             tick()));
}

engine::ProgressTimer* PopupPlayOn::getCountdownRing() const {
    return ownNode(m_countdownRing.get()) != nullptr ? m_countdownRing.get() : nullptr;
}

// Does nothing before the ring exists, so the offer can be closed at any stage.
void PopupPlayOn::stopCountdown() {
    if (engine::ProgressTimer* ring = getCountdownRing()) {
        ring->stopAllActions();
    }
}

void PopupPlayOn::closeWith(const char* message) {
    stopCountdown();
    setExitMessage(message);
    hide();
}

void PopupPlayOn::btnPlayOnCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    // The flag is needed besides the disabled button, because an ad that finishes loading enables
    // the button again.
    if (!isTapWhileShowing(type) || m_videoRequested) {
        return;
    }
    playClickSound();
    setWidgetEnabled(ownNode(m_playOnButton.get()), false);
    // Cleared before the video is asked for: the Java side may deliver the reward (and the
    // close) during the call.
    m_rewarded = false;
    m_videoRequested = true;
    if (!AdmobHelper::getInstance()->showRewardAd()) {
        // A refused request brings no close callback to clear the flag, so it is cleared here.
        m_videoRequested = false;
    }
    NativeUtils::googleTracking("reward_ads", "watchplayon", 0, 0);
    // A countdown left running would decline the offer while the player is still watching.
    stopCountdown();
}

void PopupPlayOn::btnNoCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    NativeUtils::googleTracking("reward_ads", "skipplayon", 0, 0);
    if (isShowing()) {
        closeWith(BusMessages::kPlayOnGiveUp);
    }
}

void PopupPlayOn::OnPlayOnGiveUp() {
    // Once the popup is no longer showing, a late outcome is dropped and cannot replace the
    // message already chosen.
    if (isShowing()) {
        closeWith(BusMessages::kPlayOnGiveUp);
    }
}

void PopupPlayOn::OnPlayOnContinue() {
    if (isShowing()) {
        closeWith(BusMessages::kPlayOnContinue);
    }
}

void PopupPlayOn::onRewarded() {
    // The reward is only noted here; the popup closes when the video does, so the game does not go
    // on behind it.
    m_rewarded = true;
}

void PopupPlayOn::onRewardedVideoAdClosed() {
    // The shown video is used up, so the next one is requested at once, whatever becomes of this
    // offer.
    AdmobHelper::getInstance()->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(),
                                             false);
    NativeUtils::AnalyticRewardVideo("reward_startloading_", kClassName);
    m_videoRequested = false;
    // The offer may already have ended, for example through the No button. The reward is then
    // discarded, because the outcome has been decided.
    if (!isShowing()) {
        m_rewarded = false;
        return;
    }
    // A reward followed by the close gives continue; a close alone, as when the video is left
    // early, gives give-up. The reward therefore has to be reported before the close.
    closeWith(m_rewarded ? BusMessages::kPlayOnContinue : BusMessages::kPlayOnGiveUp);
    m_rewarded = false;
}

void PopupPlayOn::onRewardedVideoAdLoaded() {
    setWidgetEnabled(ownNode(m_playOnButton.get()), true);
    NativeUtils::AnalyticRewardVideo("reward_loadsuccessful_", kClassName);
}

void PopupPlayOn::onRewardedVideoAdFailedToLoad() {
    // The button is left as it is, so a popup that opened without a video keeps it disabled and
    // the offer ends by No or by the countdown.
    NativeUtils::AnalyticRewardVideo("reward_loadfailed_", kClassName);
}
