// The real program's log: a quiet terminal by default, the lines in fusecell.log in the data
// folder, on stderr as well on request, and never written through a link.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;

// No display, and no log level a developer may have set in the test's own environment.
const std::vector<std::string> kQuietStart{"DISPLAY", "WAYLAND_DISPLAY", "FUSECELL_LOG"};
// Lines every bot game logs: start-up, the host's stand-ins, the board dump of each turn.
const std::vector<std::string> kKnownLogLines{
    "D/main: JNI_OnLoad: creating the application",
    "AdmobHelper setInternetConnected true",
    "--- log matrix ---",
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& each : linesOf(text)) {
        if (each == line) {
            return true;
        }
    }
    return false;
}

bool isSymlink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

class LogProcessTest : public ::testing::Test {
protected:
    // A bot game cut short by a frame limit: every kind of log line, in a few seconds.
    std::vector<std::string> botGame(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"--autoplay",  "greedy",
                                           "--headless",  "3000",
                                           "--seed",      "7",
                                           "--data-dir",  data.path(),
                                           "--resources", ChildProgram::repositoryRoot()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }
    std::string logFile() const { return data.file("fusecell.log"); }

    testsupport::TempDirectory data;
    testsupport::TempDirectory outside;
};

// The terminal shows the closing lines and nothing else; the log lines are all in the file.
TEST_F(LogProcessTest, ABotGameShowsOnlyItsClosingLinesAndLogsIntoTheDataFolder) {
    const std::string output = outside.file("out.log");
    ASSERT_EQ(runToEnd(botGame(), kQuietStart, output), 0) << readWholeFile(output);
    const std::vector<std::string> lines = linesOf(readWholeFile(output));
    ASSERT_EQ(lines.size(), 2u) << readWholeFile(output);
    EXPECT_EQ(lines[0].rfind("fusecell: autoplay greedy: frame limit, score ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "fusecell: the last save was written to " + data.path());
    const std::string log = readWholeFile(logFile());
    for (const std::string& line : kKnownLogLines) {
        EXPECT_TRUE(hasLine(log, line)) << line;
    }
}

struct LoudCase {
    const char* name;
    std::vector<std::string> extraArguments;
    const char* environment;
};

void PrintTo(const LoudCase& loudCase, std::ostream* out) {
    *out << loudCase.name;
}

class LogProcessLoudTest : public LogProcessTest, public ::testing::WithParamInterface<LoudCase> {};

TEST_P(LogProcessLoudTest, ShowsTheLogLinesOnStderrAndStillKeepsTheFile) {
    const std::string output = outside.file("out.log");
    std::vector<std::string> unset = kQuietStart;
    if (GetParam().environment != nullptr) {
        ::setenv("FUSECELL_LOG", GetParam().environment, 1);
        unset = kNoDisplay;
    }
    const int exitCode = runToEnd(botGame(GetParam().extraArguments), unset, output);
    ::unsetenv("FUSECELL_LOG");
    ASSERT_EQ(exitCode, 0) << readWholeFile(output);
    const std::string terminal = readWholeFile(output);
    const std::string log = readWholeFile(logFile());
    for (const std::string& line : kKnownLogLines) {
        EXPECT_TRUE(hasLine(terminal, line)) << line;
        EXPECT_TRUE(hasLine(log, line)) << line;
    }
    EXPECT_TRUE(hasLine(terminal, "fusecell: the last save was written to " + data.path()));
}

INSTANTIATE_TEST_SUITE_P(Loud, LogProcessLoudTest,
                         ::testing::Values(LoudCase{"VerboseOption", {"--verbose"}, nullptr},
                                           LoudCase{"DebugEnvironment", {}, "debug"}),
                         [](const ::testing::TestParamInfo<LoudCase>& param) {
                             return std::string(param.param.name);
                         });

// A link in the log's place is left as it is, and the file it points at is never written.
TEST_F(LogProcessTest, ALinkInPlaceOfTheLogIsNotFollowed) {
    const std::string target = outside.file("precious.txt");
    { std::ofstream(target) << "a person's own file\n"; }
    ASSERT_EQ(::symlink(target.c_str(), logFile().c_str()), 0);
    const std::string output = outside.file("out.log");
    ASSERT_EQ(runToEnd(botGame(), kQuietStart, output), 0) << readWholeFile(output);
    EXPECT_EQ(readWholeFile(target), "a person's own file\n");
    EXPECT_TRUE(isSymlink(logFile()));
    const std::string terminal = readWholeFile(output);
    EXPECT_TRUE(hasLine(terminal, "fusecell: not keeping the log in " + logFile() +
                                      ": it is a symbolic link; leaving it as it is"))
        << terminal;
    for (const std::string& line : kKnownLogLines) {
        EXPECT_FALSE(hasLine(terminal, line)) << line;
    }
}

} // namespace
