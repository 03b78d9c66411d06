// Reads the flags of `fusecell-sim compare` (what follows the word compare) into CompareOptions:
// --a and --b here, the rest as a run of the simulator reads them.
#pragma once

#include "sim/CompareOptions.h"

#include <string>
#include <vector>

class CompareCommandLine {
public:
    static constexpr const char* kCommand = "compare";
    static constexpr const char* kDefaultStrategy = "greedy";
    static constexpr const char* kDefaultSeed = "1";

    // False with `error` set for an unknown flag, a missing or wrong value, or no --a, --b or
    // --games. --strategy defaults to greedy and --seed to 1; without --out nothing is written.
    static bool parse(const std::vector<std::string>& arguments, int cores, CompareOptions& options,
                      std::string& error);
    static std::string helpText(const std::string& programName);
};
