// The bot's frame step: observe the game, then play one planned input at a time.
#include "bot/BotPlayer.h"

#include "bot/BotPlacement.h"
#include "bot/LookaheadSearch.h"
#include "common/GameManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "popups/PopupManager.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <algorithm>

namespace {

constexpr int kTouchId = engine::EventDispatcher::kMouseTouchId;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 1136.0f;
// A lifted piece takes half a second to grow to its drag size.
constexpr int kDragSettleFrames = 33;
constexpr int kDragMoves = 8;
// A popup slides in before its buttons are where they will stay.
constexpr int kPopupSettleFrames = 60;
constexpr int kTapGapFrames = 2;
// The host's video overlay, put straight on the running scene: its close button lights up
// when the countdown is over.
constexpr const char* kVideoOverlay = "host_video_overlay";
// The host's video overlay: its close button lights up when the countdown is over.
constexpr const char* kVideoClose = "host_video_close";
// An opacity: closeVideo() taps only once the button has reached it.
constexpr uint8_t kVideoCloseLit = 200;

engine::Node* videoCloseButton() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // Looked for every frame: the scene's own children first, not a walk of the whole scene.
    engine::Node* overlay = scene != nullptr ? scene->getChildByName(kVideoOverlay) : nullptr;
    if (overlay == nullptr) {
        return nullptr;
    }
    engine::Node* button = engine::LayoutLoader::findNodeByName(overlay, kVideoClose);
    return button != nullptr && button->isVisible() && button->getParent() != nullptr &&
                   button->getParent()->isVisible()
               ? button
               : nullptr;
}

// Half the content size is the middle in the node's own space; the conversion then accounts for
// where the node stands on screen.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// Limits a point to 0..639 by 0..1135, so a target beyond the edge, such as x = 700, becomes x =
// 639.
engine::Vec2 onScreen(engine::Vec2 point) {
    point.x = std::clamp(point.x, 0.0f, kScreenWidth - 1.0f);
    point.y = std::clamp(point.y, 0.0f, kScreenHeight - 1.0f);
    return point;
}

// Where a finger picks up the piece of a queue hold or of the gift slot.
engine::Vec2 sourcePoint(const GameLayer& game, int source) {
    // holdPosition() is asked for queue holds only; the gift slot is picked up at its own origin.
    if (source == BotPlacement::kGiftSource) {
        return game.getBonusArea()->convertToWorldSpace(engine::Vec2());
    }
    return game.getWaitingArea()->convertToWorldSpace(UIWaitingCardArea::holdPosition(source));
}

bool gameTakesTouch(const GameLayer& game) {
    return game.canTouch() && !game.getIsGameOver() && game.getTopPopup() == nullptr;
}

} // namespace

// The random generator is seeded here only. Replayed games go on with the same sequence, while
// each of their reports carries the starting seed.
BotPlayer::BotPlayer(const Options& options) : m_options(options), m_random(options.seed) {
    startNewReport();
}

// Clears what belongs to one game. The frame counter, the planned script and the list of finished
// games run on across games.
void BotPlayer::startNewReport() {
    m_report = BotGameReport();
    m_report.seed = m_options.seed;
    m_gameOver = false;
    m_awaitingTurn = false;
    m_chancesBefore = 0;
}

// At most one input goes out per call. Observing comes first and also runs during waits, so no
// turn or gift is missed; a new plan is made only when the wait is over and the script is empty.
// The frame that plans sends nothing: its first input leaves on a later call.
void BotPlayer::step() {
    ++m_frame;
    ++m_report.frames;
    GameLayer* game = GameScene::runningGameLayer();
    if (game != nullptr) {
        observe(*game);
    }
    // A waitAfter of 2 skips two calls, and the next input goes out on the third.
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (!m_script.empty()) {
        // Copied, because pop_front() destroys the element that front() refers to.
        const Planned next = m_script.front();
        m_script.pop_front();
        dispatch(next);
        m_wait = next.waitAfter;
        return;
    }
    if (game == nullptr || (m_gameOver && !m_options.replayAfterGameOver)) {
        return;
    }
    // Both return true while something covers the board, even when they plan nothing, so decide()
    // runs only on an open board.
    if (closeVideo() || answerPopup(*game)) {
        return;
    }
    decide(*game);
}

