// Where the log goes without a sink: the held start-up lines, the file, and stderr on request.
#include "engine/services/LogOutput.h"

#include "engine/services/Log.h"
#include "engine/services/LogFile.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using engine::Log;
using engine::LogOutput;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shared output starts each test with no file, nothing held and no echo, and is left so.
class LogOutputTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // The output is shared by the whole process, so its state would pass from test to test.
    // Running this before and after keeps other tests in the same program apart from these.
    static void reset() {
        LogOutput::shared().closeFile();
        LogOutput::shared().setTerminalEcho(false);
    }

    std::string logFile() const { return data.file(engine::LogFile::kFileName); }

    // GoogleTest destroys the fixture after TearDown, so the log file is closed before this folder
    // goes away.
    testsupport::TempDirectory data;
};

TEST_F(LogOutputTest, LinesBeforeTheFileOpensGoIntoItFirst) {
    // Holding has to begin before the first print, since no file is open yet to take that line.
    LogOutput::shared().holdUntilFileOpens();
    Log::print("D/main: JNI_OnLoad: creating the application");
    std::string reason;
    ASSERT_TRUE(LogOutput::shared().openFileIn(data.path(), reason)) << reason;
    Log::print("--- log matrix ---");
    // Closing comes before reading, so that the check sees all that was written.
    LogOutput::shared().closeFile();
    EXPECT_EQ(readAll(logFile()),
              "D/main: JNI_OnLoad: creating the application\n--- log matrix ---\n");
}

TEST_F(LogOutputTest, HeldLinesAreDroppedWhenNoFileComes) {
    LogOutput::shared().holdUntilFileOpens();
    Log::print("from a run that could not keep its log");
    // The drop comes before a file is opened; the file opened afterwards must hold only the line
    // printed after that.
    LogOutput::shared().dropHeldLines();
    std::string reason;
    ASSERT_TRUE(LogOutput::shared().openFileIn(data.path(), reason)) << reason;
    Log::print("collected count 1");
    LogOutput::shared().closeFile();
    EXPECT_EQ(readAll(logFile()), "collected count 1\n");
}

// The file shows a line as the terminal would: a quoted escape sequence cannot reach the
// terminal of whoever reads the log.
TEST_F(LogOutputTest, ControlBytesAreWrittenEscaped) {
    std::string reason;
    ASSERT_TRUE(LogOutput::shared().openFileIn(data.path(), reason)) << reason;
    Log::print("group : \t 6\x1b]0;title\x07");
    LogOutput::shared().closeFile();
    // Each doubled backslash is one in the file, so the tab becomes the four characters \x09.
    // Escape and bell are treated alike, while the line break that ends the line stays a real one.
    EXPECT_EQ(readAll(logFile()), "group : \\x09 6\\x1b]0;title\\x07\n");
}

// The name becomes the test's suffix, and echo is the setting under test.
struct EchoCase {
    const char* name;
    bool echo;
};

class LogOutputEchoTest : public LogOutputTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(LogOutputEchoTest, StderrShowsTheLineOnlyWithEchoAndTheFileAlways) {
    std::string reason;
    ASSERT_TRUE(LogOutput::shared().openFileIn(data.path(), reason)) << reason;
    LogOutput::shared().setTerminalEcho(GetParam().echo);
    ::testing::internal::CaptureStderr();
    Log::print("SaveGame : m_hiScore - 0");
    // Capturing ends before the checks, so that their own messages are not swallowed. It covers
    // just the one print, which keeps other output from counting as echo.
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    LogOutput::shared().closeFile();
    EXPECT_EQ(terminal, GetParam().echo ? "SaveGame : m_hiScore - 0\n" : "");
    EXPECT_EQ(readAll(logFile()), "SaveGame : m_hiScore - 0\n");
}

// The same test runs with echo off and on. The file's expected bytes are equal in both runs; only
// the text on stderr differs.
INSTANTIATE_TEST_SUITE_P(Echo, LogOutputEchoTest,
                         ::testing::Values(EchoCase{"Quiet", false}, EchoCase{"Verbose", true}),
                         [](const ::testing::TestParamInfo<EchoCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
