// The popup base: touch barrier, layout loading, the opening and closing animations and the
// exit message.
#include "popups/BasePopup.h"

#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/services/EventBus.h"
#include "engine/ui/LayoutLoader.h"
#include "popups/PopupManager.h"
#include "popups/STHelper.h"

namespace {

// Runs a popup from creation to removal. init() blocks touches below, lets the subclass load its
// layout and hook up its widgets, then starts show(). A close stores an exit message, clears the
// showing flag and plays runClosingAnimation(), whose delayed callback posts the message and
// detaches the popup. The subclass hooks run inside init(), so whatever they read must be set
// before it.
constexpr float kClosedBodyScale = 0.5f;

} // namespace

bool BasePopup::init(ePopupType type) {
    if (!engine::Layer::init()) {
        return false;
    }
    m_popupType = type;
    m_rootNode.reset();
    m_bodyNode.reset();
    m_backgroundNode.reset();
    m_showing = false;
    m_exitMessage.clear();
    STHelper::separateTouch(this);
    setCascadeOpacityEnabled(true);
    // The order matters: the button and check box hooks search the root layout loaded here, and
    // show() animates the body and background nodes found in it.
    initRootCSBNode();
    handleButtons();
    handleCheckboxes();
    show();
    return true;
}

void BasePopup::show() {
    if (engine::Node* body = getBodyNode()) {
        // Start from the closed state, so the panel grows from half size to full while it fades
        // in. Both actions run side by side, and the back easing overshoots full size a little
        // before settling.
        body->setOpacity(0);
        body->setScale(kClosedBodyScale);
        body->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kAnimationTime, 1.0f)));
        body->runAction(engine::EaseExponentialOut::create(engine::FadeIn::create(kAnimationTime)));
    }
    if (engine::Node* background = getBackgroundNode()) {
        background->setOpacity(0);
        background->runAction(engine::EaseExponentialOut::create(
            engine::FadeTo::create(kAnimationTime, kBackgroundOpacity)));
    }
    // An action on this popup keeps it alive until it has run, so `this` is safe in it.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kAnimationTime),
                                 engine::CallFunc::create([this] { todoAfterShowCallfunc(); })));
    // Set without waiting for the animation, so buttons already respond while the popup is still
    // opening.
    m_showing = true;
}

void BasePopup::hide() {
    // A second call finds the flag cleared and returns, so one show() leads to at most one pop
    // here.
    if (!m_showing) {
        return;
    }
    PopupManager::getInstance()->pop(this);
    m_showing = false;
}

void BasePopup::runClosingAnimation() {
    if (engine::Node* body = getBodyNode()) {
        body->runAction(
            engine::EaseBackIn::create(engine::ScaleTo::create(kAnimationTime, kClosedBodyScale)));
        body->runAction(engine::EaseExponentialIn::create(engine::FadeOut::create(kAnimationTime)));
    }
    if (engine::Node* background = getBackgroundNode()) {
        background->runAction(
            engine::EaseExponentialIn::create(engine::FadeTo::create(kAnimationTime, 0)));
    }
    // The wait matches the animation length, so the popup is removed only once it has faded. The
    // callback is a virtual call and reaches a subclass's own removeSelfCallFunc().
    runAction(engine::Sequence::create(engine::DelayTime::create(kAnimationTime),
                                       engine::CallFunc::create([this] { removeSelfCallFunc(); })));
}

void BasePopup::removeSelfCallFunc() {
    // Post before detaching: the popup may lose its last owner in removeFromParent(), so no member
    // is touched after that call. An empty message posts nothing.
    if (!m_exitMessage.empty()) {
        engine::EventBus::shared().post(m_exitMessage);
    }
    removeFromParent();
}

void BasePopup::playClickSound() {
    GameManager::getInstance()->playEffect(kClickSound, false);
}

void BasePopup::setWidgetEnabled(engine::Node* node, bool enabled) {
    // The cast also yields null for a null node, so callers can pass the result of a failed lookup
    // directly.
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        widget->setEnabled(enabled);
    }
}

void BasePopup::runWiggle(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    constexpr float kTurnTime = 0.25f;
    constexpr float kAngle = 5.0f;
    constexpr float kRest = 0.5f;
    // A button's edge turns by under a pixel in a thirtieth of a second; the rest needs no frame.
    constexpr float kFrameInterval = 1.0f / 30.0f;
    // One cycle lasts 3 x 0.25 + 0.5 = 1.25 s. The turns go to absolute angles and end at 0, so
    // repeats do not drift.
    engine::RepeatForever* wiggle = engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(kTurnTime, -kAngle), engine::RotateTo::create(kTurnTime, kAngle),
        engine::RotateTo::create(kTurnTime, 0.0f), engine::DelayTime::create(kRest)));
    wiggle->setFrameInterval(kFrameInterval);
    node->runAction(wiggle);
}

engine::Node* BasePopup::loadRootLayout(const char* file) {
    engine::Node* root = engine::LayoutLoader::createNode(file);
    if (root == nullptr) {
        return nullptr;
    }
    root->setAnchorPoint({0.5f, 0.5f});
    // The node must be in the tree for getRootNode() to return it, since that getter checks
    // ancestry through ownNode().
    addChild(root);
    m_rootNode = root;
    return root;
}

engine::Node* BasePopup::findNode(const std::string& name) const {
    return CSBHelper::seekNodeByName(getRootNode(), name);
}

engine::Node* BasePopup::ownNode(engine::Node* node) const {
    // Climbs from the node towards the scene root and succeeds on meeting this popup. The stored
    // references keep nodes alive even after they are detached, so a non-null pointer alone does
    // not prove membership.
    for (engine::Node* ancestor = node; ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (ancestor == this) {
            return node;
        }
    }
    return nullptr;
}

void BasePopup::registerButtonCallback(engine::Node* root, const char* name,
                                       const engine::Widget::TouchEventCallback& callback) {
    CSBHelper::registerButton(root, name, callback);
}

void BasePopup::registerCheckBoxCallback(engine::Node* root, const char* name,
                                         const engine::CheckBox::EventCallback& callback) {
    CSBHelper::registerCheckBox(root, name, callback);
}
