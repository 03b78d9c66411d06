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
    // The clamp runs in 64 bits and the cast comes after it, so an oversized total becomes
    // kCounterLimit - 1 instead of wrapping, and a negative one becomes 0.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, 0, std::int64_t{SavedGame::kCounterLimit} - 1));
}

// The value is widened before the addition, because two ints near their maximum would already
// overflow if they were added as ints. With a counter at kCounterLimit - 3, adding 10 gives
// kCounterLimit - 1.
int addCapped(int value, int points) {
    return cappedCount(std::int64_t{value} + points);
}

// The highest number is reported only once it has passed the value a default GameStateSet starts
// with. With a start of 2, a creatable number of 2 gives 0 and one of 5 gives 5. Comparing with a
// fresh set keeps this right if the starting value changes.
GameTally tallyOf(const GameStateSet& set) {
    GameTally tally;
    tally.score = set.currScore;
    tally.piecesPlaced = set.collectedGroup;
    tally.highestNumber = set.creatableNum > GameStateSet().creatableNum ? set.creatableNum : 0;
    tally.mBlocks = set.blockMCount;
    return tally;
}

} // namespace

BlockDataManager::BlockDataManager() = default;

BlockDataManager::~BlockDataManager() {
    m_hintBlocks.clear();
}

// ---- Life cycle ----

void BlockDataManager::init() {
    // The chance and combo counters live outside GameStateSet, so initGameData does not reset them
    // and they have to be cleared here.
    m_chanceCount = 0;
    m_comboScore = 0;
    m_comboCount = 0;
    m_isComboing = false;
    // The step goes back to 0 before the queue and board are built below, since both are looked up
    // by m_tutStep.
    if (m_randomType == eRandomTutorial) {
        m_tutStep = 0;
        m_hintBlocks.clear();
        initTutorialHint();
    }
    // Both sets are reset before anything is dealt, because the generators read the creatable
    // number, the M count, the free cells and the collected pieces from the live set.
    initSaveGameData();
    initGameData();
    initWaitingQueueArea();
    initBonusBlockArea();
    initBoard();
    // Restoring comes after the deal: a resumed game replaces the dealt one whole, while a
    // missing, refused or finished save leaves the dealt one in play.
    if (m_randomType != eRandomTutorial) {
        restore();
    }
    // Runs last so that the shared manager gets the resumed score and the chosen best, not the
    // values of the fresh set.
    initScore();
}

// Replaces the whole live set, the best score included. Outside the tutorial, restore puts the
// best back, so a caller using this alone loses it from the live set.
void BlockDataManager::initGameData() {
    m_live = GameStateSet();
}

// The set and its finished flag describe one checkpoint and are reset together.
void BlockDataManager::initSaveGameData() {
    m_saved = GameStateSet();
    m_saveIsGameOver = false;
}

// Empties only the three play areas. Scores, counters and the saved set keep their values.
void BlockDataManager::clear() {
    m_live.waitingQueueArea.clear();
    m_live.board.clear();
    m_live.bonusArea.clear();
}

// Picks the generator by strategy. Any value other than Lomir and Varek is dealt the tutorial's
// queue for the current step.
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

// Lomir and Varek games share one gift generator, while the tutorial starts with no gift.
void BlockDataManager::initBonusBlockArea() {
    if (m_randomType == eRandomLomir || m_randomType == eRandomVarek) {
        initBonusBlockAreaWithVarek();
    } else if (m_randomType == eRandomTutorial) {
        m_live.bonusArea.clear();
    }
}

// The second test goes by the enum's order: every value after eRandomVarek gets the tutorial
// board, so where a new strategy is placed in the enum decides which board it starts with.
void BlockDataManager::initBoard() {
    if (m_randomType == eRandomLomir || m_randomType == eRandomVarek) {
        initBoardNormal();
    } else if (m_randomType > eRandomVarek) {
        initBoardWithTutorial();
    }
}

