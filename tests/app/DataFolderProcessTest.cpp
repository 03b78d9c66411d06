// The real program on data folders that go wrong: something other than a file at the lock's
// name, a full disk, temporary files left by killed programs.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;
using apptests::waitUntilFolderIsLocked;

void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::vector<std::string> headless(const std::string& frames, const std::string& folder) {
    return {"--headless", frames,        "--data-dir",
            folder,       "--resources", ChildProgram::repositoryRoot()};
}

// ---- The lock file ----

enum class LockEntry { eRegularFile, eLinkToOutsideFile, eDanglingLink, eFolder, eFifo };

struct LockEntryCase {
    const char* name;
    LockEntry entry;
};

void PrintTo(const LockEntryCase& lockCase, std::ostream* out) {
    *out << lockCase.name;
}

class LockEntryTest : public ::testing::TestWithParam<LockEntryCase> {
protected:
    void SetUp() override {
        writePlain(outsideFile(), kOutsideBytes);
        const std::string lock = data.file("fusecell.lock");
        switch (GetParam().entry) {
        case LockEntry::eRegularFile:
            writePlain(lock, "");
            break;
        case LockEntry::eLinkToOutsideFile:
            ASSERT_EQ(::symlink(outsideFile().c_str(), lock.c_str()), 0);
            break;
        case LockEntry::eDanglingLink:
            ASSERT_EQ(::symlink(outside.file("never-made").c_str(), lock.c_str()), 0);
            break;
        case LockEntry::eFolder:
            ASSERT_EQ(::mkdir(lock.c_str(), 0755), 0);
            break;
        case LockEntry::eFifo:
            ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
            break;
        }
    }

    std::string outsideFile() const { return outside.file("precious.txt"); }

    static constexpr const char* kOutsideBytes = "a person's own file\n";
    testsupport::TempDirectory data;
    testsupport::TempDirectory outside;
};

// Whatever stands at the lock's name, one program at a time plays in the folder, and nothing
// outside it is touched; a folder there stops the program with a message saying so.
TEST_P(LockEntryTest, OneProgramPlaysAndNothingOutsideIsTouched) {
    const std::string log = outside.file("first.log");
    if (GetParam().entry == LockEntry::eFolder) {
        EXPECT_EQ(runToEnd(headless("2", data.path()), kNoDisplay, log), 1) << readWholeFile(log);
        EXPECT_NE(readWholeFile(log).find("fusecell: cannot lock the data folder " + data.path() +
                                          ": fusecell.lock there is a folder, not a file"),
                  std::string::npos)
            << readWholeFile(log);
        EXPECT_FALSE(exists(data.file("data.sav")));
        return;
    }
    ChildProgram first;
    ASSERT_TRUE(first.start(headless("10000000", data.path()), kNoDisplay, log));
    ASSERT_TRUE(waitUntilFolderIsLocked(data.path())) << readWholeFile(log);
    EXPECT_TRUE(isRegularFile(data.file("fusecell.lock")));

    const std::string secondLog = outside.file("second.log");
    EXPECT_EQ(runToEnd(headless("2", data.path()), kNoDisplay, secondLog), 1)
        << readWholeFile(secondLog);
    EXPECT_NE(readWholeFile(secondLog).find("fusecell: the game is already running"),
              std::string::npos)
        << readWholeFile(secondLog);

    first.sendSignal(SIGTERM);
    int exitCode = -99;
    ASSERT_TRUE(first.waitForExit(60.0, exitCode));
    EXPECT_EQ(exitCode, 0) << readWholeFile(log);
    EXPECT_EQ(readWholeFile(outsideFile()), kOutsideBytes);
    EXPECT_TRUE(isRegularFile(outsideFile()));
    EXPECT_FALSE(exists(outside.file("never-made")));
}

