// Reads the simulator's flags into SimOptions; anything it does not understand is an error.
#pragma once

#include "sim/SimOptions.h"

#include <string>
#include <vector>

class SimCommandLine {
public:
    // False with `error` set when a flag is unknown, a value is missing or wrong, or a required
    // flag is absent. `cores` is what --jobs defaults to.
    static bool parse(const std::vector<std::string>& arguments, int cores, SimOptions& options,
                      std::string& error);
    static std::string helpText(const std::string& programName);
};