void BotPlayer::observe(GameLayer& game) {
    // A report is of one game: the tutorial a fresh player goes through first is not part of
    // the game that follows it (its M block and its turns would count there otherwise).
    if (!GameManager::getInstance()->tutorialDone) {
        m_inTutorial = true;
    } else if (m_inTutorial) {
        m_inTutorial = false;
        startNewReport();
        // Predictions start over with the report, so tutorial turns do not shift them against the
        // turns of the real game.
        m_predicted.clear();
    }
    const BlockDataManager& state = game.getDataManager();
    // The flag can stay up for many frames; counting only its rise makes that one gift.
    if (game.getIsAchievingGift() && !m_wasAchievingGift) {
        ++m_report.gifts;
    }
    m_wasAchievingGift = game.getIsAchievingGift();
    m_report.score = state.getCurrScore();
    m_report.mBlocks = state.getBlockMCount();
    m_report.chances = state.getChanceCount();
    // An M block ranks as 7, above the ordinary 1..6, so the std::max below cannot lower it again.
    if (m_report.mBlocks > 0) {
        m_report.highestNumber = 7;
    }
    // The collected count was saved when the drop was planned; a different value means the game
    // took the piece.
    if (m_awaitingTurn && state.getCollectedGroup() != m_collectedBefore) {
        // The drop landed; the turn is over once the board has settled and takes touches again.
        UIBoard* board = game.getBoard();
        // All of these must hold, or the score would be read in the middle of a cascade.
        const bool settled = !game.isTurnRunning() && game.getTouchEnabled() && board != nullptr &&
                             board->getNumberOfRunningActions() == 0 &&
                             board->getPendingCells().empty();
        // A drop that ends the game counts as a turn even if the board does not pass the settled
        // test.
        if (settled || game.getIsGameOver()) {
            m_awaitingTurn = false;
            ++m_report.turns;
            m_report.scoreAfterTurn.push_back(state.getCurrScore());
            m_predicted.push_back(m_pendingPrediction);
            m_report.highestNumber = std::max(m_report.highestNumber, m_pendingHighest);
        }
    } else if (m_awaitingTurn && m_script.empty() && game.getTouchEnabled() &&
               !game.isTurnRunning()) {
        // The game sent the piece home: no turn.
        m_awaitingTurn = false;
    }
}

bool BotPlayer::closeVideo() {
    engine::Node* button = videoCloseButton();
    if (button == nullptr) {
        return false;
    }
    // Until then the bot just waits. If the overlay is still there after the tap has played out,
    // the next call taps again.
    if (button->getOpacity() >= kVideoCloseLit) {
        planTap(centreOf(button), BotInput::Target::eVideoClose, kTapGapFrames);
    }
    // While the video plays, nothing else on the screen takes a finger.
    return true;
}

