// The chance offer: the block on show, the watch and no buttons, and the video's outcome.
#include "popups/PopupChance.h"

#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimelineAction.h"
#include "platform/AdmobHelper.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupManager.h"

#include <vector>

// Offers a special block in return for a rewarded video and turns the outcome into an exit
// message. The block type is static and must be set before create(), because the layout setup
// reads it to choose which nodes to show, and the timeline start reads it again. Construction
// registers the popup for ad events. A watch tap requests a video, onRewarded() only records the
// reward, and the close event picks the message and starts the closing. The popup leaves the stack
// in the delayed removal step. The initial -1 matches no offer.
int PopupChance::m_blockType = -1;

namespace {

// The second half of the analytics labels, as in "reward_loadfailed_PopupChance".
constexpr const char* kClassName = "PopupChance";

// What each kind of block on offer shows, and its stretch of the timeline (frames).
struct Offer {
    int blockType;
    std::vector<const char*> nodes;
    int startFrame;
    int endFrame;
};

// The stretches lie end to end on one shared timeline: 0 to 90, 90 to 180 and 180 to 300.
const Offer kOffers[] = {
    {0, {"TxtDescription6", "NdoBlock6"}, 180, 300},
    {1, {"TxtDescriptionLine", "NdoBlockLine"}, 90, 180},
    {2, {"TxtDescriptionGold", "NdoBlockGold", "NdoTutGold"}, 0, 90},
};

// Every node named in kOffers must also be listed here, or it would not be hidden when another
// block is on offer.
const char* const kVariantNodes[] = {"TxtDescriptionGold", "TxtDescription6", "TxtDescriptionLine",
                                     "NdoBlock6",          "NdoBlockGold",    "NdoBlockLine",
                                     "NdoTutGold"};

// Null for a type without an entry, such as the initial -1; callers then show no block and play no
// stretch.
const Offer* offerFor(int blockType) {
    for (const Offer& offer : kOffers) {
        if (offer.blockType == blockType) {
            return &offer;
        }
    }
    return nullptr;
}

} // namespace

PopupChance::PopupChance() {
    AdmobHelper::getInstance()->setListener(this);
}

PopupChance::~PopupChance() {
    AdmobHelper* ads = AdmobHelper::getInstance();
    // Another listener may have registered since, and clearing it would cut it off from its ad
    // events. The cast selects the AdmobListener part of this object, which is the pointer that
    // was registered.
    if (ads->getListener() == static_cast<AdmobListener*>(this)) {
        ads->setListener(nullptr);
    }
}

PopupChance* PopupChance::create() {
    return engine::createObject<PopupChance>();
}

bool PopupChance::init() {
    return BasePopup::init(ePopupChance);
}

void PopupChance::initRootCSBNode() {
    // Without a layout the node members stay null, and the later steps cope with that, so the
    // popup still opens and closes.
    if (loadRootLayout(kLayoutFile) == nullptr) {
        return;
    }
    m_bodyNode = findNode("NdoCenter");
    m_backgroundNode = findNode("ImgBg");
    m_watchButton = findNode("BtnWatchAds");
    engine::Node* tryIt = findNode("BtnTryIt");
    engine::Node* watch = ownNode(m_watchButton.get());
    // With no video ready the button starts disabled; onRewardedVideoAdLoaded() enables it when
    // one arrives.
    setWidgetEnabled(watch, AdmobHelper::getInstance()->isRewardLoaded());
    if (!GameManager::getInstance()->tutorialDone) {
        // The tutorial offers its piece through "Try it", with the hand on the watch button's
        // place; the hidden watch button stays enabled so a loaded video changes nothing.
        setWidgetEnabled(watch, true);
        if (watch != nullptr) {
            watch->setVisible(false);
        }
        if (tryIt != nullptr) {
            tryIt->setVisible(true);
        }
        addTutorialHand(watch);
    }
    showBlockOnOffer();
}

void PopupChance::addTutorialHand(engine::Node* watchButton) {
    if (watchButton == nullptr || watchButton->getParent() == nullptr) {
        return;
    }
    engine::Sprite* hand = engine::Sprite::createWithSpriteFrameName("hand.png");
    if (hand == nullptr) {
        return;
    }
    hand->setName(kHandName);
    // The point at 10% of the hand's width and 75% of its height is what lands on the button's
    // position.
    hand->setAnchorPoint({0.1f, 0.75f});
    hand->setPosition(watchButton->getPosition());
    hand->setVisible(true);
    hand->setOpacity(0);
    hand->setScale(1.0f);
    // Added beside the button rather than under it, because the copied position is in the parent's
    // coordinates and the button itself is hidden, which would hide its children too.
    watchButton->getParent()->addChild(hand, 100);
    // One tap cycle lasts 0.2 + 0.5 + 0.5 + 0.2 + 0.05 = 1.45 s and ends transparent at full
    // scale, the state it started from.
    engine::RepeatForever* tap = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.5f, 0.8f),
                                 engine::ScaleTo::create(0.5f, 1.0f), engine::FadeOut::create(0.2f),
                                 engine::DelayTime::create(0.05f)));
    // A slow press on the button: thirty frames a second show it as well as sixty.
    tap->setFrameInterval(1.0f / 30.0f);
    hand->runAction(tap);
}

