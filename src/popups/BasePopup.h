// The behaviour every modal dialog of the game shares: a full-screen layer that keeps touches
// from the game below, loads its own layout, animates in and out, and posts one message on the
// event bus when it removes itself.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

// The popups the game layer opens.
enum ePopupType : std::int32_t {
    ePopupPause = 0,
    ePopupPlayOn = 1,
    ePopupGameover = 2,
    ePopupChance = 3,
    // No popup: what the popup stack answers when it is empty.
    ePopupNone = 4,
};

// The game layer creates a popup (its create() runs init()), pushes it on the popup stack,
// places it at the window centre and adds it at z-order 1000. A button that closes the popup
// stores the game layer's message as the exit message and calls hide(); the message is posted
// 0.5 s later, when the closing animation ends and the popup removes itself.
class BasePopup : public engine::Layer {
public:
    // The length of the opening and of the closing animation.
    static constexpr float kAnimationTime = 0.5f;
    // How dark the background dims the game once open.
    static constexpr std::uint8_t kBackgroundOpacity = 201;
    static constexpr const char* kClickSound = "res/Sounds/ui_click.mp3";

    using engine::Layer::init;
    // Builds the touch barrier, then runs initRootCSBNode, handleButtons, handleCheckboxes and
    // show. False only when the layer itself cannot be initialised.
    virtual bool init(ePopupType type);
    virtual void initRootCSBNode() {}
    virtual void handleButtons() {}
    virtual void handleCheckboxes() {}
    // The opening animation; todoAfterShowCallfunc 0.5 s later. The popup is showing at once.
    virtual void show();
    // Leaves the popup stack, once, without any animation; the popups add their closing.
    virtual void hide();
    virtual void onBtnEscCallback(engine::Ref* /*sender*/) {}
    virtual ePopupType getPopupType() const { return m_popupType; }
    virtual void setPopupType(ePopupType type) { m_popupType = type; }
    // Posts the exit message (if any), then removes the popup from its parent, which destroys it.
    virtual void removeSelfCallFunc();
    virtual void todoAfterShowCallfunc() {}
    virtual void boxSwitchCallback(engine::Ref* /*sender*/, engine::CheckBox::EventType /*type*/) {}
    virtual void btnCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType /*type*/) {}

    // From show() until a close begins; buttons act only meanwhile.
    bool isShowing() const { return m_showing; }
    const std::string& getExitMessage() const { return m_exitMessage; }
    void setExitMessage(const std::string& message) { m_exitMessage = message; }

    // The loaded layout, the panel that scales and fades, and the dimming background; null when
    // the layout lacks them.
    engine::Node* getRootNode() const { return ownNode(m_rootNode.get()); }
    engine::Node* getBodyNode() const { return ownNode(m_bodyNode.get()); }
    engine::Node* getBackgroundNode() const { return ownNode(m_backgroundNode.get()); }

protected:
    BasePopup() = default;
    ~BasePopup() override = default;

    // Loads `file`, anchors it at its centre and adds it at this popup's origin. Null, with the
    // loader's log line, when the file cannot be loaded.
    engine::Node* loadRootLayout(const char* file);
    // The first node of that name in the layout, or null.
    engine::Node* findNode(const std::string& name) const;
    // The close shared by all popups: the panel shrinks and fades, the background clears, and
    // removeSelfCallFunc runs 0.5 s later.
    void runClosingAnimation();
    // For popups that leave the stack only when they are removed: closing without popping.
    void clearShowing() { m_showing = false; }
    // The buttons' rule: they act on the end of a touch, and only while the popup is showing.
    bool isTapWhileShowing(engine::Widget::TouchEventType type) const {
        return type == engine::Widget::TouchEventType::eEnded && m_showing;
    }

    // The click every button plays through the game manager (silent with sound off).
    static void playClickSound();
    // Enables or disables a widget; nothing for a node of another kind or null.
    static void setWidgetEnabled(engine::Node* node, bool enabled);

    // The endless wiggle that draws the eye to a popup's main button: -5 degrees, +5, back to 0,
    // a quarter of a second each, then half a second of rest. Nothing for a null node.
    static void runWiggle(engine::Node* node);

    // `node` while it is still in this popup's tree; null once it left or when it is null.
    engine::Node* ownNode(engine::Node* node) const;

    // The button or check box of that name in the layout calls `handler` on the popup it
    // belongs to. The callback finds the popup through the widget's parents, so it never holds
    // a popup that could be gone.
    template <typename Popup>
    void registerButton(const char* name,
                        void (Popup::*handler)(engine::Ref*, engine::Widget::TouchEventType));
    template <typename Popup>
    void registerCheckBox(const char* name,
                          void (Popup::*handler)(engine::Ref*, engine::CheckBox::EventType));
    // The nearest popup of that class among `sender` and its parents, or null.
    template <typename Popup>
    static Popup* popupOf(engine::Ref* sender);

    ePopupType m_popupType = ePopupNone;
    engine::RefPtr<engine::Node> m_rootNode;
    engine::RefPtr<engine::Node> m_bodyNode;
    engine::RefPtr<engine::Node> m_backgroundNode;

private:
    bool m_showing = false;
    std::string m_exitMessage;

    static void registerButtonCallback(engine::Node* root, const char* name,
                                       const engine::Widget::TouchEventCallback& callback);
    static void registerCheckBoxCallback(engine::Node* root, const char* name,
                                         const engine::CheckBox::EventCallback& callback);
};

template <typename Popup>
Popup* BasePopup::popupOf(engine::Ref* sender) {
    for (engine::Node* node = dynamic_cast<engine::Node*>(sender); node != nullptr;
         node = node->getParent()) {
        if (Popup* popup = dynamic_cast<Popup*>(node)) {
            return popup;
        }
    }
    return nullptr;
}

template <typename Popup>
void BasePopup::registerButton(const char* name,
                               void (Popup::*handler)(engine::Ref*,
                                                      engine::Widget::TouchEventType)) {
    registerButtonCallback(getRootNode(), name,
                           [handler](engine::Ref* sender, engine::Widget::TouchEventType type) {
                               if (Popup* popup = popupOf<Popup>(sender)) {
                                   (popup->*handler)(sender, type);
                               }
                           });
}

template <typename Popup>
void BasePopup::registerCheckBox(const char* name,
                                 void (Popup::*handler)(engine::Ref*,
                                                        engine::CheckBox::EventType)) {
    registerCheckBoxCallback(getRootNode(), name,
                             [handler](engine::Ref* sender, engine::CheckBox::EventType type) {
                                 if (Popup* popup = popupOf<Popup>(sender)) {
                                     (popup->*handler)(sender, type);
                                 }
                             });
}
