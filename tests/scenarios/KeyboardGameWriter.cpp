// The keyboard-only whole-game script's writer: each line is run on the game as it is written,
// so the script is exactly what was played.
#include "KeyboardGameWriter.h"

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "bot/BotPlacement.h"
#include "bot/BotStrategy.h"
#include "common/GameManager.h"
#include "engine/scene/Director.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/KeyboardCursor.h"
#include "popups/BasePopup.h"
#include "popups/PopupManager.h"
#include "state/BlockDataManager.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIWaitingCardArea.h"

#include <cmath>
#include <vector>

namespace {

// How long the writer waits for the game to take a move before it gives up.
constexpr int kMostSettleWaits = 60;
// More key presses than any way across the screen takes.
constexpr int kMostSteps = 16;

// Places are numbered holds first, then the gift, then the board's cells row by row. With a side
// of 6, cell 8 is column 2 of row 1. The answers are in world space, so places in different areas
// can be compared.
engine::Vec2 placeCentre(const GameLayer& game, int place) {
    if (place < KeyboardCursor::kGiftPlace) {
        return game.getWaitingArea()->convertToWorldSpace(UIWaitingCardArea::holdPosition(place));
    }
    if (place == KeyboardCursor::kGiftPlace) {
        return game.getBonusArea()->convertToWorldSpace(engine::Vec2());
    }
    const int cell = place - KeyboardCursor::kFirstCellPlace;
    return game.getBoard()->convertToWorldSpace(UIBoard::getPositionByColRow(
        cell % KeyboardCursor::kBoardSide, cell / KeyboardCursor::kBoardSide));
}

// The arrow that goes from `from` towards `to`, along the longer way first unless `otherAxis`.
const char* arrowTowards(const engine::Vec2& from, const engine::Vec2& to, bool otherAxis) {
    const engine::Vec2 way = to - from;
    // The != swaps the choice when otherAxis is set. For a way of (30, -100) the result is "Down",
    // and with otherAxis it is "Right".
    const bool across = (std::fabs(way.x) >= std::fabs(way.y)) != otherAxis;
    if (across) {
        return way.x < 0.0f ? "Left" : "Right";
    }
    return way.y < 0.0f ? "Down" : "Up";
}

// Ready for the next move: the turn is over, the board is still, no popup is up, and no new
// game screen is fading in (its keys go nowhere until it is the running scene).
bool takesMove(const GameLayer& game) {
    const UIBoard* board = game.getBoard();
    // The order counts for the board: it is tested for null before its actions and pending cells
    // are asked for.
    return !engine::Director::shared().isInTransition() && game.canTouch() &&
           !game.getIsGameOver() && game.getTopPopup() == nullptr && !game.isTurnRunning() &&
           !game.isRestartPending() && board != nullptr &&
           board->getNumberOfRunningActions() == 0 && board->getPendingCells().empty();
}

// ", turned once," and so on: the taps R gives a piece before it is lifted.
std::string turnsSaid(int taps) {
    if (taps == 0) {
        return "";
    }
    return taps == 1 ? ", turned once," : ", turned " + std::to_string(taps) + " times,";
}

// The type alone is not enough, as the popup must also be showing; the null test has to come
// before that call.
bool gameOverShown() {
    const BasePopup* popup = PopupManager::getInstance()->getTheLastPopup();
    return PopupManager::getInstance()->getTheLastPopupType() == ePopupGameover &&
           popup != nullptr && popup->isShowing();
}

} // namespace

// The seed feeds the random numbers handed to the bot's choice and is also printed in the script's
// command line, so it has to be the seed the world's game was started with.
KeyboardGameWriter::KeyboardGameWriter(ScriptWorld& world, std::uint32_t seed)
    : m_world(world), m_seed(seed), m_random(seed) {}

// The line joins the text before it is run, so a failed run's text ends with the line that failed.
// Each line is parsed as a script of its own, which is why the error of a failed step gets the
// line's number in the whole text here.
bool KeyboardGameWriter::run(const std::string& line, std::string& error) {
    ++m_lines;
    m_text += line + "\n";
    Script step;
    if (!Script::parse(line, step, error)) {
        return false;
    }
    ScriptRunner runner(m_world);
    if (!runner.run(step, error)) {
        error = "line " + std::to_string(m_lines) + " (" + line + "): " + error;
        return false;
    }
    return true;
}

// Comments are counted too, or the numbers in run()'s errors would drift from the lines of the
// text. The words must not contain a newline.
void KeyboardGameWriter::comment(const std::string& line) {
    ++m_lines;
    m_text += "# " + line + "\n";
}