void PopupChance::showBlockOnOffer() {
    // Hide all variants first, so the result does not depend on what the layout file left visible.
    // Type 2, for example, then shows its three gold nodes.
    for (const char* name : kVariantNodes) {
        CSBHelper::setChildVisible(getRootNode(), name, false);
    }
    if (const Offer* offer = offerFor(m_blockType)) {
        for (const char* name : offer->nodes) {
            CSBHelper::setChildVisible(getRootNode(), name, true);
        }
    }
}

void PopupChance::handleButtons() {
    registerButton("BtnWatchAds", &PopupChance::btnWatchCallback);
    // Shares the watch handler, so a video requested through either button blocks a second request
    // through the other.
    registerButton("BtnTryIt", &PopupChance::btnWatchCallback);
    registerButton("BtnNo", &PopupChance::btnNoCallback);
}

void PopupChance::hide() {
    // BasePopup::hide() is not called because it would pop the stack at once. Clearing the flag
    // first makes taps during the closing animation do nothing. Callers check isShowing()
    // beforehand, since a repeated call would start the animation again.
    clearShowing();
    runClosingAnimation();
}

void PopupChance::removeSelfCallFunc() {
    // Pop before the base step: that step posts the exit message, whose receivers then find the
    // popup off the stack, and it may destroy the popup.
    PopupManager::getInstance()->pop(this);
    BasePopup::removeSelfCallFunc();
}

void PopupChance::todoAfterShowCallfunc() {
    engine::Node* root = getRootNode();
    if (root == nullptr) {
        return;
    }
    engine::LayoutTimelineAction* timeline = engine::LayoutLoader::createTimeline(kLayoutFile);
    if (timeline == nullptr) {
        return;
    }
    timeline->setTag(kTimelineTag);
    root->runAction(timeline);
    // The last argument loops the stretch; type 1, for example, repeats frames 90 to 180.
    if (const Offer* offer = offerFor(m_blockType)) {
        timeline->gotoFrameAndPlay(offer->startFrame, offer->endFrame, true);
    }
}

void PopupChance::btnWatchCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type) || m_videoRequested) {
        return;
    }
    playClickSound();
    setWidgetEnabled(ownNode(m_watchButton.get()), false);
    // Cleared before the video is asked for: the Java side may deliver the reward (and the
    // close) during the call.
    m_rewarded = false;
    // Also set before the request, since a close delivered during the call clears it; setting it
    // afterwards would leave it on with no video under way.
    m_videoRequested = true;
    if (!AdmobHelper::getInstance()->showRewardAd()) {
        // No video started, so a later tap may ask again.
        m_videoRequested = false;
    }
    NativeUtils::googleTracking("reward_ads", "watchgift", 0, 0);
}

void PopupChance::btnNoCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    NativeUtils::googleTracking("reward_ads", "skipgift", 0, 0);
    setExitMessage(BusMessages::kChanceNo);
    hide();
}

void PopupChance::onRewarded() {
    // Only noted here; the decision waits for the close event, which must therefore come after the
    // reward.
    m_rewarded = true;
}

void PopupChance::onRewardedVideoAdClosed() {
    // Request the next video whatever the outcome of this one.
    AdmobHelper::getInstance()->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(),
                                             false);
    NativeUtils::AnalyticRewardVideo("reward_startloading_", kClassName);
    // The player may have declined while the video was under way; the exit message chosen then
    // stands and the closing is not started twice.
    if (isShowing()) {
        setExitMessage(m_rewarded ? BusMessages::kChanceWatch : BusMessages::kChanceNo);
        hide();
    }
    // hide() only schedules the removal, so the members can still be written here.
    m_rewarded = false;
    m_videoRequested = false;
}

void PopupChance::onRewardedVideoAdLoaded() {
    // If the button has already left the popup's tree, ownNode() gives null and nothing is
    // enabled.
    setWidgetEnabled(ownNode(m_watchButton.get()), true);
    NativeUtils::AnalyticRewardVideo("reward_loadsuccessful_", kClassName);
}

void PopupChance::onRewardedVideoAdFailedToLoad() {
    // The button keeps its state, and the popup can still be closed through "BtnNo".
    NativeUtils::AnalyticRewardVideo("reward_loadfailed_", kClassName);
}
