// What a comparison of two balance files found, as compare.json: the inputs with both files'
// contents, for each measure the differences of means and medians with their intervals and a
// one-line verdict, and each side's own summary. Depends on the games alone, never on the jobs.
#pragma once

#include "bot/BotGameReport.h"
#include "sim/CompareOptions.h"
#include "sim/GamePool.h"
#include "sim/PairedStatistics.h"
#include "sim/SimGamePlan.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct CompareSide {
    std::string path;
    // The balance file as it was read before the games, so the results say what was compared.
    std::string contents;
    std::vector<GameOutcome> outcomes;
};

class CompareReport {
public:
    // The measures compared, in the order they are written and printed.
    static const std::vector<std::string>& measureNames();
    static long long measureOf(const BotGameReport& report, const std::string& measure);
    // Per measure, the values of the games that reported on both sides, in game order.
    static std::vector<PairedValues> pairedValues(const std::vector<GameOutcome>& a,
                                                  const std::vector<GameOutcome>& b);

    static nlohmann::json build(const CompareOptions& options,
                                const std::vector<SimGamePlan>& plans, const CompareSide& a,
                                const CompareSide& b);
    // "B's games are 12.4 % longer, 95 % CI 10.1-14.8 %", "no clear difference in score (95 % CI
    // -1.2 to 0.8 %)"; from the relative difference of the means, or from the plain difference
    // when A's mean is zero.
    static std::string verdict(const std::string& measure, const Interval& relativeMean,
                               const Interval& meanDifference);
    // The verdicts of a built report, one per measure.
    static std::vector<std::string> verdictLines(const nlohmann::json& report);
};