INSTANTIATE_TEST_SUITE_P(LockFiles, LockEntryTest,
                         ::testing::Values(LockEntryCase{"RegularFile", LockEntry::eRegularFile},
                                           LockEntryCase{"LinkToOutsideFile",
                                                         LockEntry::eLinkToOutsideFile},
                                           LockEntryCase{"DanglingLink", LockEntry::eDanglingLink},
                                           LockEntryCase{"Folder", LockEntry::eFolder},
                                           LockEntryCase{"Fifo", LockEntry::eFifo}),
                         [](const ::testing::TestParamInfo<LockEntryCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// ---- Temporary files of killed programs ----

// Left by a killed program: removed by the next program that holds the lock, never by one
// that is turned away while another plays; what only looks like one stays.
TEST(StaleTemporaryFileTest, TheProgramHoldingTheLockRemovesThemAndNoOtherDoes) {
    testsupport::TempDirectory data;
    testsupport::TempDirectory outside;
    const std::vector<std::string> leftovers{"data.sav.4242.17.tmp", "settings.json.1.0.tmp",
                                             "leaderboard.json.99999.3.tmp"};
    const std::vector<std::string> kept{"data.sav.4242.tmp", "notes.txt.4242.1.tmp",
                                        "data.sav.4242.1.tmp.bak"};
    const std::string root = ChildProgram::repositoryRoot();
    ChildProgram first;
    ASSERT_TRUE(
        first.start(headless("10000000", data.path()), kNoDisplay, outside.file("first.log")));
    ASSERT_TRUE(waitUntilFolderIsLocked(data.path()));
    // The first program clears leftovers right after it takes the lock and opens its log file
    // after that: only then are files made here leftovers of someone else while it plays.
    ASSERT_TRUE(apptests::waitUntil([&] { return exists(data.file("fusecell.log")); }));
    for (const std::string& name : leftovers) {
        writePlain(data.file(name), "half a file");
    }
    for (const std::string& name : kept) {
        writePlain(data.file(name), "someone's");
    }
    // A link named like a leftover is a link: it and its target stay.
    writePlain(outside.file("target"), "outside");
    ASSERT_EQ(::symlink(outside.file("target").c_str(), data.file("data.sav.77.1.tmp").c_str()), 0);

    EXPECT_EQ(runToEnd(headless("2", data.path()), kNoDisplay, outside.file("second.log")), 1);
    for (const std::string& name : leftovers) {
        EXPECT_TRUE(exists(data.file(name))) << name << " removed while another program played";
    }
    first.sendSignal(SIGTERM);
    int exitCode = -99;
    ASSERT_TRUE(first.waitForExit(60.0, exitCode));

    EXPECT_EQ(runToEnd(headless("2", data.path()), kNoDisplay, outside.file("third.log")), 0)
        << readWholeFile(outside.file("third.log"));
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(exists(data.file(name))) << name << " left behind";
    }
    for (const std::string& name : kept) {
        EXPECT_EQ(readWholeFile(data.file(name)), "someone's") << name;
    }
    EXPECT_TRUE(exists(data.file("data.sav.77.1.tmp")));
    EXPECT_EQ(readWholeFile(outside.file("target")), "outside");
}

// ---- A full disk ----

// A small file system of the test's own, in a mount namespace of this test process alone, so
// nothing outside the test sees it. Needs the right to make a namespace and mount (root,
// usually); without it the test is skipped with the reason.
class FullDiskTest : public ::testing::Test {
protected:
    static constexpr const char* kSize = "size=1m";
    // Four pages: the start-up check passes, the game's first files fit, the rest do not.
    static constexpr off_t kRoomLeft = 4 * 4096;

    void SetUp() override {
        if (::unshare(CLONE_NEWNS) != 0) {
            GTEST_SKIP() << "cannot make a private mount namespace: " << std::strerror(errno);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            GTEST_SKIP() << "cannot make the mounts private: " << std::strerror(errno);
        }
        disk = mountPoint.file("disk/");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, kSize) != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
        }
        mounted = true;
    }

    void TearDown() override {
        if (mounted) {
            ::umount2(disk.c_str(), MNT_DETACH);
        }
    }

    // Writes a file until the disk takes no more; false when the disk never filled.
    bool fill(const std::string& name) {
        const int fd =
            ::open((disk + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const std::string block(4096, 'x');
        bool full = false;
        for (int written = 0; written < 100000 && !full; ++written) {
            full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

    std::vector<std::string> autoplay() const {
        return {"--autoplay",
                "greedy",
                "--headless",
                "--data-dir",
                disk,
                "--resources",
                ChildProgram::repositoryRoot(),
                "--seed",
                "9"};
    }

    testsupport::TempDirectory mountPoint;
    testsupport::TempDirectory logs;
    std::string disk;
    bool mounted = false;
};

// Full from the start: the start-up check says so once (a new empty file would still have
// fitted), no save adds a line, the closing line says the last save was not written; once
// there is room again the next run saves.
TEST_F(FullDiskTest, AFullDiskIsSaidOnceAndTheClosingLineSaysNothingWasSaved) {
    ASSERT_TRUE(fill("filler"));
    const std::string log = logs.file("full.log");
    EXPECT_EQ(runToEnd(autoplay(), kNoDisplay, log), 0) << readWholeFile(log);
    const std::string output = readWholeFile(log);
    EXPECT_EQ(countOf(output, "fusecell: the game cannot be saved in " + disk +
                                  " (No space left on device)"),
              1u)
        << output;
    EXPECT_EQ(countOf(output, "not being saved"), 0u) << output;
    EXPECT_NE(output.find("fusecell: the last save was not written to " + disk +
                          " (No space left on device)\n"),
              std::string::npos)
        << output;
    EXPECT_FALSE(exists(disk + "data.sav"));

    ASSERT_EQ(::unlink((disk + "filler").c_str()), 0);
    const std::string again = logs.file("again.log");
    EXPECT_EQ(runToEnd(autoplay(), kNoDisplay, again), 0) << readWholeFile(again);
    const std::string saved = readWholeFile(again);
    EXPECT_EQ(countOf(saved, "not being saved"), 0u) << saved;
    EXPECT_NE(saved.find("fusecell: the last save was written to " + disk + "\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(readWholeFile(disk + "data.sav").size(), 511u);
}

// A folder that takes no files at all keeps no log, and the terminal shows only the warning
// and the closing lines, never the log's.
TEST_F(FullDiskTest, AReadOnlyFolderKeepsNoLogAndTheTerminalShowsNoLogLine) {
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kSize), 0)
        << std::strerror(errno);
    const std::string log = logs.file("read-only.log");
    std::vector<std::string> arguments = autoplay();
    arguments.insert(arguments.begin() + 3, "3000");
    EXPECT_EQ(runToEnd(arguments, {"DISPLAY", "WAYLAND_DISPLAY", "FUSECELL_LOG"}, log), 0)
        << readWholeFile(log);
    const std::string output = readWholeFile(log);
    EXPECT_EQ(countOf(output, "\n"), 3u) << output;
    EXPECT_EQ(countOf(output, "fusecell: the game cannot be saved in " + disk), 1u) << output;
    EXPECT_EQ(countOf(output, "fusecell: autoplay greedy: frame limit"), 1u) << output;
    EXPECT_EQ(countOf(output, "fusecell: the last save was not written to " + disk), 1u) << output;
    EXPECT_FALSE(exists(disk + "fusecell.log"));
}

// Filling up while the game plays (the start-up check passes with a little room left): one
// line when the saves start failing, however many fail after it.
TEST_F(FullDiskTest, ADiskThatFillsDuringTheGameIsSaidOnce) {
    ASSERT_TRUE(fill("filler"));
    // Room for the start-up check and a little more; the run's own files fill the rest.
    struct stat filler {};
    ASSERT_EQ(::stat((disk + "filler").c_str(), &filler), 0);
    ASSERT_EQ(::truncate((disk + "filler").c_str(), filler.st_size - kRoomLeft), 0);
    const std::string log = logs.file("fills.log");
    EXPECT_EQ(runToEnd(autoplay(), kNoDisplay, log), 0) << readWholeFile(log);
    const std::string output = readWholeFile(log);
    EXPECT_EQ(countOf(output, "fusecell: the game is not being saved in " + disk +
                                  ": No space left on device; trying again at each save"),
              1u)
        << output;
    EXPECT_EQ(countOf(output, "cannot be saved"), 0u) << output;
    EXPECT_NE(output.find("fusecell: the last save was not written to " + disk), std::string::npos)
        << output;
}

} // namespace