// Copies the live scores to the shared GameManager. Later changes made by addScore pass on only
// the current score, so the best shown there stays the one from this call as far as this class is
// concerned.
void BlockDataManager::initScore() {
    GameManager* manager = GameManager::getInstance();
    manager->bestScore = m_live.hiScore;
    manager->currentScore = m_live.currScore;
}

void BlockDataManager::setGameManagerCurrentScore() const {
    GameManager::getInstance()->currentScore = m_live.currScore;
}

// ---- Score and combo ----

void BlockDataManager::addScore(int points) {
    // The combo total grows with every call, whether or not a combo is running; startCombo zeroes
    // it, so the bonus covers only points made since then.
    m_live.currScore = addCapped(m_live.currScore, points);
    m_comboScore = addCapped(m_comboScore, points);
    engine::Log::print("currscore %d comboscore %d", m_live.currScore, m_comboScore);
    // The best stays at its starting value during play, so the score exceeds it on each later call
    // too; the flag limits the announcement to one per game. A best below 1 means there is no
    // earlier record to beat, and nothing is announced.
    if (!m_live.isHiScoreShowed && m_live.currScore > m_live.hiScore && m_live.hiScore >= 1) {
        engine::EventBus::shared().post(BusMessages::kHiScore);
        m_live.isHiScoreShowed = true;
    }
    setGameManagerCurrentScore();
}

// Takes a copy. The weights apply from the next deal, so set the table before init if the opening
// pieces should follow it. The scoring numbers apply at the next bonus or gift calculation.
// getGiftProgress divides by giftCountToOpen, which must therefore be at least 1.
void BlockDataManager::setBalanceTable(const BalanceTable& table) {
    m_balance = table;
}

// The reference is to the member itself: it lives as long as the manager and shows the new values
// after setBalanceTable.
const BalanceTable& BlockDataManager::getBalanceTable() const {
    return m_balance;
}

// Both totals are zeroed so that points and merges from before this call do not enter the bonus.
// The sequence is startCombo, then addScore and addCombo for the merges, then onMergeCompleted.
void BlockDataManager::startCombo() {
    m_comboScore = 0;
    m_comboCount = 0;
    m_isComboing = true;
}

// Counts only while a combo runs, so a merge reported before startCombo or after onMergeCompleted
// does not raise the next bonus.
void BlockDataManager::addCombo() {
    if (m_isComboing) {
        ++m_comboCount;
    }
}

// Only computes the bonus from the points, the merge count and the table's percentage. Paying it
// is left to onMergeCompleted, so calling this repeatedly changes nothing.
int BlockDataManager::calculateComboScore() const {
    return cappedCount(
        ScoringRules::comboBonus(m_comboScore, m_comboCount, m_balance.scoring.comboPercent));
}

void BlockDataManager::onMergeCompleted() {
    if (!m_isComboing) {
        return;
    }
    // The bonus is worked out before addScore runs, so it is not part of its own base. Afterwards
    // the combo total includes the bonus too, and it stays readable until the next startCombo or
    // resetCombo. Clearing the flag below makes a second call pay nothing.
    addScore(calculateComboScore());
    m_isComboing = false;
}

// Leaves m_isComboing alone, so a combo that is running goes on counting from zero.
void BlockDataManager::resetCombo() {
    m_comboScore = 0;
    m_comboCount = 0;
}

// ---- Counters ----

void BlockDataManager::collectedGroup() {
    // This count also sets the block rate of Varek deals through getBlockRateVarek, so raising it
    // before or after a deal can change the pieces dealt.
    m_live.collectedGroup = addCapped(m_live.collectedGroup, 1);
    engine::Log::print("collected group %d", m_live.collectedGroup);
}

void BlockDataManager::countUpBonusGroup() {
    m_live.bonusCount = addCapped(m_live.bonusCount, 1);
    engine::Log::print("bonus group %d", m_live.bonusCount);
}

