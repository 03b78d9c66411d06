// The results folder of a run: one that cannot take the results is refused, with the system's
// reason, before any game is played; a file that cannot be written says why.
#include "sim/SimRun.h"

#include "ScratchFolder.h"
#include "sim/FakeGameRunner.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using simtests::ScratchFolder;

namespace {

SimOptions fakeRun(const std::string& out) {
    SimOptions options;
    options.games = 4;
    options.strategy = "greedy";
    options.seed = 5;
    options.jobs = 2;
    options.runner = "fake";
    options.outDirectory = out;
    return options;
}

// A made-up game that leaves a mark in `marks`, so a test sees whether any game was played (each
// game runs in a child process of its own).
GameRunner markingRunner(const std::string& marks) {
    return [marks](const SimGamePlan& plan, BotGameReport& report) {
        std::ofstream(marks + "/played-" + std::to_string(plan.index)) << "played";
        return FakeGameRunner::play(plan, report);
    };
}

bool takesFiles(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// A folder that exists but takes no files: a read-only one; run as root, which writes there
// anyway, the system's /sys. Empty when this machine offers neither.
std::string unwritableFolder(const ScratchFolder& scratch) {
    const std::string folder = scratch / "read-only";
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0555);
    if (!takesFiles(folder)) {
        return folder;
    }
    return fs::is_directory("/sys") && !takesFiles("/sys") ? "/sys" : std::string();
}

struct RunOutput {
    int status = -1;
    std::string error;
};

RunOutput runInto(const std::string& out, const GameRunner& runner) {
    testing::internal::CaptureStderr();
    RunOutput output;
    output.status = SimRun::run(fakeRun(out), runner, false);
    output.error = testing::internal::GetCapturedStderr();
    return output;
}

} // namespace

TEST(SimRunTest, AResultsFolderThatCannotTakeFilesIsRefusedBeforeAnyGame) {
    ScratchFolder scratch;
    const std::string marks = scratch / "marks";
    fs::create_directories(marks);
    { std::ofstream(scratch / "a-file") << "in the way"; }
    const std::string readOnly = unwritableFolder(scratch);
    const struct {
        const char* what;
        std::string folder;
        std::string message;
    } cases[] = {
        {"a read-only folder", readOnly,
         "fusecell-sim: cannot write into the results folder " + readOnly +
             ": Permission denied\n"},
        {"a file in its place", scratch / "a-file",
         "fusecell-sim: cannot make the results folder " + (scratch / "a-file") +
             ": Not a directory\n"},
        {"a file where a parent should be", scratch / "a-file/results",
         "fusecell-sim: cannot make the results folder " + (scratch / "a-file/results") +
             ": Not a directory\n"},
    };
    for (const auto& c : cases) {
        if (c.folder.empty()) {
            std::printf("no unwritable folder on this machine: %s not tried\n", c.what);
            continue;
        }
        fs::remove_all(marks);
        fs::create_directories(marks);
        const RunOutput output = runInto(c.folder, markingRunner(marks));
        EXPECT_EQ(output.status, 1) << c.what;
        EXPECT_EQ(output.error, c.message) << c.what;
        EXPECT_TRUE(fs::is_empty(marks)) << c.what << ": games were played first";
    }
    EXPECT_TRUE(fs::is_empty(fs::path(scratch / "read-only")));
    ::chmod((scratch / "read-only").c_str(), 0755);
}

TEST(SimRunTest, TheProbeLeavesNothingBehindAndTheRunWritesItsResults) {
    ScratchFolder scratch;
    const std::string out = scratch / "results";
    const RunOutput output = runInto(out, &FakeGameRunner::play);
    ASSERT_EQ(output.status, 0) << output.error;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        EXPECT_NE(entry.path().filename().string().rfind(".fusecell-sim-probe", 0), 0u)
            << entry.path();
    }
    EXPECT_TRUE(fs::exists(fs::path(out) / SimRun::kSummaryName));
}

// Past the folder's probe a result can still fail to be written; the line says why.
TEST(SimRunTest, AResultThatCannotBeWrittenSaysTheSystemsReason) {
    ScratchFolder scratch;
    const std::string out = scratch / "results";
    fs::create_directories(fs::path(out) / SimRun::kSummaryName);
    const RunOutput output = runInto(out, &FakeGameRunner::play);
    EXPECT_EQ(output.status, 1);
    EXPECT_NE(output.error.find("fusecell-sim: cannot write " + out + "/" + SimRun::kSummaryName +
                                ": Is a directory\n"),
              std::string::npos)
        << output.error;
}
