// Tests of whole-file reads and crash-safe writes: replacement, temporary names of their own,
// leftovers of other writers, two writers at once, failures; and the in-place writes of a
// throwaway folder.
#include "engine/services/AtomicFile.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The names in a folder, to show that no temporary file is left behind.
Names namesIn(const std::string& directory) {
    // A set, because a directory is listed in no fixed order. It holds the bare names of files,
    // links and folders alike, and does not go down into folders: their contents need a call of
    // their own.
    Names names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Sets up files without the code under test, so a test's starting state does not depend on it. The
// stream closes on return, so the bytes can be read by then.
void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Checks results without the code under test. A file that cannot be opened gives an empty string,
// just as an empty file does.
std::string readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest makes a new fixture object for each test, so each one has a temporary directory of
// its own and starts without files of another.
class AtomicFileTest : public ::testing::Test {
protected:
    testsupport::TempDirectory temp;
};

TEST_F(AtomicFileTest, WritesBytesExactlyAndReadsThemBack) {
    const std::string path = temp.file("data.sav");
    // The length is given because the text holds zero bytes, which would otherwise end it after
    // the first character. The other bytes would show a text mode that changes line ends, or a
    // mix-up of signed and unsigned characters.
    const std::string bytes("\x01\x00\xff\r\n\x00z", 7);

    ASSERT_TRUE(engine::AtomicFile::write(path, bytes));

    // Read back in two ways: if write and read changed the bytes and undid it again between them,
    // the second comparison alone would not notice.
    EXPECT_EQ(readPlain(path), bytes);
    std::string read;
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, bytes);
}

TEST_F(AtomicFileTest, WritesEmptyAndLargeContents) {
    const std::string path = temp.file("blob");
    // The odd 17 bytes keep the size from being a multiple of a usual buffer size, so there is a
    // short last piece to write and read.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        // The pattern repeats after 251 bytes, a prime, and so never lines up with blocks of a
        // power of two. A block that is lost, doubled or swapped therefore changes the contents.
        large[i] = static_cast<char>(i * 31 % 251);
    }

    ASSERT_TRUE(engine::AtomicFile::write(path, large));
    std::string read;
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, large);

    // The buffer still holds the 3 MB from before, so this also shows that reading an empty file
    // clears it.
    ASSERT_TRUE(engine::AtomicFile::write(path, std::string()));
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, "");
}

TEST_F(AtomicFileTest, ReplacesExistingContentAndLeavesNoTemporaryFile) {
    const std::string path = temp.file("settings.json");
    // Longer than the new text, so an overwrite that did not cut the file would leave an old tail
    // behind.
    writePlain(path, "old content that is longer than the new one");

    ASSERT_TRUE(engine::AtomicFile::write(path, "new"));

    EXPECT_EQ(readPlain(path), "new");
    EXPECT_EQ(namesIn(temp.path()), Names{"settings.json"});
}

TEST_F(AtomicFileTest, TemporaryFileLiesBesideTheTargetUnderANameOfThisWriter) {
    const std::string path = temp.file("data.sav");
    // Asking for the name creates no file and does not use the name up: the next write tries this
    // one first, which the leftovers test builds on.
    const std::string temporary = engine::AtomicFile::temporaryPathFor(path);
    // The temporary has to share the folder of the target, because a rename replaces a file in one
    // step only within one file system.
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(path).parent_path());
    EXPECT_NE(temporary, path);
    EXPECT_THAT(temporary, ::testing::StartsWith(path + "." + std::to_string(::getpid()) + "."));
    EXPECT_THAT(temporary, ::testing::EndsWith(".tmp"));

    ASSERT_TRUE(engine::AtomicFile::write(path, "one"));

    // The write used up the first name, so a new one is due now. The process id keeps programs
    // apart, the changing part keeps the writes of one program apart.
    EXPECT_NE(engine::AtomicFile::temporaryPathFor(path), temporary)
        << "every write has a name of its own";
}

