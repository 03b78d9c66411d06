// The state manager: game life cycle, scoring, combos, generation dispatch, save and tutorial.
#include "state/BlockDataManager.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/services/EventBus.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "model/ScoringRules.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "state/GiftGenerator.h"
#include "state/LomirStrategy.h"
#include "state/SaveFile.h"
#include "state/TutorialScript.h"
#include "state/VarekStrategy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// The cap on the free cells the queue generators work from: a nearly empty board still deals
// pieces as if a quarter of it were taken.
constexpr int kMaxFreeBlockCountForQueue = 27;

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Scores and counters saturate at the largest value the save file accepts, so no sum can
// overflow and a saturated game still saves and resumes. Nothing in play is negative.
int cappedCount(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, 0, std::int64_t{SavedGame::kCounterLimit} - 1));
}

int addCapped(int value, int points) {
    return cappedCount(std::int64_t{value} + points);
}

} // namespace

BlockDataManager::BlockDataManager() = default;

BlockDataManager::~BlockDataManager() {
    m_hintBlocks.clear();
}

// ---- Life cycle ----

void BlockDataManager::init() {
    m_chanceCount = 0;
    m_comboScore = 0;
    m_comboCount = 0;
    m_isComboing = false;
    if (m_randomType == eRandomTutorial) {
        m_tutStep = 0;
        m_hintBlocks.clear();
        initTutorialHint();
    }
    initSaveGameData();
    initGameData();
    initWaitingQueueArea();
    initBonusBlockArea();
    initBoard();
    if (m_randomType != eRandomTutorial) {
        restore();
    }
    initScore();
}

void BlockDataManager::resetCounters(int& bonusCount, int& collected, int& freeCells,
                                     int& creatable) {
    bonusCount = 0;
    collected = 0;
    freeCells = 36;
    creatable = 2;
}

void BlockDataManager::initGameData() {
    m_board.clear();
    m_bonusBlockArea.clear();
    m_waitingQueueArea.clear();
    m_alreadySaved = false;
    m_blockMCount = 0;
    m_isHiScoreShowed = false;
    resetCounters(m_bonusBlockCount, m_collectedGroup, m_freeBlockCount, m_creatableNum);
    m_currScore = 0;
    m_hiScore = 0;
}

void BlockDataManager::initSaveGameData() {
    m_saveIsGameOver = false;
    m_saveBoard.clear();
    m_saveBonusArea.clear();
    m_saveWaitingQueueArea.clear();
    m_saveAlreadySaved = false;
    m_saveBlockMCount = 0;
    m_saveIsHiScoreShowed = false;
    resetCounters(m_saveBonusCount, m_saveCollectedGroup, m_saveFreeBlockCount, m_saveCreatableNum);
    m_saveCurrScore = 0;
    m_saveHiScore = 0;
}

void BlockDataManager::clear() {
    m_waitingQueueArea.clear();
    m_board.clear();
    m_bonusBlockArea.clear();
}

void BlockDataManager::initWaitingQueueArea() {
    switch (m_randomType) {
    case eRandomLomir:
        initWaitingQueueAreaWithLomir();
        break;
    case eRandomVarek:
        initWaitingQueueAreaWithVarek();
        break;
    default:
        initWaitingQueueAreaWithTut();
        break;
    }
}

void BlockDataManager::initBonusBlockArea() {
    if (m_randomType == eRandomLomir || m_randomType == eRandomVarek) {
        initBonusBlockAreaWithVarek();
    } else if (m_randomType == eRandomTutorial) {
        m_bonusBlockArea.clear();
    }
}

void BlockDataManager::initBoard() {
    if (m_randomType == eRandomLomir || m_randomType == eRandomVarek) {
        initBoardNormal();
    } else if (m_randomType > eRandomVarek) {
        initBoardWithTutorial();
    }
}

void BlockDataManager::initScore() {
    GameManager* manager = GameManager::getInstance();
    manager->bestScore = m_hiScore;
    manager->currentScore = m_currScore;
}

void BlockDataManager::setGameManagerCurrentScore() const {
    GameManager::getInstance()->currentScore = m_currScore;
}

// ---- Score and combo ----

void BlockDataManager::addScore(int points) {
    m_currScore = addCapped(m_currScore, points);
    m_comboScore = addCapped(m_comboScore, points);
    engine::Log::print("currscore %d comboscore %d", m_currScore, m_comboScore);
    if (!m_isHiScoreShowed && m_currScore > m_hiScore && m_hiScore >= 1) {
        engine::EventBus::shared().post(BusMessages::kHiScore);
        m_isHiScoreShowed = true;
    }
    setGameManagerCurrentScore();
}