int BlockDataManager::getGiftProgress() const {
    // Clamped before the arithmetic: a large count must not overflow on its way to 100.
    const int countToOpen = m_balance.scoring.giftCountToOpen;
    const int count = std::clamp(m_live.bonusCount, 0, countToOpen);
    // Multiplying before dividing keeps the fraction, and the result rounds down. With 5 to open,
    // a count of 3 gives 300 / 5 = 60, and a count of 7 is first clamped to 5 and gives 100.
    return count * 100 / countToOpen;
}

// ---- Piece generation ----

void BlockDataManager::initWaitingQueueAreaWithLomir() {
    // The cap is written back to the live set, so a count of 40 becomes 27 there, and that is what
    // getFreeBlockCount returns and the next backup saves.
    m_live.freeBlockCount = std::min(m_live.freeBlockCount, kMaxFreeBlockCountForQueue);
    EGroupType types[3];
    // All three types are drawn before any group is made. Merging the two loops would change the
    // order of the random draws.
    for (EGroupType& type : types) {
        type = getRandomGroupTypeLomir();
    }
    for (int slot = 0; slot < 3; ++slot) {
        m_live.waitingQueueArea.setGroup(
            slot, LomirStrategy::makeGroup(types[slot], m_live.creatableNum, m_live.blockMCount,
                                           m_balance.lomir));
    }
}

EGroupType BlockDataManager::getRandomGroupTypeLomir() {
    return LomirStrategy::drawGroupType(m_live.creatableNum, m_live.blockMCount, m_balance.lomir);
}

EBlockNum BlockDataManager::getRandomBlockNumLomir() {
    return LomirStrategy::drawBlockNum(m_live.creatableNum, m_live.blockMCount, m_balance.lomir);
}

void BlockDataManager::fillRandomPackLomir() {}

// Deals in stages: free cells and block rate give a total number of blocks, the total is split
// into three piece sizes, the same total of numbers is dealt, and the pieces are built from both.
// Sizes and numbers must come from the same total.
void BlockDataManager::initWaitingQueueAreaWithVarek() {
    m_live.freeBlockCount = std::min(m_live.freeBlockCount, kMaxFreeBlockCountForQueue);
    engine::Log::print("free block count %d", m_live.freeBlockCount);

    // The rate depends on the pieces collected so far, so the total follows both the player's
    // progress and the room on the board.
    const int rate = getBlockRateVarek();
    int total = VarekStrategy::blockTotal(m_live.freeBlockCount, rate);
    engine::Log::print("block num result %d block rate %d", total, rate);

    std::vector<StrRandomBlockVarek> candidates = getRandomGroupSizeVarek(total);
    if (candidates.empty()) {
        // Totals of 11 and 12 have no split into three pieces of at most four blocks; deal the
        // largest total that has one rather than leaving the queue empty.
        total = VarekStrategy::kLargestSplittableTotal;
        engine::Log::print("block num result has no size split, dealing %d", total);
        // The replacement total must have at least one split, because front() below is undefined
        // on an empty list. `total` itself is changed so that dealNumbers later works with the
        // lowered value as well.
        candidates = getRandomGroupSizeVarek(total);
    }
    // Shuffling the candidates and taking the first picks one split at random, each being equally
    // likely.
    std::mt19937& shuffler = engine::Random::shared().shuffleGenerator();
    std::shuffle(candidates.begin(), candidates.end(), shuffler);

    // Works on a copy, whose shuffle decides which slot gets which size. The log line below prints
    // the split in its original order, not the order of the slots.
    std::vector<int> sizes = candidates.front().sizes;
    std::shuffle(sizes.begin(), sizes.end(), shuffler);
    engine::Log::print("block size %s",
                       VarekStrategy::formatSizes(candidates.front().sizes).c_str());

    std::vector<int> numbers =
        VarekStrategy::dealNumbers(total, m_live.creatableNum, m_balance.varek);
    engine::Log::print("random number %s", logVectorInt(numbers).c_str());
    // Mixes the numbers so that their place in the dealt list does not decide which piece they go
    // to.
    std::shuffle(numbers.begin(), numbers.end(), shuffler);

    for (int slot = 0; slot < 3; ++slot) {
        m_live.waitingQueueArea.setGroup(slot, VarekStrategy::makeGroup(sizes[slot], numbers));
    }
}

