// The text record a game's child process sends its report back in: one "key value" line per
// field and a closing "end" line, so a child that dies half-way is told from one that finished.
#pragma once

#include "bot/BotGameReport.h"

#include <string>

class GameReportRecord {
public:
    static std::string encode(const BotGameReport& report);
    // False when the text is not one whole record (cut short, a bad number, a missing field).
    static bool decode(const std::string& text, BotGameReport& report);
};