void BlockDataManager::startCombo() {
    m_comboScore = 0;
    m_comboCount = 0;
    m_isComboing = true;
}

void BlockDataManager::addCombo() {
    if (m_isComboing) {
        ++m_comboCount;
    }
}

int BlockDataManager::calculateComboScore() const {
    return cappedCount(ScoringRules::comboBonus(m_comboScore, m_comboCount));
}

void BlockDataManager::onMergeCompleted() {
    if (!m_isComboing) {
        return;
    }
    addScore(calculateComboScore());
    m_isComboing = false;
}

void BlockDataManager::resetCombo() {
    m_comboScore = 0;
    m_comboCount = 0;
}

// ---- Counters ----

void BlockDataManager::collectedGroup() {
    m_collectedGroup = addCapped(m_collectedGroup, 1);
    engine::Log::print("collected group %d", m_collectedGroup);
}

void BlockDataManager::countUpBonusGroup() {
    m_bonusBlockCount = addCapped(m_bonusBlockCount, 1);
    engine::Log::print("bonus group %d", m_bonusBlockCount);
}

int BlockDataManager::getGiftProgress() const {
    // Clamped before the arithmetic: a large count must not overflow on its way to 100.
    const int count = std::clamp(m_bonusBlockCount, 0, ScoringRules::kGiftCountToOpen);
    return count * 100 / ScoringRules::kGiftCountToOpen;
}

// ---- Piece generation ----

void BlockDataManager::initWaitingQueueAreaWithLomir() {
    m_freeBlockCount = std::min(m_freeBlockCount, kMaxFreeBlockCountForQueue);
    EGroupType types[3];
    for (EGroupType& type : types) {
        type = getRandomGroupTypeLomir();
    }
    for (int slot = 0; slot < 3; ++slot) {
        m_waitingQueueArea.setGroup(
            slot, LomirStrategy::makeGroup(types[slot], m_creatableNum, m_blockMCount));
    }
}

EGroupType BlockDataManager::getRandomGroupTypeLomir() {
    return LomirStrategy::drawGroupType(m_creatableNum, m_blockMCount);
}

EBlockNum BlockDataManager::getRandomBlockNumLomir() {
    return LomirStrategy::drawBlockNum(m_creatableNum, m_blockMCount);
}

void BlockDataManager::fillRandomPackLomir() {}

void BlockDataManager::initWaitingQueueAreaWithVarek() {
    m_freeBlockCount = std::min(m_freeBlockCount, kMaxFreeBlockCountForQueue);
    engine::Log::print("free block count %d", m_freeBlockCount);

    const int rate = getBlockRateVarek();
    int total = VarekStrategy::blockTotal(m_freeBlockCount, rate);
    engine::Log::print("block num result %d block rate %d", total, rate);

    std::vector<StrRandomBlockVarek> candidates = getRandomGroupSizeVarek(total);
    if (candidates.empty()) {
        // Totals of 11 and 12 have no split into three pieces of at most four blocks; deal the
        // largest total that has one rather than leaving the queue empty.
        total = VarekStrategy::kLargestSplittableTotal;
        engine::Log::print("block num result has no size split, dealing %d", total);
        candidates = getRandomGroupSizeVarek(total);
    }
    std::mt19937& shuffler = engine::Random::shared().shuffleGenerator();
    std::shuffle(candidates.begin(), candidates.end(), shuffler);

    std::vector<int> sizes = candidates.front().sizes;
    std::shuffle(sizes.begin(), sizes.end(), shuffler);
    engine::Log::print("block size %s",
                       VarekStrategy::formatSizes(candidates.front().sizes).c_str());

    std::vector<int> numbers = VarekStrategy::dealNumbers(total, m_creatableNum);
    engine::Log::print("random number %s", logVectorInt(numbers).c_str());
    std::shuffle(numbers.begin(), numbers.end(), shuffler);

    for (int slot = 0; slot < 3; ++slot) {
        m_waitingQueueArea.setGroup(slot, VarekStrategy::makeGroup(sizes[slot], numbers));
    }
}

int BlockDataManager::getBlockRateVarek() const {
    return VarekStrategy::blockRate(m_collectedGroup);
}

std::vector<StrRandomBlockVarek> BlockDataManager::getRandomGroupSizeVarek(int total) const {
    return VarekStrategy::groupSizes(total);
}

EBlockNum BlockDataManager::getRandomBlockNumVarek() {
    return VarekStrategy::drawBlockNum(m_creatableNum);
}

