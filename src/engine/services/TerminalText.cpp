// Escaping of outside text before it reaches a terminal.
#include "engine/services/TerminalText.h"

#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence of a code point above 0x7f starting at `at` (2 to 4),
// or 0 when the bytes there are not one or the code point is a C1 control.
std::size_t printableSequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms and those above 0xF4 would pass
    // U+10FFFF, so they end in the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut short by the end of the text is refused without
    // reading past it.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is
        // U+00E9.
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    // Indexed by length, so the first two slots are only padding. E0 80 AF decodes to 0x2F, below
    // 0x800, and is refused as overlong.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < smallest[length];
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool c1Control = codePoint <= 0x9F;
    if (overlong || surrogate || c1Control || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void appendEscaped(std::string& out, std::uint8_t byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0Fu];
}

} // namespace

std::string TerminalText::escape(const std::string& text) {
    return escape(text, false);
}

std::string TerminalText::escapeKeepingLines(const std::string& text) {
    return escape(text, true);
}

std::string TerminalText::escape(const std::string& text, bool keepLines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte < 0x80) {
            const bool control = byte < 0x20 || byte == 0x7F;
            // Only the line feed is spared by keepLines; tabs and carriage returns are still
            // escaped.
            if (control && !(keepLines && byte == '\n')) {
                appendEscaped(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const std::size_t length = printableSequenceAt(text, at);
        if (length == 0) {
            // One byte is escaped and the scan resumes at the next, so a good character after a
            // broken lead survives: C3 41 becomes \xc3A.
            appendEscaped(out, byte);
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}

} // namespace engine