bool KeyboardGameWriter::play(std::string& error) {
    comment("A new player's tutorial and first game to its result screen, then Replay, with");
    comment("the keyboard alone. Written by KeyboardGameWriter (tests/scenarios/), which plays");
    comment(
        "the greedy bot's choice each turn: regenerate it rather than edit it (docs/scripts.md).");
    comment("It replays the game of --seed " + std::to_string(m_seed) +
            " with no video to offer a continue:");
    comment("  fusecell --script FILE --seed " + std::to_string(m_seed) +
            " --ads offline --data-dir \"$(mktemp -d)\"");
    if (!run("wait 1.5", error)) {
        return false;
    }
    // Left through a return alone: an error, or finishGame() once the game is over. settle() comes
    // first in each round because it makes sure a game screen is running, which the code after it
    // takes for granted.
    for (;;) {
        if (!settle(error)) {
            return false;
        }
        GameLayer* game = GameScene::runningGameLayer();
        if (game->getIsGameOver() || gameOverShown()) {
            return finishGame(error);
        }
        const std::vector<BotPlacement> placements = BotPlacements::list(*game);
        const int choice = BotStrategy::choose(BotStrategy::Kind::eGreedy, placements, m_random);
        // A negative choice means there was nothing to choose, though settle() found the game
        // ready for a move. The turn is given as m_turns + 1 because playTurn() has not counted it
        // yet.
        if (choice < 0) {
            error = "turn " + std::to_string(m_turns + 1) + ": no piece to drop and no game over";
            return false;
        }
        if (!playTurn(placements[static_cast<std::size_t>(choice)], error)) {
            return false;
        }
    }
}

bool KeyboardGameWriter::settle(std::string& error) {
    // 60 waits of half a second allow the game 30 seconds. The layer is fetched again each time,
    // since another one may be running after a wait.
    for (int waits = 0; waits < kMostSettleWaits; ++waits) {
        const GameLayer* game = GameScene::runningGameLayer();
        if (game == nullptr) {
            error = "the game screen is not running";
            return false;
        }
        // This must come before the popup test below, because the result screen is itself a popup
        // and is a proper end of the wait. Once the game is over, other popups are waited out as
        // well.
        if (gameOverShown() || takesMove(*game)) {
            return true;
        }
        if (game->getTopPopup() != nullptr && !game->getIsGameOver()) {
            error = "turn " + std::to_string(m_turns) + ": a popup came up during the game";
            return false;
        }
        if (!run("wait 0.5", error)) {
            return false;
        }
    }
    error = "turn " + std::to_string(m_turns) + ": the game did not take the next move";
    return false;
}

bool KeyboardGameWriter::playTurn(const BotPlacement& placement, std::string& error) {
    ++m_turns;
    GameLayer* game = GameScene::runningGameLayer();
    // Taken before the move and compared after it: a count that has not changed means the piece
    // was not placed.
    const int collectedBefore = game->getDataManager().getCollectedGroup();
    // Remembered now because the turn itself can finish the tutorial; the checks below are written
    // for that one turn.
    const bool inTutorial = !GameManager::getInstance()->tutorialDone;
    comment("Turn " + std::to_string(m_turns) + (inTutorial ? " (the tutorial)" : "") + ": " +
            (placement.source == BotPlacement::kGiftSource
                 ? std::string("the gift")
                 : "hold " + std::to_string(placement.source)) +
            turnsSaid(placement.taps) + " to cell " + std::to_string(placement.column) + " " +
            std::to_string(placement.row));
    // The bot's source number is used directly as a cursor place, so the two numberings have to
    // agree for the holds and the gift.
    if (!highlight(placement.source, error)) {
        return false;
    }
    // The turns are made while the piece is still in its place, before Enter lifts it, with half a
    // second after each.
    for (int tap = 0; tap < placement.taps; ++tap) {
        if (!run("key R", error) || !run("wait 0.5", error)) {
            return false;
        }
    }
    if (!run("key Enter", error)) {
        return false;
    }
    // Without this check the arrows that follow would move just the highlight, and the fault would
    // show up later as something else.
    if (!game->getKeyboardCursor()->isCarrying()) {
        error = "turn " + std::to_string(m_turns) + ": Enter lifted nothing";
        return false;
    }
    const bool firstTurn = m_turns == 1;
    if (firstTurn && !run("shot keyboard-lifted", error)) {
        return false;
    }
    // The lifted piece grows to its drag size before it is let go, as under a finger.
    if (!carryTo(placement.column, placement.row, error) || !run("wait 0.5", error) ||
        (firstTurn && !run("shot keyboard-carried", error)) || !run("key Enter", error) ||
        !run("wait 1", error) || !settle(error)) {
        return false;
    }
    // Fetched again because the game has run on since the piece was dropped.
    game = GameScene::runningGameLayer();
    if (game->getDataManager().getCollectedGroup() == collectedBefore) {
        error = "turn " + std::to_string(m_turns) + ": the game sent the piece home";
        return false;
    }
    if (inTutorial && GameManager::getInstance()->tutorialDone &&
        (!run("expect setting tut_userdef true", error) || !run("expect touch on", error))) {
        return false;
    }
    // The expected values are read from the game just played, so they hold while writing; they
    // bind later playbacks, where a different score or number of free cells stops the script at
    // this turn.
    const BlockDataManager& state = game->getDataManager();
    return run("expect score " + std::to_string(state.getCurrScore()), error) &&
           run("expect free " + std::to_string(game->getBoard()->getFreeBlockCount()), error);
}

