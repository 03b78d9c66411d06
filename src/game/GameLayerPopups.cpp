// The game layer's popups: the one way a popup opens during play, the back key and the pause
// button.
#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "engine/services/EventBus.h"
#include "game/GameLayer.h"
#include "popups/PopupChance.h"
#include "popups/PopupGameover.h"
#include "popups/PopupManager.h"
#include "popups/PopupPause.h"
#include "popups/PopupPlayOn.h"

void GameLayer::onKeyPressed(engine::KeyCode key) {
    if (key == engine::KeyCode::ePause) {
        pauseWhenPlaying();
        return;
    }
    if (key != engine::KeyCode::eBack) {
        return;
    }
    PopupManager* popups = PopupManager::getInstance();
    if (touchEnabled && !isAchievingGift && !dataManager.getSaveIsGameOver() &&
        popups->size() == 0) {
        showPopup(ePopupPause);
    } else if (popups->size() > 0) {
        engine::EventBus::shared().post(BusMessages::kBtnEsc);
    }
}

void GameLayer::pauseWhenPlaying() {
    // Only what the back key would open: not over another popup (the player left that one as
    // it was), not during the tutorial (its pause button is dimmed), not at the game's end.
    if (touchEnabled && !isAchievingGift && !dataManager.getSaveIsGameOver() &&
        PopupManager::getInstance()->size() == 0) {
        showPopup(ePopupPause);
    }
}

void GameLayer::btnPauseCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::eEnded) {
        return;
    }
    game().playEffect(kClickSound);
    showPopup(ePopupPause);
}

void GameLayer::refreshPauseButton() {
    auto* button =
        dynamic_cast<engine::Widget*>(CSBHelper::seekNodeByName(rootNode.get(), "BtnPause"));
    if (button == nullptr) {
        return;
    }
    // The tutorial opens no pause popup; a button that looks pressable and does nothing would
    // read as a fault. The tutorial ends with a new scene, whose button starts active.
    const bool active = isTutorialDone();
    button->setEnabled(active);
    button->setOpacity(active ? kPauseButtonActiveOpacity : kPauseButtonDimOpacity);
}

bool GameLayer::showPopup(ePopupType type) {
    if (!touchEnabled || isAchievingGift) {
        return false;
    }
    PopupManager* popups = PopupManager::getInstance();
    if (popups->getTheLastPopupType() == type) {
        return false;
    }
    BasePopup* popup = nullptr;
    switch (type) {
    case ePopupPause:
        if (!isTutorialDone() || isGameOver) {
            return false;
        }
        popup = PopupPause::create();
        break;
    case ePopupPlayOn:
        popup = PopupPlayOn::create();
        break;
    case ePopupGameover:
        popup = PopupGameover::create();
        break;
    case ePopupChance:
        if (isGameOver) {
            return false;
        }
        game().playEffect(kLandingSound);
        popup = PopupChance::create();
        if (!isAdsTutorialDone()) {
            handTutorial.setVisible(false);
        }
        break;
    default:
        return false;
    }
    // A popup that cannot be initialised is not shown.
    if (popup == nullptr) {
        return false;
    }
    popups->pushback(popup);
    const engine::Size window = CLDWinSize();
    popup->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(popup, kPopupZOrder);
    return true;
}

BasePopup* GameLayer::getTopPopup() const {
    return PopupManager::getInstance()->getTheLastPopup();
}