// A crash leaves a temporary file behind, under a name of an older program or of a process
// that is gone, possibly one with this process's id. It may also still be in use by another
// program: it is never read, never removed, and never stops a write.
TEST_F(AtomicFileTest, LeftoversOfOtherWritersAreNeitherReadNorTouched) {
    const std::string path = temp.file("data.sav");
    writePlain(path, "previous");
    const std::string fixedName = path + ".tmp";
    // Has the shape of a temporary name, but with the id of another process.
    const std::string otherProcess = path + ".999999999.0.tmp";
    // Must be asked for right before the write below, with no write in between, or the name would
    // no longer be the one that write tries first.
    const std::string sameIdNext = engine::AtomicFile::temporaryPathFor(path);
    writePlain(fixedName, "half-written garbage left by a crash, longer than the new content");
    writePlain(otherProcess, "another program's version");
    writePlain(sameIdNext, "a dead writer's version under the name this write tries first");
    const Names before = namesIn(temp.path());

    ASSERT_TRUE(engine::AtomicFile::write(path, "fresh"));
    // The next name is taken by a directory this time.
    fs::create_directory(engine::AtomicFile::temporaryPathFor(path));
    // Taken after the directory was made, so the last comparison expects the target, the three
    // leftovers and the directory, and nothing more.
    const Names withDirectory = namesIn(temp.path());
    // A directory cannot be opened as a file, so a taken name has to be passed over whatever kind
    // of thing holds it.
    ASSERT_TRUE(engine::AtomicFile::write(path, "fresher"));

    EXPECT_EQ(readPlain(path), "fresher");
    std::string read;
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, "fresher");
    // The three leftovers are compared by content too; the list of names alone would not show that
    // one had been overwritten.
    EXPECT_EQ(readPlain(fixedName),
              "half-written garbage left by a crash, longer than the new content");
    EXPECT_EQ(readPlain(otherProcess), "another program's version");
    EXPECT_EQ(readPlain(sameIdNext),
              "a dead writer's version under the name this write tries first");
    // The target and three leftovers. Fewer would mean that two of the made-up names were the
    // same, and one case went untested.
    EXPECT_EQ(before.size(), 4u);
    EXPECT_EQ(namesIn(temp.path()), withDirectory) << "nothing left behind, nothing removed";
}

// Two programs on one data folder: each write puts one whole version in place, and no write
// fails because the other is writing. With one shared temporary name the two would write into
// the same file and one rename would find it gone.
TEST_F(AtomicFileTest, TwoProcessesWritingOneFileNeverFailAndNeverMixTheirVersions) {
    const std::string path = temp.file("data.sav");
    // Stays below the cap of 100 on the child's exit code, so the number of failures arrives
    // uncut.
    constexpr int kWrites = 60;
    // Each version is one letter repeated, long enough that writes take a while.
    const auto version = [](char letter, int round) {
        // The lengths differ from round to round, 8192 to 8251 bytes, so versions are not all of
        // one size.
        return std::string(8192 + static_cast<size_t>(round), letter);
    };
    // A mix of the two writers has both letters in it, and a file caught before its first byte is
    // empty; both are refused.
    const auto isWholeVersion = [](const std::string& text) {
        return !text.empty() && (text.front() == 'p' || text.front() == 'c') &&
               text.find_first_not_of(text.front()) == std::string::npos;
    };
    // Written before the fork, so there is a whole version to read from the first round on,
    // whichever process gets ahead.
    ASSERT_TRUE(engine::AtomicFile::write(path, version('p', 0)));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child only counts failures and reports them through its exit code, since a failed
    // expectation in its copy of the test would not reach the parent. It leaves with _exit, which
    // runs no destructors: the shared temporary folder is not removed under the parent, and the
    // child does not go on with the remaining tests. The code is capped because an exit status
    // keeps just 8 bits, where 256 failures would look like 0.
    if (child == 0) {
        int failures = 0;
        for (int round = 0; round < kWrites; ++round) {
            failures += engine::AtomicFile::write(path, version('c', round)) ? 0 : 1;
        }
        ::_exit(failures > 100 ? 100 : failures);
    }
    int failures = 0;
    int mixed = 0;
    for (int round = 0; round < kWrites; ++round) {
        failures += engine::AtomicFile::write(path, version('p', round)) ? 0 : 1;
        std::string read;
        // Either writer's version is fine here, as the other process may have replaced the file
        // since the write above. A failed read counts as mixed too: the name must not be missing
        // even for a moment.
        mixed += engine::AtomicFile::read(path, read) && isWholeVersion(read) ? 0 : 1;
    }
    int status = 0;
    // Has to come before the checks below. While the child still runs, a temporary file of its own
    // in the folder would be quite in order.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mixed, 0);
    // Just a normal exit has an exit code; a child ended by a signal is caught here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in the other process";
    EXPECT_TRUE(isWholeVersion(readPlain(path)));
    EXPECT_EQ(namesIn(temp.path()), Names{"data.sav"});
}

