// The program's own lines on the terminal: results on stdout, complaints on stderr.
#pragma once

#include <string>

class Console {
public:
    // Flushed at once: a test or a pipe reading the program sees each line as it happens.
    static void say(const std::string& text);
    // Prefixed with "fusecell: ", so the line tells which program complained.
    static void warn(const std::string& text);
};