bool BotPlayer::answerPopup(GameLayer& game) {
    const ePopupType type = PopupManager::getInstance()->getTheLastPopupType();
    BasePopup* popup = PopupManager::getInstance()->getTheLastPopup();
    // The settle count starts again whenever the type changes. Going through ePopupNone is a
    // change too, so a second popup of the same type also gets its time to slide in.
    if (static_cast<int>(type) != m_lastPopup) {
        m_lastPopup = static_cast<int>(type);
        m_popupFrames = 0;
    }
    if (type == ePopupNone || popup == nullptr) {
        return false;
    }
    // Runs once per game, as m_gameOver stays set until startNewReport().
    if (type == ePopupGameover && !m_gameOver) {
        m_gameOver = true;
        m_report.finished = true;
        m_report.endReason = kNoMoveLeft;
        // Leaves the popup untouched; from the next frame step() stops on m_gameOver.
        if (!m_options.replayAfterGameOver) {
            return true;
        }
    }
    // With thinkFrames at 0 the first 59 visits only wait and the 60th acts. After a tap the count
    // restarts at -60, so another try takes 120 visits.
    if (++m_popupFrames < kPopupSettleFrames + m_options.thinkFrames) {
        return true;
    }
    // Listed by preference: the first one found and visible is tapped, so "BtnNo" is used only
    // when the ones before it are missing or hidden.
    std::vector<const char*> buttons;
    switch (type) {
    case ePopupPlayOn:
        buttons = {"BtnPlayOn", "BtnNo"};
        break;
    case ePopupChance:
        buttons = {"BtnWatchAds", "BtnTryIt", "BtnNo"};
        break;
    case ePopupGameover:
        buttons = {"BtnReplay"};
        break;
    case ePopupPause:
        buttons = {"BtnResume"};
        break;
    case ePopupNone:
        break;
    }
    for (const char* name : buttons) {
        engine::Node* node = engine::LayoutLoader::findNodeByName(popup, name);
        if (node == nullptr || !node->isVisible()) {
            continue;
        }
        // Made a std::string to compare the text; two char pointers would compare addresses.
        if (type == ePopupPlayOn && std::string(name) == "BtnPlayOn") {
            ++m_report.continues;
        }
        // The report must be stored before startNewReport() wipes it. Only a replaying bot gets
        // this far on this popup.
        if (type == ePopupGameover) {
            m_finished.push_back(finish(kNoMoveLeft));
            startNewReport();
        }
        planTap(centreOf(node), BotInput::Target::eButton, kTapGapFrames);
        // Give the popup time to go before looking again.
        m_popupFrames = -kPopupSettleFrames;
        return true;
    }
    (void)game;
    // A popup without a usable button still blocks the board, so no drop is planned behind it.
    return true;
}

void BotPlayer::decide(GameLayer& game) {
    if (m_awaitingTurn || !gameTakesTouch(game) || game.isTurnRunning() ||
        game.isRestartPending()) {
        return;
    }
    UIBoard* board = game.getBoard();
    if (board == nullptr || board->getNumberOfRunningActions() != 0) {
        return;
    }
    // A piece locked behind a video is the chance on offer: take it.
    if (UIWaitingCardArea* queue = game.getWaitingArea()) {
        for (int hold = 0; hold < 3; ++hold) {
            UIGroup* piece = queue->getGroupAt(hold);
            if (piece != nullptr && !piece->isEmpty() && piece->IsAds()) {
                planTap(sourcePoint(game, hold), BotInput::Target::ePiece, kTapGapFrames);
                return;
            }
        }
    }
    const std::vector<BotPlacement> placements = BotPlacements::list(game);
    const int choice = choose(game, placements);
    if (choice < 0) {
        return;
    }
    const BotPlacement& chosen = placements[static_cast<std::size_t>(choice)];
    m_pendingPrediction = chosen.outcome.score;
    m_pendingHighest = chosen.outcome.highestNumber;
    planPlacement(game, chosen);
}

int BotPlayer::choose(const GameLayer& game, const std::vector<BotPlacement>& placements) {
    // The tutorial allows only its hinted drops: there is nothing to look ahead over.
    if (m_options.strategy == BotStrategy::Kind::eLookahead &&
        GameManager::getInstance()->tutorialDone) {
        return LookaheadSearch::choose(BotPlacements::heldQueuePieces(game), placements,
                                       LookaheadSearch::kBeamWidth,
                                       game.getDataManager().getBalanceTable().scoring);
    }
    return BotStrategy::choose(m_options.strategy, placements, m_random);
}

