// Shared set-up of the board view tests: a board and its effect node in the harness's running
// scene, every board callback recorded by name, boards and pieces written as short strings,
// and pieces held over cells the way a drag holds them.
#pragma once

#include "engine/base/Vec2.h"
#include "model/Board.h"
#include "model/Group.h"
#include "support/BoardText.h"
#include "support/LogCapture.h"
#include "support/SceneHarness.h"

#include <string>
#include <vector>

class UIBoard;
class UIEffect;
class UIGroup;

namespace boardtest {

using testsupport::blockOf;
using testsupport::boardOf;
using testsupport::charOf;
using testsupport::emptyRows;
using testsupport::pieceOf;
using testsupport::rowsOf;

class BoardSceneTest : public testsupport::SceneHarness {
protected:
    // Where the board sits on screen, so that board and world space differ.
    static const engine::Vec2 kBoardOrigin;

    void SetUp() override;
    void TearDown() override;

    // Replaces the board by a new one showing `rows`, wired like the game layer wires it.
    void useBoard(const std::vector<std::string>& rows);
    // A piece view in the scene above the board, as the drag layer holds it.
    UIGroup* addPiece(const Group& group);
    // Moves the piece so that the centre of its matrix index 0 lies over cell (c, r), shifted
    // by these fractions of a pitch. Any cell, on or off the board.
    void holdOver(UIGroup* piece, int c, int r, float dx = 0.0f, float dy = 0.0f);
    // The game layer's drop: the drop test and, when it passes, the landing with its cascade.
    bool drop(UIGroup* piece, int c, int r);
    // The time a chain of timers ends at when started now: each timer ends on the first tick
    // that reaches its duration.
    double afterChain(const std::vector<double>& delays) const;
    // Runs ticks until the cascade has been quiet for two seconds (or 20 s have passed).
    void settle();
    // The board's cells as rows, top row first.
    std::vector<std::string> boardRows() const;

    UIBoard* board = nullptr;
    UIEffect* effects = nullptr;
    std::vector<engine::Vec2> comboPositions;
    std::vector<engine::Vec2> make7Positions;
    testsupport::LogCapture log;
};

} // namespace boardtest
