// Reads the program's flags into AppOptions; anything it does not understand is an error.
#pragma once

#include "app/AppOptions.h"

#include <string>
#include <vector>

class CommandLine {
public:
    // False with `error` set when a flag is unknown or its value is missing or wrong.
    static bool parse(const std::vector<std::string>& arguments, AppOptions& options,
                      std::string& error);
    static std::string helpText(const std::string& programName);
};
