// The game layer's turn flow, in the order a turn runs: the landing, the board's callbacks as
// they arrive, the end of the turn, the end of the game and its announcement, the continue, and
// the restart.
#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/scene/Director.h"
#include "engine/services/Device.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "game/GameOverCheck.h"
#include "game/GameScene.h"
#include "game/HudLayer.h"
#include "model/ScoringRules.h"
#include "platform/AdmobHelper.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "state/GameStatistics.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

// ---- The landing ----

void GameLayer::landPiece(UIGroup* group) {
    if (!isTutorialDone()) {
        handTutorial.remove();
    }
    turnRunning = true;
    board->collectGroup(group, true);
    dataManager.collectedGroup();
    if (group->getSourceArea() == eSourceBonusArea) {
        bonusArea->removeGroup(group);
    } else {
        waitingArea->removeGroup(group);
    }
    // During the tutorial the tutorial flow deals the next piece.
    if (waitingArea->isEmpty() && isTutorialDone()) {
        refillQueue();
    }
    // Touch stays off until the turn's cascade completes.
}

void GameLayer::refillQueue() {
    dataManager.setFreeBlockCount(board->getFreeBlockCount());
    dataManager.initWaitingQueueArea();
    waitingArea->setAreaData(dataManager.getWaitingQueueArea());
    waitingArea->initQueues();
    // The board still holds this turn's landing before its merges, so the move search runs
    // here only to dim, lock and hint the new pieces; the end of the game is decided when the
    // cascade has completed.
    if (GameOverCheck::noMoveLeft(*board, *waitingArea, bonusArea.get())) {
        return;
    }
    if (isAdsTutorialDone()) {
        return;
    }
    game().refillCount += 1;
    if (game().refillCount >= kAdsTutorialRefills && AdmobHelper::getInstance()->isRewardLoaded()) {
        waitingArea->AdsTutMakeRandomAds();
    }
}

// ---- The board's callbacks, in the order they arrive ----

void GameLayer::onMergeStart() {
    dataManager.startCombo();
}

void GameLayer::onCollectBlocks(int count) {
    engine::Log::print("collect block");
    dataManager.addScore(count);
    onUpdateCurrScore();
}

void GameLayer::onUpdateCurrScore() {
    if (hud) {
        hud->setCurrentScore(dataManager.getCurrScore(), true);
    }
}

void GameLayer::onHiScore() {
    if (effect) {
        effect->runEffectHiScoreGameplay();
    }
    if (hud) {
        hud->onHiscore();
    }
    game().playEffect(kNewScoreSound);
}

void GameLayer::onMergeNewNumber(int number) {
    if (!isTutorialDone()) {
        return;
    }
    dataManager.addCombo();
    GameStatistics::shared().noteNumberMade(number);
    if (dataManager.getComboCount() >= ScoringRules::kComboMinimum &&
        !(bonusArea && bonusArea->isGiftOpened())) {
        dataManager.countUpBonusGroup();
        onUpdateGift();
    }
    if (number > dataManager.getCreatableNum()) {
        dataManager.setCreatableNum(number);
        if (number == eBlockNumM) {
            NativeUtils::AnalyticMStepCount(dataManager.getCollectedGroup());
            awardMBonus();
        }
    } else if (number == eBlockNumM) {
        awardMBonus();
    }
    engine::Log::print("Merge new number %d", number);
}

void GameLayer::awardMBonus() {
    dataManager.addScore(dataManager.getBalanceTable().scoring.mBonus);
    dataManager.setBlockMCount(dataManager.getBlockMCount() + 1);
    onUpdateCurrScore();
}

void GameLayer::onClearBlocks(int count) {
    engine::Log::print("clear block");
    dataManager.addScore(count);
    onUpdateCurrScore();
}

void GameLayer::onComboCount(int count, const engine::Vec2& worldPosition) {
    if (count < ScoringRules::kComboMinimum) {
        return;
    }
    if (effect) {
        effect->runTextEffectWithCombo(count, worldPosition);
    }
    game().playEffect(kComboSound);
    onShakeScreen();
}

void GameLayer::onShakeScreen() {
    if (!game().vibrateOn) {
        return;
    }
    engine::Device::vibrate(kVibrationTime);
    shake.start(this);
}

