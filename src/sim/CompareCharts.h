// The picture of a comparison, compare.png: the two score distributions overlaid on the same
// bins, and beside them the mean score against the turn of both sides.
#pragma once

#include "sim/PairedStatistics.h"

#include <nlohmann/json.hpp>
#include <string>

class CompareCharts {
public:
    static constexpr const char* kFileName = "compare.png";

    // `report` is what CompareReport::build gives; `scores` the paired scores behind it. False
    // with `error` set when the picture cannot be written.
    static bool draw(const nlohmann::json& report, const PairedValues& scores,
                     const std::string& path, std::string& error);
};
