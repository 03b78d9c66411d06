// Writes the keyboard-only whole-game script: plays the running game with the greedy bot's
// choices, carrying each piece with the keys a person would press, and keeps every line it ran.
#pragma once

#include "app/ScriptWorld.h"

#include <cstdint>
#include <random>
#include <string>

class GameLayer;
struct BotPlacement;

class KeyboardGameWriter {
public:
    // Plays on `world`, whose frames run the game screen; `seed` is the program's --seed the
    // game was started with (the greedy choice breaks its ties from it too).
    KeyboardGameWriter(ScriptWorld& world, std::uint32_t seed);

    // From a new player's first frame: the tutorial, the first game to its result screen and
    // Replay. False with what went wrong in `error` (a line that failed, a key that did not get
    // where it should).
    bool play(std::string& error);
    // The script so far, one step a line, with its heading.
    const std::string& text() const { return m_text; }

private:
    bool run(const std::string& line, std::string& error);
    void comment(const std::string& line);
    bool settle(std::string& error);
    bool playTurn(const BotPlacement& placement, std::string& error);
    bool highlight(int place, std::string& error);
    bool carryTo(int column, int row, std::string& error);
    bool finishGame(std::string& error);

    ScriptWorld& m_world;
    std::uint32_t m_seed;
    std::mt19937 m_random;
    std::string m_text;
    int m_lines = 0;
    int m_turns = 0;
};