void GameLayer::onMade7(const engine::Vec2& worldPosition) {
    if (effect) {
        effect->runTextEffectWithM(worldPosition, dataManager.getBalanceTable().scoring.mBonus);
    }
}

// ---- The end of the turn ----

void GameLayer::onMergeCompletd() {
    // The clear before a restart completes too; the areas are about to be rebuilt.
    if (restartPending) {
        return;
    }
    if (!turnRunning) {
        // A cascade that no turn started (nothing in the game starts one today) only saves.
        savePoint();
        return;
    }
    turnRunning = false;
    if (isTutorialDone()) {
        endGameTurn();
    } else {
        endTutorialTurn();
    }
}

void GameLayer::endGameTurn() {
    if (!isAdsTutorialDone()) {
        initNextTutorial(true);
    }
    if (dataManager.getComboCount() >= ScoringRules::kComboMinimum && dataManager.getIsComboing() &&
        effect) {
        effect->runTextEffectWithComboAndScore(dataManager.calculateComboScore(),
                                               dataManager.getComboCount());
    }
    touchEnabled = true;
    dataManager.onMergeCompleted();
    onUpdateCurrScore();
    onUpdateGift();
    if (!checkGameOver() &&
        dataManager.getBonusBlockCount() >= dataManager.getBalanceTable().scoring.giftCountToOpen &&
        bonusArea) {
        openGift();
    }
    savePoint();
    engine::Log::print("onMergeCompletd");
}

void GameLayer::endTutorialTurn() {
    const int step = dataManager.getTutStep();
    dataManager.setTutStep(step + 1);
    if (step < kLastTutorialStep) {
        dataManager.initNextTutorial();
        if (waitingArea) {
            waitingArea->clear();
            waitingArea->setAreaData(dataManager.getWaitingQueueArea());
            waitingArea->initQueues();
        }
        if (board) {
            board->clear();
            board->init(dataManager.getBoard());
        }
        touchEnabled = true;
        initNextTutorial(false);
        checkShowSubTut();
        // A tutorial board is no game to resume, here as at the tutorial's end: a start that has
        // lost the settings must not take this checkpoint for a game played past the tutorial.
        dataManager.setSaveIsGameOver(true);
    } else {
        finishTutorial();
    }
    savePoint();
    engine::Log::print("onMergeCompletd");
}

void GameLayer::finishTutorial() {
    engine::SettingsStore::shared().setBool(GameManager::kTutorialSettingKey, true);
    game().tutorialDone = true;
    // The tutorial board is not a game to resume.
    dataManager.setSaveIsGameOver(true);
    savePoint();
    scheduleOnce(
        [](float) {
            if (GameScene* next = GameScene::createScene()) {
                engine::Director::shared().replaceSceneWithFade(next, kTutorialEndFade,
                                                                engine::Color3B(0, 0, 0));
            }
        },
        kTutorialEndDelay, kTutorialEndScheduleKey);
}

// ---- The end of the game ----

bool GameLayer::checkGameOver() {
    if (!isTutorialDone() || !board || !waitingArea) {
        return false;
    }
    if (!GameOverCheck::noMoveLeft(*board, *waitingArea, bonusArea.get())) {
        return false;
    }
    dataManager.setSaveIsGameOver(true);
    savePoint();
    onGameOver();
    return true;
}

void GameLayer::checkResumedGameOver() {
    // A game is saved while it goes on, so a resumed one may already be over: saved on a board
    // no held piece fits, by a kill at the wrong moment or by an older build. No turn is running
    // whose end would notice, so the start runs the end-of-turn check once. It cannot end a new
    // game (an empty board takes every piece) nor the tutorial (never over). Its move search
    // also dims the pieces that fit nowhere, which otherwise waits for the first refill.
    checkGameOver();
}

void GameLayer::onGameOver() {
    if (!dataManager.getAlreadySaved() && AdmobHelper::getInstance()->isRewardLoaded()) {
        showPopup(ePopupPlayOn);
    } else {
        announceFinalEnd();
    }
    isGameOver = true;
}

