// Writes the program's lines to stdout and stderr.
#include "app/Console.h"

#include "engine/services/TerminalText.h"

#include <cstdio>

void Console::say(const std::string& text) {
    std::printf("%s\n", engine::TerminalText::escapeKeepingLines(text).c_str());
    std::fflush(stdout);
}

void Console::warn(const std::string& text) {
    std::fprintf(stderr, "fusecell: %s\n", engine::TerminalText::escapeKeepingLines(text).c_str());
}