void BotPlayer::planPlacement(GameLayer& game, const BotPlacement& chosen) {
    const engine::Vec2 from = sourcePoint(game, chosen.source);
    m_wait = m_options.thinkFrames;
    for (int tap = 0; tap < chosen.taps; ++tap) {
        planTap(from, BotInput::Target::ePiece, kTapGapFrames);
    }
    UIBoard* board = game.getBoard();
    const engine::Vec2 to =
        board->convertToWorldSpace(UIBoard::getPositionByColRow(chosen.column, chosen.row));
    m_script.push_back({BotInput::Phase::eBegan, BotInput::Target::ePiece, from, 0});
    for (int i = 1; i <= kDragMoves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kDragMoves);
        m_script.push_back({BotInput::Phase::eMoved, BotInput::Target::ePiece,
                            from + (to - from) * t, i == kDragMoves ? kDragSettleFrames : 0});
    }
    Planned aim{BotInput::Phase::eMoved, BotInput::Target::ePiece, to, 0};
    aim.aimAtCell = true;
    aim.column = chosen.column;
    aim.row = chosen.row;
    m_script.push_back(aim);
    Planned drop{BotInput::Phase::eEnded, BotInput::Target::ePiece, to, 0};
    drop.aimAtCell = true;
    drop.column = chosen.column;
    drop.row = chosen.row;
    m_script.push_back(drop);
    m_awaitingTurn = true;
    m_collectedBefore = game.getDataManager().getCollectedGroup();
}

// Press and release are separate inputs on separate frames; the wait follows the release.
void BotPlayer::planTap(const engine::Vec2& point, BotInput::Target target, int waitAfter) {
    m_script.push_back({BotInput::Phase::eBegan, target, point, 0});
    m_script.push_back({BotInput::Phase::eEnded, target, point, waitAfter});
}

void BotPlayer::dispatch(const Planned& planned) {
    engine::Vec2 point = planned.point;
    GameLayer* game = GameScene::runningGameLayer();
    if (planned.aimAtCell) {
        // The dragged piece's first block is brought over the cell, as a player's eye would;
        // without a dragged piece the finger stays where it is.
        if (game == nullptr ||
            !game->fingerForDrop(planned.column, planned.row, planned.point, point)) {
            point = m_lastPoint;
        }
    }
    if (planned.phase == BotInput::Phase::eEnded && planned.aimAtCell) {
        // Let go where the finger is.
        point = m_lastPoint;
    }
    // Clamped before it is remembered, so a release at m_lastPoint repeats the point really sent.
    point = onScreen(point);
    m_lastPoint = point;
    // Recorded before the touch is sent, since the touch itself can change what the game shows.
    if (m_options.recordInputs) {
        BotInput input;
        input.phase = planned.phase;
        input.target = planned.target;
        input.point = point;
        input.frame = m_frame;
        input.gameTakesTouch = game != nullptr && gameTakesTouch(*game);
        input.topPopup = static_cast<int>(PopupManager::getInstance()->getTheLastPopupType());
        input.videoShown = videoCloseButton() != nullptr;
        m_inputs.push_back(input);
    }
    engine::EventDispatcher& events = engine::Director::shared().getEventDispatcher();
    switch (planned.phase) {
    case BotInput::Phase::eBegan:
        // Lets fingerUp() tell a gesture in progress from a finished one.
        m_fingerDown = true;
        events.dispatchTouchBegan(kTouchId, point);
        break;
    case BotInput::Phase::eMoved:
        events.dispatchTouchMoved(kTouchId, point);
        break;
    case BotInput::Phase::eEnded:
        m_fingerDown = false;
        events.dispatchTouchEnded(kTouchId, point);
        break;
    }
}

// A finished game keeps "no move left" whatever reason is passed: finish("stopped") gives
// "stopped" only while the game is still running. The report is returned as a copy and not reset.
BotGameReport BotPlayer::finish(const std::string& endReason) {
    if (m_report.endReason.empty() || endReason != kNoMoveLeft) {
        m_report.endReason = m_report.finished ? std::string(kNoMoveLeft) : endReason;
    }
    return m_report;
}
