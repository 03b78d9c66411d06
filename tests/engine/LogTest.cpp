// The engine's log: printf-style formatting, the debug-priority prefix, and the sinks.
#include "engine/services/Log.h"

#include "engine/services/LogOutput.h"
#include "support/LogCapture.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Log;
using testsupport::LogCapture;

// Turns the log output's terminal echo on or off for one test, and back off after it.
class TerminalEcho {
public:
    // The destructor turns the echo off even when a failed ASSERT leaves the test early. It does
    // not restore an earlier setting, so these objects should not be nested.
    explicit TerminalEcho(bool on) { engine::LogOutput::shared().setTerminalEcho(on); }
    ~TerminalEcho() { engine::LogOutput::shared().setTerminalEcho(false); }
    // A copy would switch the echo off at its own end, while the first object was still in use.
    TerminalEcho(const TerminalEcho&) = delete;
    TerminalEcho& operator=(const TerminalEcho&) = delete;
};

TEST(LogTest, FormatsLikePrintf) {
    LogCapture log;

    Log::print("=== combo %d", 3);
    Log::print("SaveGame : m_alreadySaved - %s", "true");
    Log::print("cpp Analytic googleTracking %s - %s - %d - %d", "reward_ads", "watchplayon", 0, -1);
    // Width, padding and base in one line: 3.14159 is rounded and padded to " 3.14", "ab" is
    // filled on the right to four characters, 42 gets leading zeros and 255 becomes ff.
    Log::print("%5.2f|%-4s|%04d|%x|%%|%c", 3.14159, "ab", 42, 255u, 'M');
    Log::print("%d %d", INT_MIN, INT_MAX);
    Log::print("no arguments");
    // An empty result is still a line; it is the last, empty entry in the expected list.
    Log::print("%s", "");

    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"=== combo 3", "SaveGame : m_alreadySaved - true",
                                        "cpp Analytic googleTracking reward_ads - watchplayon - 0 "
                                        "- -1",
                                        " 3.14|ab  |0042|ff|%|M", "-2147483648 2147483647",
                                        "no arguments", ""}));
}

TEST(LogTest, ALongLineIsKeptWhole) {
    LogCapture log;
    // With its brackets the line has 5002 characters, so a formatter with a small fixed buffer
    // would cut it or split it.
    const std::string longText(5000, 'x');

    Log::print("[%s]", longText.c_str());

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "[" + longText + "]");
}

TEST(LogTest, DebugLinesCarryThePriorityAndTag) {
    LogCapture log;

    Log::debug("UnityAds", "method %s not found", "isReady");
    Log::debug("", "%d", 7);
    // A null tag is treated like an empty one, and both still give the "D/: " prefix.
    Log::debug(nullptr, "no tag");

    EXPECT_EQ(log.lines(), (std::vector<std::string>{"D/UnityAds: method isReady not found",
                                                     "D/: 7", "D/: no tag"}));
}

TEST(LogTest, ANewSinkReplacesTheOldOne) {
    std::vector<std::string> first;
    std::vector<std::string> second;

    // The sink holds a reference to a local vector, so it must be replaced or removed before that
    // vector goes out of scope.
    Log::setSink([&first](const std::string& line) { first.push_back(line); });
    Log::print("one");
    Log::setSink([&second](const std::string& line) { second.push_back(line); });
    Log::print("two");
    // This removes the second sink while the vector it refers to still exists; later tests would
    // otherwise write into a dead object.
    Log::setSink(nullptr);

    EXPECT_EQ(first, (std::vector<std::string>{"one"}));
    EXPECT_EQ(second, (std::vector<std::string>{"two"}));
}

// Without a sink the lines go to the log output; with its terminal echo on (--verbose) they
// reach stderr, each on its own line, and with it off stderr stays quiet.
TEST(LogTest, WithoutASinkLinesGoToTheLogOutputEachOnItsOwnLine) {
    // A sink would take the lines before they reach the log output, so none may be set here.
    Log::setSink(nullptr);
    const TerminalEcho echo(true);

    ::testing::internal::CaptureStderr();
    Log::print("first %d", 1);
    Log::debug("Tag", "second");
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "first 1\nD/Tag: second\n");
}

TEST(LogTest, WithoutASinkOrEchoStderrStaysQuiet) {
    Log::setSink(nullptr);
    const TerminalEcho echo(false);

    ::testing::internal::CaptureStderr();
    Log::print("collected count %d", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(LogTest, TheCaptureRestoresTheLogOutputWhenItEnds) {
    // The echo is declared outside the inner block, so it is still on when the capture has ended
    // and the last line is printed.
    const TerminalEcho echo(true);
    {
        // The end of this block destroys the capture. The print after it must then reach stderr
        // again.
        LogCapture log;
        Log::print("captured");
        EXPECT_TRUE(log.contains("captured"));
    }

    ::testing::internal::CaptureStderr();
    Log::print("after");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
}

} // namespace