TEST_F(AtomicFileTest, FailureReturnsFalseKeepsTheOldFileAndRemovesTheTemporary) {
    testsupport::LogCapture log;
    writePlain(temp.file("plain"), "a regular file, not a directory");
    writePlain(temp.file("kept"), "old bytes");
    fs::create_directory(temp.file("folder"));
    writePlain(temp.file("folder/inside"), "inside");
    // A name that fits, whose temporary name does not.
    const std::string longName(250, 'n');
    // Usual file systems allow 255 bytes for a name. 250 fit, but with the process id and .tmp
    // added the name is too long, so the write fails before it has a temporary file.
    writePlain(temp.file(longName), "old bytes under a long name");
    // Taken when all cases are set up, so one comparison at the end covers what any of them might
    // have left in this folder.
    const Names before = namesIn(temp.path());

    struct Case {
        const char* what;
        std::string path;
        rlim_t fileSizeLimit; // 0: none
    };
    // The cases fail at different steps: some can have no temporary file at all, one breaks off in
    // the middle of its bytes, and one finds a directory where the finished file should go. The
    // old contents have to survive each of them.
    const Case cases[] = {
        {"parent directory missing", temp.file("missing/data.sav"), 0},
        {"parent is a regular file", temp.file("plain/data.sav"), 0},
        {"target is a directory", temp.file("folder"), 0},
        {"the disk fills up during the write", temp.file("kept"), 4},
        {"temporary name too long", temp.file(longName), 0},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.what);
        // Without this, the message of an earlier case would satisfy the check of a later one that
        // logged nothing.
        log.clear();
        // Starts as true, so the check below passes only if write itself said false.
        bool written = true;
        if (failing.fileSizeLimit > 0) {
            // A limit on file size stands in for a full disk: the 9 new bytes do not fit into 4.
            // It holds to the end of this block and so covers little besides the write.
            const testsupport::FileSizeLimit limit(failing.fileSizeLimit);
            ASSERT_TRUE(limit.active());
            written = engine::AtomicFile::write(failing.path, "new bytes");
        } else {
            written = engine::AtomicFile::write(failing.path, "new bytes");
        }

        EXPECT_FALSE(written);
        EXPECT_THAT(log.lines(), ::testing::Contains(::testing::StartsWith("AtomicFile: cannot")));
    }
    EXPECT_EQ(readPlain(temp.file("plain")), "a regular file, not a directory");
    EXPECT_EQ(readPlain(temp.file("kept")), "old bytes");
    EXPECT_EQ(readPlain(temp.file(longName)), "old bytes under a long name");
    EXPECT_TRUE(fs::is_directory(temp.file("folder")));
    EXPECT_EQ(readPlain(temp.file("folder/inside")), "inside");
    EXPECT_EQ(namesIn(temp.path()), before) << "no temporary file is left";
    // Looked at separately, because the list of the outer folder does not show what lies in an
    // inner one.
    EXPECT_EQ(namesIn(temp.file("folder")), Names{"inside"});
}

TEST_F(AtomicFileTest, EmptyPathIsRefused) {
    testsupport::LogCapture log;
    EXPECT_FALSE(engine::AtomicFile::write("", "bytes"));
    // The buffer starts with a text of its own, so that a read which clears it before failing is
    // noticed.
    std::string bytes = "untouched";
    EXPECT_FALSE(engine::AtomicFile::read("", bytes));
    EXPECT_EQ(bytes, "untouched");
}