int BlockDataManager::getBlockRateVarek() const {
    return VarekStrategy::blockRate(m_live.collectedGroup);
}

std::vector<StrRandomBlockVarek> BlockDataManager::getRandomGroupSizeVarek(int total) const {
    return VarekStrategy::groupSizes(total);
}

EBlockNum BlockDataManager::getRandomBlockNumVarek() {
    return VarekStrategy::drawBlockNum(m_live.creatableNum, m_balance.varek);
}

void BlockDataManager::initBonusBlockAreaWithVarek() {
    m_live.bonusArea.setBonusGroup(GiftGenerator::makeGiftGroup());
}

void BlockDataManager::initBoardNormal() {
    m_live.board.clear();
}

bool BlockDataManager::checkExistInList(std::vector<int> list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string BlockDataManager::logVectorInt(std::vector<int> list) {
    std::string text;
    // Sixteen characters hold the longest item: "-2147483648-" is 12 characters plus the
    // terminator. Every item keeps its dash, so 2, 4, 8 becomes "2-4-8-" and an empty list gives
    // an empty text.
    char item[16];
    for (int value : list) {
        std::snprintf(item, sizeof(item), "%d-", value);
        text += item;
    }
    return text;
}

// ---- Save file and best score ----

std::string BlockDataManager::saveFilePath() {
    // The file name is appended directly, so the writable path has to end with its separator.
    return engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName;
}

// Joins the set and the finished flag, which are kept apart in memory, into the one record that is
// written.
SavedGame BlockDataManager::savedGame() const {
    return SavedGame{m_saved, m_saveIsGameOver};
}

void BlockDataManager::backup() {
    // The copy comes first because recordBestScore then raises the best in the saved set only;
    // copying afterwards would undo that. The finished flag is not part of the copy: a caller
    // ending a game sets it with setSaveIsGameOver before calling backup.
    m_saved = m_live;
    recordBestScore();
    logGameData();
    // A failed write keeps the previous file; the game goes on with the checkpoint in memory.
    SaveFile::write(saveFilePath(), savedGame());
}

// If the game started with a best of 500 and the score is now 620, the saved set and the settings
// get 620, while the live best remains 500.
void BlockDataManager::recordBestScore() {
    // The tutorial's points are not a game's score.
    if (m_randomType == eRandomTutorial || m_live.currScore <= m_live.hiScore) {
        return;
    }
    // Recorded as soon as it is made, so that however the game is left (closed at the continue
    // offer, abandoned from the pause menu) the best survives. The live best stays the one the
    // game started with: the announcement and saveScore at the end of the game compare with it.
    m_saved.hiScore = m_live.currScore;
    // A game resumed from this checkpoint holds the best itself; passing its own score is no
    // new best to announce.
    m_saved.isHiScoreShowed = true;
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    // The settings are only ever raised here, so a higher best already stored there survives.
    if (settings.getInt(kHiScoreKey, 0) < m_saved.hiScore) {
        settings.setInt(kHiScoreKey, m_saved.hiScore);
    }
}

bool BlockDataManager::hasPlayedPastTutorial() {
    SavedGame game;
    // Reads the file directly instead of the saved set, as the method is static and can run before
    // any game is started. A finished game with a best of 0 proves nothing, so the answer then
    // depends on the settings.
    if (SaveFile::readKeepingRefused(saveFilePath(), game) == SaveFile::ReadResult::eOk &&
        (!game.isGameOver || game.hiScore > 0)) {
        return true;
    }
    return engine::SettingsStore::shared().getInt(kHiScoreKey, 0) > 0;
}

GameTally BlockDataManager::liveTally() const {
    return tallyOf(m_live);
}

GameTally BlockDataManager::savedTally() const {
    return tallyOf(m_saved);
}

void BlockDataManager::restore() {
    SavedGame game;
    if (SaveFile::readKeepingRefused(saveFilePath(), game) != SaveFile::ReadResult::eOk) {
        // Nothing to resume: keep the new game init has just dealt.
        initSaveGameData();
    } else {
        // m_saved takes only the GameStateSet part of the record; the finished flag is not carried
        // along and has to be read from `game`.
        m_saved = game;
        // A finished game is not resumed: the new game stays, and only the best carries over.
        if (!game.isGameOver) {
            m_live = m_saved;
        }
    }
    // The flag now speaks for the game about to be played, so it is cleared even if the file held
    // a finished one. The saved set still holds that finished game until the next backup, which is
    // how savedTally can report it.
    m_saveIsGameOver = false;
    m_saved.hiScore = chooseBestScore(m_saved.hiScore);
    // Both sets must hold the same best: a newly dealt game would otherwise keep the default, and
    // a resumed one might miss a higher value from the settings.
    m_live.hiScore = m_saved.hiScore;
    logGameData();
}

int BlockDataManager::chooseBestScore(int savedBest) {
    // Each copy can be lost on its own: a lost or refused save file leaves the settings, a
    // damaged settings file starts over from the defaults and leaves the save file. The higher
    // one is the best score; the settings are brought up to it so that losing the save file
    // later does not lose it either.
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    const int settingsBest = settings.getInt(kHiScoreKey, 0);
    // A missing setting counts as 0, and the cap also brings an out-of-range stored value back
    // into the save file's range. A save of 800 with settings of 450 gives 800 and updates the
    // settings; 300 with 450 gives 450 and writes nothing.
    const int best = cappedCount(std::max(savedBest, settingsBest));
    if (best > settingsBest) {
        settings.setInt(kHiScoreKey, best);
    }
    return best;
}

// Prints the live set only. After a backup that recorded a new best, the best logged here is still
// the one the game started with.
void BlockDataManager::logGameData() const {
    m_live.board.logMatrix();
    m_live.waitingQueueArea.logQueue();
    m_live.bonusArea.logGroup();
    engine::Log::print("SaveGame : m_alreadySaved - %s", boolText(m_live.alreadySaved));
    engine::Log::print("SaveGame : m_bonusBlockCount - %d", m_live.bonusCount);
    engine::Log::print("SaveGame : m_collectedGroup - %d", m_live.collectedGroup);
    engine::Log::print("SaveGame : m_freeBlockCount - %d", m_live.freeBlockCount);
    engine::Log::print("SaveGame : m_creatableNum - %d", m_live.creatableNum);
    engine::Log::print("SaveGame : m_currScore - %d", m_live.currScore);
    engine::Log::print("SaveGame : m_hiScore - %d", m_live.hiScore);
    engine::Log::print("SaveGame : m_isHiScoreShowed - %s", boolText(m_live.isHiScoreShowed));
    engine::Log::print("SaveGame : blockMCount %d", m_live.blockMCount);
}

void BlockDataManager::saveScore() {
    // Compares with the best the game started with, which backup leaves in the live set, so a
    // record already stored in the settings by a checkpoint still reaches the leaderboard. Raising
    // the live best below makes a repeated call return here and not submit twice.
    if (m_live.currScore <= m_live.hiScore) {
        return;
    }
    m_live.hiScore = m_live.currScore;
    engine::SettingsStore::shared().setInt(kHiScoreKey, m_live.hiScore);
    NativeUtils::submitScore(ServiceConfig::shared().getLeaderboardId().c_str(), m_live.hiScore);
}

// ---- Tutorial script ----

void BlockDataManager::initTutorialHint() {
    m_hintBlocks.clear();
    m_hintBlocks = TutorialScript::hintCells(m_tutStep);
}

// Clears first, so nothing of the previous step's board carries over into this layout.
void BlockDataManager::initBoardWithTutorial() {
    m_live.board.clear();
    TutorialScript::fillBoard(m_tutStep, m_live.board);
}

// Only the middle slot offers a piece. The outer two are given empty groups, which also removes
// whatever they held before.
void BlockDataManager::initWaitingQueueAreaWithTut() {
    m_live.waitingQueueArea.setGroup(0, Group());
    m_live.waitingQueueArea.setGroup(1, TutorialScript::middleGroup(m_tutStep));
    m_live.waitingQueueArea.setGroup(2, Group());
}

// Rebuilds hints, queue and board for the current step without advancing it, so call setTutStep
// first. The strategy must still be the tutorial, because the queue and board calls choose by it.
// Score and combo are left as they are.
void BlockDataManager::initNextTutorial() {
    initTutorialHint();
    initWaitingQueueArea();
    initBoard();
}

// Changes the strategy and resets the live counters, but deals nothing: Varek pieces come with the
// next init or initWaitingQueueArea.
void BlockDataManager::initAfterTutorial() {
    m_randomType = eRandomVarek;
    m_live.resetCounters();
}

// ---- Accessors ----
// Pieces are stored with the recomputing assignment, so their sizes always match their slots.

ERandomType BlockDataManager::getRandomType() const {
    return m_randomType;
}
// Only stores the choice. The pieces, board and gift already dealt stay until init or one of the
// area methods runs again.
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

// Returns a copy, so changes to it reach the game only through setBoard. The queue and gift
// getters work the same way.
Board BlockDataManager::getBoard() const {
    return m_live.board;
}
void BlockDataManager::setBoard(Board value) {
    m_live.board = value;
}

BonusBlockArea BlockDataManager::getBonusBlockArea() const {
    return m_live.bonusArea;
}
void BlockDataManager::setBonusBlockArea(BonusBlockArea value) {
    m_live.bonusArea.assign(value);
}

WaitingQueueArea BlockDataManager::getWaitingQueueArea() const {
    return m_live.waitingQueueArea;
}
void BlockDataManager::setWaitingQueueArea(WaitingQueueArea value) {
    m_live.waitingQueueArea.assign(value);
}

bool BlockDataManager::getAlreadySaved() const {
    return m_live.alreadySaved;
}
void BlockDataManager::setAlreadySaved(bool value) {
    m_live.alreadySaved = value;
}

int BlockDataManager::getBonusBlockCount() const {
    return m_live.bonusCount;
}
void BlockDataManager::setBonusBlockCount(int value) {
    m_live.bonusCount = value;
}

int BlockDataManager::getCollectedGroup() const {
    return m_live.collectedGroup;
}
void BlockDataManager::setCollectedGroup(int value) {
    m_live.collectedGroup = value;
}

int BlockDataManager::getFreeBlockCount() const {
    return m_live.freeBlockCount;
}
// Feeds the block total of the next Varek deal, which first lowers it to the queue cap.
void BlockDataManager::setFreeBlockCount(int value) {
    m_live.freeBlockCount = value;
}

int BlockDataManager::getCreatableNum() const {
    return m_live.creatableNum;
}
void BlockDataManager::setCreatableNum(int value) {
    m_live.creatableNum = value;
}

int BlockDataManager::getCurrScore() const {
    return m_live.currScore;
}
// Stores the value as given: no cap, no new-best announcement and no update of GameManager, all of
// which addScore takes care of.
void BlockDataManager::setCurrScore(int value) {
    m_live.currScore = value;
}

int BlockDataManager::getHiScore() const {
    return m_live.hiScore;
}
void BlockDataManager::setHiScore(int value) {
    m_live.hiScore = value;
}

bool BlockDataManager::getIsHiScoreShowed() const {
    return m_live.isHiScoreShowed;
}
void BlockDataManager::setIsHiScoreShowed(bool value) {
    m_live.isHiScoreShowed = value;
}

int BlockDataManager::getBlockMCount() const {
    return m_live.blockMCount;
}
void BlockDataManager::setBlockMCount(int value) {
    m_live.blockMCount = value;
}

bool BlockDataManager::getSaveIsGameOver() const {
    return m_saveIsGameOver;
}
// Unlike the rest of the saved state, this flag is not overwritten by backup, so it reaches the
// file as set here. It stays set until initSaveGameData or restore clears it.
void BlockDataManager::setSaveIsGameOver(bool value) {
    m_saveIsGameOver = value;
}

Board BlockDataManager::getSaveBoard() const {
    return m_saved.board;
}
// Changes the checkpoint in memory only. backup copies the live set over it before writing, so a
// value meant for the file must be set on the live side; the same holds for the other setters of
// the saved set below.
void BlockDataManager::setSaveBoard(Board value) {
    m_saved.board = value;
}

BonusBlockArea BlockDataManager::getSaveBonusArea() const {
    return m_saved.bonusArea;
}
void BlockDataManager::setSaveBonusArea(BonusBlockArea value) {
    m_saved.bonusArea.assign(value);
}

WaitingQueueArea BlockDataManager::getSaveWaitingQueueArea() const {
    return m_saved.waitingQueueArea;
}
void BlockDataManager::setSaveWaitingQueueArea(WaitingQueueArea value) {
    m_saved.waitingQueueArea.assign(value);
}

bool BlockDataManager::getSaveAlreadySaved() const {
    return m_saved.alreadySaved;
}
void BlockDataManager::setSaveAlreadySaved(bool value) {
    m_saved.alreadySaved = value;
}

int BlockDataManager::getSaveBonusCount() const {
    return m_saved.bonusCount;
}
void BlockDataManager::setSaveBonusCount(int value) {
    m_saved.bonusCount = value;
}

int BlockDataManager::getSaveCollectedGroup() const {
    return m_saved.collectedGroup;
}
void BlockDataManager::setSaveCollectedGroup(int value) {
    m_saved.collectedGroup = value;
}

int BlockDataManager::getSaveFreeBlockCount() const {
    return m_saved.freeBlockCount;
}
void BlockDataManager::setSaveFreeBlockCount(int value) {
    m_saved.freeBlockCount = value;
}

int BlockDataManager::getSaveCreatableNum() const {
    return m_saved.creatableNum;
}
void BlockDataManager::setSaveCreatableNum(int value) {
    m_saved.creatableNum = value;
}

int BlockDataManager::getSaveCurrScore() const {
    return m_saved.currScore;
}
void BlockDataManager::setSaveCurrScore(int value) {
    m_saved.currScore = value;
}

int BlockDataManager::getSaveHiScore() const {
    return m_saved.hiScore;
}
void BlockDataManager::setSaveHiScore(int value) {
    m_saved.hiScore = value;
}

bool BlockDataManager::getSaveIsHiScoreShowed() const {
    return m_saved.isHiScoreShowed;
}
void BlockDataManager::setSaveIsHiScoreShowed(bool value) {
    m_saved.isHiScoreShowed = value;
}

int BlockDataManager::getSaveBlockMCount() const {
    return m_saved.blockMCount;
}
void BlockDataManager::setSaveBlockMCount(int value) {
    m_saved.blockMCount = value;
}

// Returns a copy of the current step's cells; initTutorialHint replaces the list whenever it runs.
std::vector<MVec2> BlockDataManager::getHintBlocks() const {
    return m_hintBlocks;
}
void BlockDataManager::setHintBlocks(std::vector<MVec2> value) {
    m_hintBlocks = std::move(value);
}

int BlockDataManager::getTutStep() const {
    return m_tutStep;
}
// Changes the number only. Hints, queue and board follow when initNextTutorial is called, whereas
// init in the tutorial would put the step back to 0.
void BlockDataManager::setTutStep(int value) {
    m_tutStep = value;
}
