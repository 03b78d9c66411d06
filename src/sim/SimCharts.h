// The pictures of a run, drawn from its summary: score, turns, highest number, the counts of M
// blocks, gifts, chances and continues, the end reasons and the score against the turn.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SimCharts {
public:
    // The file names written into the results folder, in the order they are drawn.
    static const std::vector<std::string>& fileNames();
    // False with `error` set when a picture cannot be written.
    static bool drawAll(const nlohmann::json& summary, const std::string& folder,
                        std::string& error);
};
