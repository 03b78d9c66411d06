// The program's own lines on the terminal: results on stdout, complaints on stderr.
#pragma once

#include <string>

// Every line goes out with its control bytes escaped (engine::TerminalText): the lines quote
// script lines, replay lines, file names and parse errors, and a file's bytes must not reach
// the terminal as commands.
class Console {
public:
    // Flushed at once: a test or a pipe reading the program sees each line as it happens.
    static void say(const std::string& text);
    // Prefixed with "fusecell: ", so the line tells which program complained.
    static void warn(const std::string& text);
};
