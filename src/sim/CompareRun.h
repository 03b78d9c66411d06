// One comparison of two balance files: the same games played under each, then the verdicts on
// standard output and, with a results folder, compare.json, compare.png and each side's games.
#pragma once

#include "sim/CompareOptions.h"
#include "sim/GamePool.h"

#include <string>

class CompareRun {
public:
    static constexpr const char* kReportName = "compare.json";
    static constexpr const char* kGamesAName = "games-a.csv";
    static constexpr const char* kGamesBName = "games-b.csv";

    // The whole of a balance file, so the results hold what was compared; false with "cannot
    // read the balance file PATH: REASON".
    static bool readBalanceFile(const std::string& path, std::string& contents, std::string& error);
    // Reads both files (2 when one cannot be read), plays both sides and writes the results;
    // 0 when every game reported, 1 when one failed, the run was stopped or the results could
    // not be written.
    static int run(const CompareOptions& options, const GameRunner& runner,
                   bool progressOnTerminal);
};
