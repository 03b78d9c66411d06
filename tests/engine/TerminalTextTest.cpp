// Outside text on a terminal: control bytes and broken UTF-8 shown as \xNN, everything a person
// reads passed unchanged; and the log's own stderr lines escaped the same way.
#include "engine/services/TerminalText.h"

#include "engine/services/Log.h"
#include "engine/services/LogOutput.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::TerminalText;
using namespace std::string_literals;

TEST(TerminalTextTest, ControlBytesAndBrokenUtf8AreShownEscaped) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, 100% (ok)", "plain text, 100% (ok)"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
        {"a\0b"s, "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"del\x7f", "del\\x7f"},
        // CSI as a C1 control: a lone byte, and written in UTF-8 (U+009B).
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        // Not UTF-8: an overlong '/', a surrogate, a cut-off sequence, a byte that never leads.
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"end\xe2\x82", "end\\xe2\\x82"},
        {"\xff", "\\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText::escape(c.text), c.shown) << c.shown;
    }
}

TEST(TerminalTextTest, LinesOfANoticeMayBeKept) {
    EXPECT_EQ(TerminalText::escapeKeepingLines("Share:\nthe text\x1b[2J\n"),
              "Share:\nthe text\\x1b[2J\n");
    EXPECT_EQ(TerminalText::escapeKeepingLines("a\rb"), "a\\x0db");
}

// As --verbose shows them on stderr.
TEST(TerminalTextTest, TheLogsDefaultLinesAreEscaped) {
    engine::Log::setSink(nullptr);
    engine::LogOutput::shared().setTerminalEcho(true);
    testing::internal::CaptureStderr();
    engine::Log::print("%s: line 1: bad \"%s\"", "res/x.plist", "\x1b]0;owned\x07");
    engine::LogOutput::shared().setTerminalEcho(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "res/x.plist: line 1: bad \"\\x1b]0;owned\\x07\"\n");
}

} // namespace