bool KeyboardGameWriter::highlight(int place, std::string& error) {
    const GameLayer* game = GameScene::runningGameLayer();
    const KeyboardCursor* cursor = game->getKeyboardCursor();
    // The holds, the gift and the board do not form one grid, so the longer way can be blocked. An
    // arrow that leaves the highlight where it was switches to the other axis for the next try,
    // and one that moves it goes back to the longer way first.
    bool otherAxis = false;
    for (int steps = 0; steps < kMostSteps; ++steps) {
        const int from = cursor->getPlace();
        if (from == place) {
            return true;
        }
        const char* arrow =
            arrowTowards(placeCentre(*game, from), placeCentre(*game, place), otherAxis);
        if (!run(std::string("key ") + arrow, error)) {
            return false;
        }
        // A key that went nowhere tries the other way next.
        otherAxis = cursor->getPlace() == from ? !otherAxis : false;
    }
    error = "turn " + std::to_string(m_turns) + ": the highlight did not reach place " +
            std::to_string(place);
    return false;
}

// Walks the column first and then the row, reading the cursor again after each key. From column 1,
// row 4 to column 3, row 2 the keys are Right, Right, Down, Down. It counts on the cursor being on
// a board cell, since a lower place would give a negative cell.
bool KeyboardGameWriter::carryTo(int column, int row, std::string& error) {
    const KeyboardCursor* cursor = GameScene::runningGameLayer()->getKeyboardCursor();
    for (int steps = 0; steps < 2 * kMostSteps; ++steps) {
        const int cell = cursor->getPlace() - KeyboardCursor::kFirstCellPlace;
        const int atColumn = cell % KeyboardCursor::kBoardSide;
        const int atRow = cell / KeyboardCursor::kBoardSide;
        const char* arrow = atColumn < column   ? "Right"
                            : atColumn > column ? "Left"
                            : atRow < row       ? "Up"
                            : atRow > row       ? "Down"
                                                : nullptr;
        if (arrow == nullptr) {
            return true;
        }
        if (!run(std::string("key ") + arrow, error)) {
            return false;
        }
    }
    error = "turn " + std::to_string(m_turns) + ": the piece did not reach cell " +
            std::to_string(column) + " " + std::to_string(row);
    return false;
}

// Waits for the result screen, checks and pictures it, then presses Enter on Replay and expects a
// fresh game: no popup, 36 free cells, score 0 and touch on. The checks are joined by &&, so the
// first that fails ends the script with its error.
bool KeyboardGameWriter::finishGame(std::string& error) {
    const GameLayer* game = GameScene::runningGameLayer();
    // Read before the waits, so the later check shows that the score is still the one the game
    // ended with.
    const int score = game->getDataManager().getCurrScore();
    comment("No piece fits any more: the result screen, whose focus starts on Replay.");
    for (int waits = 0; !gameOverShown(); ++waits) {
        if (waits == kMostSettleWaits || !run("wait 0.5", error)) {
            // When the waits run out, run() was not called and error is still empty, so the
            // general message is used; a failed wait keeps its own. This needs error to be empty
            // on entry.
            error = error.empty() ? "the result screen did not come" : error;
            return false;
        }
    }
    // The buttons slide in and the score counts up before the picture and Enter.
    return run("wait 3", error) && run("expect popup gameover", error) &&
           run("expect saved gameover 1", error) &&
           run("expect score " + std::to_string(score), error) &&
           run("shot keyboard-whole-game-over", error) && run("key Enter", error) &&
           run("wait 5", error) && run("expect popup none", error) &&
           run("expect free 36", error) && run("expect score 0", error) &&
           run("expect touch on", error);
}
