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
    // The design point of `point`; false with the reason when it names nothing on the screen.
    static bool pointOf(const ScriptPoint& point, engine::Vec2& location, std::string& error);
    // Checks score, best, free, cell, popup and touch; false with what was found instead.
    static bool check(const std::vector<std::string>& words, std::string& failure);
    // How scripts write a cell: 1 to 6, M, L (line), G (golden) or . (empty).
    static std::string cellSymbol(const Block& block);
};
