// Whole-game tests: the game scene with its game layer on the scene harness, a game resumed from
// a save file written for the test, the rewarded video ready or not, and a finger and the back
// key driven through the engine's input dispatch in design points.
#pragma once

#include "engine/base/Vec2.h"
#include "state/SavedGame.h"
#include "support/BoardText.h"
#include "support/LogCapture.h"
#include "support/SceneHarness.h"

#include <string>
#include <vector>

class BasePopup;
class GameLayer;
namespace engine {
class Node;
}
class GameScene;
class UIGroup;

namespace gametest {

// The board helpers of the whole-game tests.
using testsupport::Cell;
using testsupport::fullBoardWith;

// A game to resume: the board as rows (top first), the queue's pieces as slot strings ("" for
// an empty hold), the bonus slot's piece (a gift when `bonusIsGift`).
SavedGame gameOf(const std::vector<std::string>& rows, const std::vector<std::string>& queue,
                 const std::string& bonus = "", bool bonusIsGift = false);

class GameScreenTest : public testsupport::SceneHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player's progress as the settings and the running game manager keep it. The set-up
    // starts with both tutorials done.
    void setProgress(bool tutorialDone, bool adsTutorialDone);
    void setVideoReady(bool ready) { videoReady = ready; }
    // Writes the save file the next game scene resumes.
    void saveGame(const SavedGame& game);
    // A new game scene in place of the running one; `layer` is its game layer.
    void startGame();
    // The program quits and starts again on the same data folder: the scene and the process-wide
    // managers go, then a new game scene starts.
    void relaunch();

    // ---- Where things are, in world points ----
    engine::Vec2 holdPoint(int hold) const;
    engine::Vec2 cellPoint(int c, int r) const;
    engine::Vec2 bonusPoint() const;

    // ---- The finger ----
    void touchDown(const engine::Vec2& point);
    void touchMove(const engine::Vec2& point);
    void touchUp(const engine::Vec2& point);
    void tap(const engine::Vec2& point);
    // Picks up the piece under `from`, lets it reach its drag size, moves it so that its matrix
    // index 0 lies over cell (c, r) and lets go. False when the touch picked up nothing.
    bool dragTo(const engine::Vec2& from, int c, int r);
    void pressBack();
    // Taps the centre of the named widget of the popup on top of the stack, or of the main
    // layout.
    void tapInTopPopup(const std::string& name);
    void tapInLayout(const std::string& name);
    // The video network plays the requested video to its end, with the reward or without.
    void finishVideo(bool rewarded);

    // ---- Time ----
    // Runs until the turn's cascade has completed and the screen has been quiet for a while.
    void settle();
    // Runs until a popup of that type is on top (at most `limit` seconds).
    void runUntilPopup(int type, double limit = 10.0);

    // ---- What the game holds ----
    BasePopup* topPopup() const;
    std::vector<std::string> boardRows() const;
    // The piece slots of each queue hold ("" for an empty hold).
    std::vector<std::string> queueSlots() const;
    SavedGame readSave() const;
    std::string saveBytes() const;
    // Recorded "java ..." calls with this prefix.
    int javaCalls(const std::string& prefix);

    GameLayer* layer = nullptr;
    GameScene* gameScene = nullptr;
    testsupport::LogCapture log;

private:
    void fakeJava();
    void tapNamed(engine::Node* tree, const std::string& name);

    bool videoReady = false;
};

} // namespace gametest