void BlockDataManager::initBonusBlockAreaWithVarek() {
    m_bonusBlockArea.setBonusGroup(GiftGenerator::makeGiftGroup());
}

void BlockDataManager::initBoardNormal() {
    m_board.clear();
}

bool BlockDataManager::checkExistInList(std::vector<int> list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string BlockDataManager::logVectorInt(std::vector<int> list) {
    std::string text;
    char item[16];
    for (int value : list) {
        std::snprintf(item, sizeof(item), "%d-", value);
        text += item;
    }
    return text;
}

// ---- Save file and best score ----

std::string BlockDataManager::saveFilePath() {
    return engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName;
}

SavedGame BlockDataManager::savedGame() const {
    SavedGame game;
    game.isGameOver = m_saveIsGameOver;
    game.board = m_saveBoard;
    game.bonusArea = m_saveBonusArea;
    game.waitingQueueArea = m_saveWaitingQueueArea;
    game.alreadySaved = m_saveAlreadySaved;
    game.bonusCount = m_saveBonusCount;
    game.collectedGroup = m_saveCollectedGroup;
    game.freeBlockCount = m_saveFreeBlockCount;
    game.creatableNum = m_saveCreatableNum;
    game.currScore = m_saveCurrScore;
    game.hiScore = m_saveHiScore;
    game.isHiScoreShowed = m_saveIsHiScoreShowed;
    game.blockMCount = m_saveBlockMCount;
    return game;
}

void BlockDataManager::setSavedGame(const SavedGame& game) {
    m_saveIsGameOver = game.isGameOver;
    setSaveBoard(game.board);
    setSaveBonusArea(game.bonusArea);
    setSaveWaitingQueueArea(game.waitingQueueArea);
    m_saveAlreadySaved = game.alreadySaved;
    m_saveBonusCount = game.bonusCount;
    m_saveCollectedGroup = game.collectedGroup;
    m_saveFreeBlockCount = game.freeBlockCount;
    m_saveCreatableNum = game.creatableNum;
    m_saveCurrScore = game.currScore;
    m_saveHiScore = game.hiScore;
    m_saveIsHiScoreShowed = game.isHiScoreShowed;
    m_saveBlockMCount = game.blockMCount;
}

void BlockDataManager::backup() {
    setSaveBoard(m_board);
    setSaveBonusArea(m_bonusBlockArea);
    setSaveWaitingQueueArea(m_waitingQueueArea);
    m_saveAlreadySaved = m_alreadySaved;
    m_saveBonusCount = m_bonusBlockCount;
    m_saveCollectedGroup = m_collectedGroup;
    m_saveFreeBlockCount = m_freeBlockCount;
    m_saveCreatableNum = m_creatableNum;
    m_saveCurrScore = m_currScore;
    m_saveHiScore = m_hiScore;
    m_saveIsHiScoreShowed = m_isHiScoreShowed;
    m_saveBlockMCount = m_blockMCount;
    logGameData();
    // A failed write keeps the previous file; the game goes on with the checkpoint in memory.
    SaveFile::write(saveFilePath(), savedGame());
}

void BlockDataManager::copySavedSetIntoLive() {
    setBoard(m_saveBoard);
    setBonusBlockArea(m_saveBonusArea);
    setWaitingQueueArea(m_saveWaitingQueueArea);
    m_alreadySaved = m_saveAlreadySaved;
    m_isHiScoreShowed = m_saveIsHiScoreShowed;
    m_currScore = m_saveCurrScore;
    m_bonusBlockCount = m_saveBonusCount;
    m_collectedGroup = m_saveCollectedGroup;
    m_freeBlockCount = m_saveFreeBlockCount;
    m_creatableNum = m_saveCreatableNum;
    m_blockMCount = m_saveBlockMCount;
}

void BlockDataManager::restore() {
    SavedGame game;
    const SaveFile::ReadResult result = SaveFile::read(saveFilePath(), game);
    if (result != SaveFile::ReadResult::eOk) {
        // Nothing to resume: keep the new game init has just dealt.
        initSaveGameData();
    } else {
        setSavedGame(game);
        if (!m_saveIsGameOver) {
            copySavedSetIntoLive();
        }
    }
    m_saveIsGameOver = false;
    m_saveHiScore = chooseBestScore(m_saveHiScore);
    m_hiScore = m_saveHiScore;
    logGameData();
}

int BlockDataManager::chooseBestScore(int savedBest) {
    // Each copy can be lost on its own: a lost or refused save file leaves the settings, a
    // damaged settings file starts over from the defaults and leaves the save file. The higher
    // one is the best score; the settings are brought up to it so that losing the save file
    // later does not lose it either.
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    const int settingsBest = settings.getInt(kHiScoreKey, 0);
    const int best = cappedCount(std::max(savedBest, settingsBest));
    if (best > settingsBest) {
        settings.setInt(kHiScoreKey, best);
    }
    return best;
}

void BlockDataManager::logGameData() const {
    m_board.logMatrix();
    m_waitingQueueArea.logQueue();
    m_bonusBlockArea.logGroup();
    engine::Log::print("SaveGame : m_alreadySaved - %s", boolText(m_alreadySaved));
    engine::Log::print("SaveGame : m_bonusBlockCount - %d", m_bonusBlockCount);
    engine::Log::print("SaveGame : m_collectedGroup - %d", m_collectedGroup);
    engine::Log::print("SaveGame : m_freeBlockCount - %d", m_freeBlockCount);
    engine::Log::print("SaveGame : m_creatableNum - %d", m_creatableNum);
    engine::Log::print("SaveGame : m_currScore - %d", m_currScore);
    engine::Log::print("SaveGame : m_hiScore - %d", m_hiScore);
    engine::Log::print("SaveGame : m_isHiScoreShowed - %s", boolText(m_isHiScoreShowed));
    engine::Log::print("SaveGame : blockMCount %d", m_blockMCount);
}

void BlockDataManager::saveScore() {
    if (m_currScore <= m_hiScore) {
        return;
    }
    m_hiScore = m_currScore;
    engine::SettingsStore::shared().setInt(kHiScoreKey, m_hiScore);
    NativeUtils::submitScore(ServiceConfig::shared().getLeaderboardId().c_str(), m_hiScore);
}

// ---- Tutorial script ----

void BlockDataManager::initTutorialHint() {
    m_hintBlocks.clear();
    m_hintBlocks = TutorialScript::hintCells(m_tutStep);
}

void BlockDataManager::initBoardWithTutorial() {
    m_board.clear();
    TutorialScript::fillBoard(m_tutStep, m_board);
}

void BlockDataManager::initWaitingQueueAreaWithTut() {
    m_waitingQueueArea.setGroup(0, Group());
    m_waitingQueueArea.setGroup(1, TutorialScript::middleGroup(m_tutStep));
    m_waitingQueueArea.setGroup(2, Group());
}

void BlockDataManager::initNextTutorial() {
    initTutorialHint();
    initWaitingQueueArea();
    initBoard();
}

void BlockDataManager::initAfterTutorial() {
    m_randomType = eRandomVarek;
    resetCounters(m_bonusBlockCount, m_collectedGroup, m_freeBlockCount, m_creatableNum);
}

// ---- Accessors ----
// Pieces are stored with the recomputing assignment, so their sizes always match their slots.

ERandomType BlockDataManager::getRandomType() const {
    return m_randomType;
}
void BlockDataManager::setRandomType(ERandomType value) {
    m_randomType = value;
}

int BlockDataManager::getComboScore() const {
    return m_comboScore;
}
void BlockDataManager::setComboScore(int value) {
    m_comboScore = value;
}

int BlockDataManager::getComboCount() const {
    return m_comboCount;
}
void BlockDataManager::setComboCount(int value) {
    m_comboCount = value;
}

bool BlockDataManager::getIsComboing() const {
    return m_isComboing;
}
void BlockDataManager::setIsComboing(bool value) {
    m_isComboing = value;
}

int BlockDataManager::getChanceCount() const {
    return m_chanceCount;
}
void BlockDataManager::setChanceCount(int value) {
    m_chanceCount = value;
}

Board BlockDataManager::getBoard() const {
    return m_board;
}
void BlockDataManager::setBoard(Board value) {
    m_board = value;
}

BonusBlockArea BlockDataManager::getBonusBlockArea() const {
    return m_bonusBlockArea;
}
void BlockDataManager::setBonusBlockArea(BonusBlockArea value) {
    m_bonusBlockArea.assign(value);
}

WaitingQueueArea BlockDataManager::getWaitingQueueArea() const {
    return m_waitingQueueArea;
}
void BlockDataManager::setWaitingQueueArea(WaitingQueueArea value) {
    m_waitingQueueArea.assign(value);
}

bool BlockDataManager::getAlreadySaved() const {
    return m_alreadySaved;
}
void BlockDataManager::setAlreadySaved(bool value) {
    m_alreadySaved = value;
}

int BlockDataManager::getBonusBlockCount() const {
    return m_bonusBlockCount;
}
void BlockDataManager::setBonusBlockCount(int value) {
    m_bonusBlockCount = value;
}

int BlockDataManager::getCollectedGroup() const {
    return m_collectedGroup;
}
void BlockDataManager::setCollectedGroup(int value) {
    m_collectedGroup = value;
}

int BlockDataManager::getFreeBlockCount() const {
    return m_freeBlockCount;
}
void BlockDataManager::setFreeBlockCount(int value) {
    m_freeBlockCount = value;
}

int BlockDataManager::getCreatableNum() const {
    return m_creatableNum;
}
void BlockDataManager::setCreatableNum(int value) {
    m_creatableNum = value;
}

int BlockDataManager::getCurrScore() const {
    return m_currScore;
}
void BlockDataManager::setCurrScore(int value) {
    m_currScore = value;
}

int BlockDataManager::getHiScore() const {
    return m_hiScore;
}
void BlockDataManager::setHiScore(int value) {
    m_hiScore = value;
}

bool BlockDataManager::getIsHiScoreShowed() const {
    return m_isHiScoreShowed;
}
void BlockDataManager::setIsHiScoreShowed(bool value) {
    m_isHiScoreShowed = value;
}

int BlockDataManager::getBlockMCount() const {
    return m_blockMCount;
}
void BlockDataManager::setBlockMCount(int value) {
    m_blockMCount = value;
}

bool BlockDataManager::getSaveIsGameOver() const {
    return m_saveIsGameOver;
}
void BlockDataManager::setSaveIsGameOver(bool value) {
    m_saveIsGameOver = value;
}

Board BlockDataManager::getSaveBoard() const {
    return m_saveBoard;
}
void BlockDataManager::setSaveBoard(Board value) {
    m_saveBoard = value;
}

BonusBlockArea BlockDataManager::getSaveBonusArea() const {
    return m_saveBonusArea;
}
void BlockDataManager::setSaveBonusArea(BonusBlockArea value) {
    m_saveBonusArea.assign(value);
}

WaitingQueueArea BlockDataManager::getSaveWaitingQueueArea() const {
    return m_saveWaitingQueueArea;
}
void BlockDataManager::setSaveWaitingQueueArea(WaitingQueueArea value) {
    m_saveWaitingQueueArea.assign(value);
}

bool BlockDataManager::getSaveAlreadySaved() const {
    return m_saveAlreadySaved;
}
void BlockDataManager::setSaveAlreadySaved(bool value) {
    m_saveAlreadySaved = value;
}

int BlockDataManager::getSaveBonusCount() const {
    return m_saveBonusCount;
}
void BlockDataManager::setSaveBonusCount(int value) {
    m_saveBonusCount = value;
}

int BlockDataManager::getSaveCollectedGroup() const {
    return m_saveCollectedGroup;
}
void BlockDataManager::setSaveCollectedGroup(int value) {
    m_saveCollectedGroup = value;
}

int BlockDataManager::getSaveFreeBlockCount() const {
    return m_saveFreeBlockCount;
}
void BlockDataManager::setSaveFreeBlockCount(int value) {
    m_saveFreeBlockCount = value;
}

int BlockDataManager::getSaveCreatableNum() const {
    return m_saveCreatableNum;
}
void BlockDataManager::setSaveCreatableNum(int value) {
    m_saveCreatableNum = value;
}

int BlockDataManager::getSaveCurrScore() const {
    return m_saveCurrScore;
}
void BlockDataManager::setSaveCurrScore(int value) {
    m_saveCurrScore = value;
}

int BlockDataManager::getSaveHiScore() const {
    return m_saveHiScore;
}
void BlockDataManager::setSaveHiScore(int value) {
    m_saveHiScore = value;
}

bool BlockDataManager::getSaveIsHiScoreShowed() const {
    return m_saveIsHiScoreShowed;
}
void BlockDataManager::setSaveIsHiScoreShowed(bool value) {
    m_saveIsHiScoreShowed = value;
}

int BlockDataManager::getSaveBlockMCount() const {
    return m_saveBlockMCount;
}
void BlockDataManager::setSaveBlockMCount(int value) {
    m_saveBlockMCount = value;
}

std::vector<MVec2> BlockDataManager::getHintBlocks() const {
    return m_hintBlocks;
}
void BlockDataManager::setHintBlocks(std::vector<MVec2> value) {
    m_hintBlocks = std::move(value);
}

int BlockDataManager::getTutStep() const {
    return m_tutStep;
}
void BlockDataManager::setTutStep(int value) {
    m_tutStep = value;
}
