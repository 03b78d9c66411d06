// The running game as a script sees it: where a named place is on the screen, and what the
// game shows (score, board, popup, touch).
#pragma once

#include "app/ScriptStep.h"
#include "engine/base/Vec2.h"
#include "model/Block.h"

#include <string>
#include <vector>

class GameLayer;

class ScriptGameView {
public:
    // The game layer of the running scene, or null before the game screen runs.
    static GameLayer* gameLayer();
    // The design point of `point`; false with the reason when it names nothing on the screen.
    static bool pointOf(const ScriptPoint& point, engine::Vec2& location, std::string& error);
    // Checks score, best, free, cell, popup and touch; false with what was found instead.
    static bool check(const std::vector<std::string>& words, std::string& failure);
    // Where the finger must go so that the dragged piece's first block (matrix index 0, its
    // bottom-left cell) lies over board cell (column, row): the piece floats above the finger
    // at its drag size. False when no piece is being dragged.
    static bool fingerForDrop(int column, int row, const engine::Vec2& finger,
                              engine::Vec2& corrected);
    // How scripts write a cell: 1 to 6, M, L (line), G (golden) or . (empty).
    static std::string cellSymbol(const Block& block);
};
