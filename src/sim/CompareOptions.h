// What `fusecell-sim compare` is asked for: the two balance files and the run both sides share.
#pragma once

#include "sim/SimOptions.h"

#include <string>

struct CompareOptions {
    // The games, strategy, seed, jobs, generator, ads and runner of both sides; its
    // outDirectory is empty when only the verdicts are wanted.
    SimOptions run;
    std::string balanceA;
    std::string balanceB;
    bool showHelp = false;
};
