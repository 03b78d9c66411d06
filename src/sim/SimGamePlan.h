// What one simulated game is asked to be: its place in the run, its seed and how it is played.
#pragma once

#include <cstdint>
#include <string>

struct SimGamePlan {
    int index = 0;
    std::uint32_t seed = 0;
    // greedy, random, lookahead or casual.
    std::string strategy;
    // lomir or varek.
    std::string generator;
    // ready, slow, failing or offline.
    std::string ads = "ready";
    // The balance file the game is started with (--balance); empty for the built-in values.
    std::string balancePath;
    // A fresh folder of this game's own, removed after the game.
    std::string dataDirectory;
};
