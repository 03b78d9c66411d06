// The game layer's rewards: the chance (a locked piece for a watched video), the gift that
// opens when its counter is full, and the ads tutorial that teaches the chance once.
#include "common/GameManager.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "game/HudLayer.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

// ---- The chance ----

void GameLayer::onChanceWatchDone() {
    UIGroup* piece = touchedGroup.get();
    if (isStillInItsArea(piece)) {
        game().playEffect(kItemAppearSound);
        if (piece->getSourceArea() == eSourceBonusArea) {
            openGiftForChance();
        } else if (piece->getSourceArea() == eSourceWaitingQueue) {
            waitingArea->replaceGroup(Group::getGoldenGroup(piece->getGroupData()), piece);
            if (!isAdsTutorialDone()) {
                finishAdsTutorial();
            }
        }
        if (isTutorialDone()) {
            savePoint();
        }
        dataManager.setChanceCount(dataManager.getChanceCount() + 1);
    } else if (bonusArea) {
        // The gift the popup was about is gone; the slot may show whatever it holds again.
        bonusArea->setIsShowingPopup(false);
    }
    checkShowSubTut();
    touchedGroup.reset();
}

void GameLayer::openGiftForChance() {
    dataManager.setBonusBlockCount(0);
    onUpdateGift();
    openGift();
    bonusArea->setIsShowingPopup(false);
}

void GameLayer::onChanceNoDone() {
    checkShowSubTut();
    touchedGroup.reset();
    if (bonusArea) {
        bonusArea->setIsShowingPopup(false);
    }
    // Declining any chance ends the ads tutorial too.
    if (!isAdsTutorialDone()) {
        finishAdsTutorial();
    }
}

// ---- The ads tutorial ----

void GameLayer::finishAdsTutorial() {
    if (waitingArea) {
        waitingArea->setHasTutAds(false);
        waitingArea->AdsTutClear();
    }
    if (board) {
        // The piece marked although it fits becomes touchable again.
        board->checkPossibleMoves(queuePieces());
    }
    onAdsTutorialCompleted();
}

void GameLayer::onAdsTutorialCompleted() {
    game().adsTutorialDone = true;
    engine::SettingsStore::shared().setBool(GameManager::kAdsTutorialSettingKey, true);
    handTutorial.remove();
    tutorialBubble.hide();
}

// ---- The gift ----

void GameLayer::onCreateBonusBlock() {
    if (bonusArea) {
        bonusArea->replaceGroup(dataManager.getBonusBlockArea().getBonusGroup());
    }
    if (!isAdsTutorialDone()) {
        initNextTutorial(true);
    }
}

void GameLayer::onGiftArchieveMsg() {
    if (!bonusArea) {
        return;
    }
    openGift();
}

void GameLayer::openGift() {
    isAchievingGift = true;
    bonusArea->archieveGift();
    // Without an opening under way the slot has already been dealt its next piece.
    if (!isAchievingGift || !bonusArea->isEmpty() || !isTutorialDone()) {
        return;
    }
    // The gift generator draws from its own stream, and nothing else deals a piece while the
    // gift opens, so dealing the next gift now gives the one its end would have given.
    dataManager.initBonusBlockArea();
    dataManager.setBonusBlockCount(0);
    nextGiftDealt = true;
}

void GameLayer::onGiftAchirveDone() {
    if (bonusArea && bonusArea->isEmpty() && isTutorialDone()) {
        if (!nextGiftDealt) {
            dataManager.initBonusBlockArea();
        }
        onCreateBonusBlock();
    }
    nextGiftDealt = false;
    if (hud) {
        hud->setItemPercentage(0, false);
    }
    dataManager.setBonusBlockCount(0);
    onUpdateGift();
    isAchievingGift = false;
    savePoint();
    engine::Log::print("onGiftAchirveDone");
}

void GameLayer::onUpdateGift() {
    if (hud) {
        hud->setItemPercentage(dataManager.getGiftProgress(), true);
    }
}

UIGroup* GameLayer::onAddBonusBlock(const Group& group, const engine::Vec2& /*position*/) {
    return waitingArea ? waitingArea->replaceWithBonusGroup(group) : nullptr;
}