TEST_F(AtomicFileTest, ReadFailsWithoutTouchingTheBufferForMissingFileOrDirectory) {
    // The second path is the temporary folder itself. On POSIX systems a directory can be opened
    // for reading and fails only at the read, so this takes another way to the failure than the
    // missing file does.
    for (const std::string& path : {temp.file("absent"), temp.path()}) {
        SCOPED_TRACE(path);
        std::string bytes = "untouched";
        EXPECT_FALSE(engine::AtomicFile::read(path, bytes));
        EXPECT_EQ(bytes, "untouched");
    }
}

// A simulated game's throwaway folder: writes go straight into the file.
class InPlaceWriteTest : public AtomicFileTest {
protected:
    // The switch is global to AtomicFile, not part of a test. Setting it back in the destructor
    // covers tests left early by a failed ASSERT as well, so later tests get crash-safe writes
    // again.
    InPlaceWriteTest() { engine::AtomicFile::setCrashSafe(false); }
    ~InPlaceWriteTest() override { engine::AtomicFile::setCrashSafe(true); }
};

TEST_F(InPlaceWriteTest, ReplacesTheWholeFileWithNoTemporaryAndTellsTheListener) {
    std::vector<std::pair<std::string, int>> heard;
    // The listener is given the path and an error number, where 0 stands for a write that worked.
    engine::AtomicFile::setListener(
        [&heard](const std::string& path, int error) { heard.emplace_back(path, error); });
    const std::string path = temp.file("data.sav");

    ASSERT_TRUE(engine::AtomicFile::write(path, "a longer first version"));
    // Shorter than the first version: when the same file is written over in place, the old tail
    // has to be cut off.
    ASSERT_TRUE(engine::AtomicFile::write(path, "short"));
    engine::AtomicFile::setListener(nullptr);

    EXPECT_EQ(readPlain(path), "short") << "the longer old bytes are cut off";
    EXPECT_EQ(namesIn(temp.path()), Names{"data.sav"});
    // One entry for each write, in order, both without an error.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{path, 0}, {path, 0}}));
}

TEST_F(InPlaceWriteTest, NeverWritesThroughALinkOrIntoAnythingButARegularFile) {
    testsupport::LogCapture log;
    writePlain(temp.file("outside"), "not ours");
    fs::create_symlink(temp.file("outside"), temp.file("link"));
    fs::create_directory(temp.file("folder"));
    // Opening a FIFO for writing normally waits until someone opens it for reading, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(temp.file("fifo").c_str(), 0644), 0);
    // In turn: a link whose target is a regular file, a folder, a FIFO, and a path whose folder
    // does not exist. The link is the subtle one, as simply opening it would succeed and change
    // the file behind it.
    for (const char* name : {"link", "folder", "fifo", "missing/data.sav"}) {
        SCOPED_TRACE(name);
        log.clear();

        // A FIFO without a reader must not hold the write up.
        EXPECT_FALSE(engine::AtomicFile::write(temp.file(name), "new bytes"));
        EXPECT_THAT(log.lines(), ::testing::Contains(::testing::StartsWith("AtomicFile: cannot")));
    }
    // The refusal alone is not enough; the file behind the link must still have its old bytes, and
    // the link must still be a link.
    EXPECT_EQ(readPlain(temp.file("outside")), "not ours");
    EXPECT_TRUE(fs::is_symlink(temp.file("link")));
    EXPECT_TRUE(fs::is_directory(temp.file("folder")));
}

TEST_F(InPlaceWriteTest, CrashSafeWritesComeBackWhenSwitchedOn) {
    // Overrides what the fixture's constructor has just set, which shows that the switch works
    // both ways within one run.
    engine::AtomicFile::setCrashSafe(true);
    writePlain(temp.file("outside"), "not ours");
    fs::create_symlink(temp.file("outside"), temp.file("link"));

    // The crash-safe write replaces the link itself with a file of its own.
    ASSERT_TRUE(engine::AtomicFile::write(temp.file("link"), "new bytes"));

    // A rename acts on the link and not on what it points to. The name becomes a regular file with
    // the new bytes, and the file it used to point to keeps its own.
    EXPECT_FALSE(fs::is_symlink(temp.file("link")));
    EXPECT_EQ(readPlain(temp.file("link")), "new bytes");
    EXPECT_EQ(readPlain(temp.file("outside")), "not ours");
}

} // namespace
