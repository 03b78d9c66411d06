// Outside text (file bytes, file names, lines of a script) made safe to show on a terminal.
#pragma once

#include <string>

namespace engine {

class TerminalText {
public:
    // `text` with every byte a terminal could take as a command shown as \xNN: the control
    // bytes (below 0x20, and 0x7f), the C1 controls written in UTF-8 (U+0080 to U+009F) and
    // bytes that are not part of valid UTF-8. An escape sequence in a file can set a terminal's
    // title or clear it; shown this way it is only text. Printable ASCII and valid UTF-8 pass
    // unchanged.
    static std::string escape(const std::string& text);
    // The same, keeping line breaks: for a notice of several lines.
    static std::string escapeKeepingLines(const std::string& text);

private:
    static std::string escape(const std::string& text, bool keepLines);
};

} // namespace engine