void GameLayer::announceFinalEnd() {
    AdmobHelper* ads = AdmobHelper::getInstance();
    if (!ads->isRewardLoaded() && ads->getInternetConnected()) {
        ads->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(), false);
        NativeUtils::AnalyticRewardVideo("reward_startloading_", "GameLayer::onGameOver");
    }
    NativeUtils::AnalyticMNumber(dataManager.getBlockMCount());
    NativeUtils::AnalyticStep(dataManager.getCollectedGroup());
    NativeUtils::AnalyticChance(dataManager.getChanceCount());
    NativeUtils::AnalyticScore(dataManager.getCurrScore());
    GameStatistics::shared().finishGame(dataManager.liveTally());
    dataManager.saveScore();
    // The saved game carries the best score too, so that quitting on the result screen does
    // not bring the old best back.
    savePoint();
    if (!board) {
        return;
    }
    const UIBoard* grayed = board.get();
    board->turnBoardToGray([this, grayed] {
        if (board.get() == grayed) {
            showPopup(ePopupGameover);
        }
    });
}

// ---- The continue ----

void GameLayer::onPlayOnContinueMsg() {
    // Recorded before the save, so that a kill right after it cannot give a second continue.
    dataManager.setSaveIsGameOver(false);
    dataManager.setAlreadySaved(true);
    isGameOver = false;
    touchEnabled = false;
    if (board) {
        // The clear's completion ends this turn like a landing's and gives touch back.
        turnRunning = true;
        // The board takes the cleared area out of its data as the clear starts, so the save
        // below already holds the board the continue leaves: a kill during the clear resumes
        // a game that can go on, not the full board it was given up on.
        board->clearPlayOnWithEffect();
    }
    savePoint();
}

void GameLayer::playOn() {
    if (!board) {
        return;
    }
    touchEnabled = false;
    dataManager.setAlreadySaved(true);
    isGameOver = false;
    turnRunning = true;
    board->clearPlayOnWithEffect();
}

void GameLayer::onPlayOnGiveupMsg() {
    dataManager.setAlreadySaved(true);
    savePoint();
    onGameOver();
}

// ---- Restart and reset ----

void GameLayer::onGameOverBtnReplayMsg() {
    restartGame();
}

void GameLayer::onPauseReplayMsg() {
    // The abandoned game is marked over so that it is not resumed, and counted when a piece of
    // it was placed.
    if (countsForStatistics()) {
        GameStatistics::shared().finishGame(dataManager.liveTally());
    }
    dataManager.setSaveIsGameOver(true);
    savePoint();
    restartGame();
}

void GameLayer::restartGame() {
    touchEnabled = false;
    handTutorial.remove();
    touchedGroup.reset();
    restartPending = true;
    turnRunning = false;
    if (board) {
        board->clearAllBoardWithShakeEffect();
    }
    if (waitingArea) {
        waitingArea->clearAllQueueWithEffect();
    }
    if (bonusArea) {
        bonusArea->clearGroupWithEffect();
    }
    savePoint();
    scheduleOnce([this](float) { restartAfterClear(); }, kRestartDelay, kRestartScheduleKey);
}

void GameLayer::restartAfterClear() {
    restartPending = false;
    for (engine::Node* area :
         {static_cast<engine::Node*>(waitingArea.get()), static_cast<engine::Node*>(board.get()),
          static_cast<engine::Node*>(bonusArea.get())}) {
        if (area != nullptr) {
            area->removeAllChildren();
        }
    }
    dataManager.init();
    startCountingGame();
    if (hud) {
        hud->reset();
    }
    // Sets touch back on and the three other flags off.
    initEachArea();
    // The game this start restores may have pieces that fit nowhere: dimmed before any move.
    checkResumedGameOver();
}

void GameLayer::onResetGame() {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    settings.setInt(BlockDataManager::kHiScoreKey, 0);
    settings.setBool(GameManager::kTutorialSettingKey, false);
    game().tutorialDone = false;
    if (GameScene* next = GameScene::createScene()) {
        engine::Director::shared().replaceScene(next);
    }
}

void GameLayer::testUndo() {
    dataManager.restore();
    initEachArea();
    touchEnabled = true;
    checkGameOver();
}
