// What the simulator's command line asks for.
#pragma once

#include "model/BalanceTable.h"

#include <cstdint>
#include <string>

struct SimOptions {
    int games = 0;
    std::string strategy;
    std::uint32_t seed = 0;
    // 0 until parsed: then the number of cores unless --jobs says otherwise.
    int jobs = 0;
    std::string generator = "lomir";
    // How the desktop host's rewarded videos behave: ready, slow, failing or offline.
    std::string ads = "ready";
    // real plays the game with the bot; fake plays made-up games to try the simulator out.
    std::string runner = "real";
    std::string outDirectory;
    // --shard K/N: this run plays only shard K (1-based) of N of the whole run's games; 0/0
    // plays them all. See SimShard for which games a shard holds.
    int shardIndex = 0;
    int shardCount = 0;
    // A balance file every game plays by; empty for the built-in values (res/balance.json).
    std::string balancePath;
    // Its values, read and checked with the command line (the built-in ones without a file).
    BalanceTable balance;
    bool showHelp = false;
    bool showVersion = false;
};
