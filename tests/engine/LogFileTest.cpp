// The log file: appending, rotation at its cap, and what it does with something other than a
// plain file of its own at its name.
#include "engine/services/LogFile.h"

#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::LogFile;
using testsupport::TempDirectory;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file is there.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// lstat looks at the name itself; stat would follow the link and describe its target. A missing
// name gives false.
bool isSymlink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Here too the link itself is examined, so a dangling link counts as existing although nothing
// stands behind it.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Nine characters and the line break: ten bytes a line, so a cap counts whole lines.
std::string lineNumbered(int number) {
    std::string text = "line " + std::to_string(number);
    text.resize(9, '.');
    return text;
}

// Both ends are included, so linesFrom(7, 7) is one line of ten bytes and linesFrom(1, 6) is
// sixty.
std::string linesFrom(int first, int last) {
    std::string text;
    for (int number = first; number <= last; ++number) {
        text += lineNumbered(number) + "\n";
    }
    return text;
}

class LogFileTest : public ::testing::Test {
protected:
    std::string current() const { return data.file(LogFile::kFileName); }
    std::string older() const { return data.file(LogFile::kOlderFileName); }

    // The log is opened in the first folder; the second holds what links point at, so a write that
    // followed a link shows up there.
    TempDirectory data;
    TempDirectory outside;
};

TEST_F(LogFileTest, AppendsToWhatAnEarlierRunWrote) {
    writePlain(current(), "earlier run\n");
    LogFile log;
    std::string reason;
    ASSERT_TRUE(log.open(data.path(), reason)) << reason;
    // The text is passed without a line break; the expected bytes below show that the log adds one
    // to each line.
    log.write("D/main: JNI_OnLoad: creating the application");
    log.write("--- log matrix ---");
    log.close();
    EXPECT_EQ(readAll(current()),
              "earlier run\nD/main: JNI_OnLoad: creating the application\n--- log matrix ---\n");
}

// Sixty bytes of cap hold six lines; the seventh starts a new file, and the second rotation
// replaces the first older file.
TEST_F(LogFileTest, PassingTheCapMovesTheFileToTheOlderNameReplacingTheOneThere) {
    writePlain(older(), "a log from long ago\n");
    LogFile log(60);
    std::string reason;
    ASSERT_TRUE(log.open(data.path(), reason)) << reason;
    for (int number = 1; number <= 7; ++number) {
        log.write(lineNumbered(number));
    }
    // The log is still open while the two files are read through streams of their own, so what it
    // has written must be flushed first.
    log.flush();
    EXPECT_EQ(readAll(older()), linesFrom(1, 6));
    EXPECT_EQ(readAll(current()), linesFrom(7, 7));

    for (int number = 8; number <= 15; ++number) {
        log.write(lineNumbered(number));
    }
    log.close();
    EXPECT_EQ(readAll(older()), linesFrom(7, 12));
    EXPECT_EQ(readAll(current()), linesFrom(13, 15));
}

TEST_F(LogFileTest, AFileAlreadyPastTheCapIsMovedAsideAtOpen) {
    writePlain(current(), linesFrom(1, 7));
    LogFile log(60);
    std::string reason;
    ASSERT_TRUE(log.open(data.path(), reason)) << reason;
    log.write(lineNumbered(8));
    log.close();
    EXPECT_EQ(readAll(older()), linesFrom(1, 7));
    EXPECT_EQ(readAll(current()), linesFrom(8, 8));
}

// A link at the older name is replaced as a name; what it points at is never written.
TEST_F(LogFileTest, RotationReplacesALinkAtTheOlderNameWithoutFollowingIt) {
    const std::string target = outside.file("precious.txt");
    writePlain(target, "a person's own file\n");
    ASSERT_EQ(::symlink(target.c_str(), older().c_str()), 0);
    LogFile log(60);
    std::string reason;
    ASSERT_TRUE(log.open(data.path(), reason)) << reason;
    for (int number = 1; number <= 7; ++number) {
        log.write(lineNumbered(number));
    }
    log.close();
    EXPECT_EQ(readAll(target), "a person's own file\n");
    EXPECT_FALSE(isSymlink(older()));
    EXPECT_EQ(readAll(older()), linesFrom(1, 6));
}

// A folder at the older name may hold a person's files: it stays, and the log still keeps to
// its cap by starting over.
TEST_F(LogFileTest, AFolderAtTheOlderNameIsLeftAndTheLogStaysWithinItsCap) {
    ASSERT_EQ(::mkdir(older().c_str(), 0755), 0);
    writePlain(older() + "/keep.txt", "kept");
    LogFile log(60);
    std::string reason;
    ASSERT_TRUE(log.open(data.path(), reason)) << reason;
    for (int number = 1; number <= 20; ++number) {
        log.write(lineNumbered(number));
    }
    log.close();
    EXPECT_EQ(readAll(older() + "/keep.txt"), "kept");
    EXPECT_LE(readAll(current()).size(), 60u);
    EXPECT_EQ(readAll(current()), linesFrom(19, 20));
}

// ---- What stands at the log's name ----

enum class Entry { eLinkToOutsideFile, eDanglingLink, eHardLinkToOutsideFile, eFifo, eFolder };

// One case: the name becomes the test's suffix, the entry selects what SetUp creates, and the
// reason is the exact text that open must give.
struct EntryCase {
    const char* name;
    Entry entry;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const EntryCase& entryCase, std::ostream* out) {
    *out << entryCase.name;
}

class LogFileEntryTest : public LogFileTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    void SetUp() override {
        // This file is made for every case, so the test can always compare its bytes. It must come
        // before the switch, because a hard link can only be made to an existing file.
        writePlain(outsideFile(), kOutsideBytes);
        switch (GetParam().entry) {
        case Entry::eLinkToOutsideFile:
            // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so
            // the test never runs against an entry that was not made.
            ASSERT_EQ(::symlink(outsideFile().c_str(), current().c_str()), 0);
            break;
        case Entry::eDanglingLink:
            // symlink does not need its target to exist, which is how the dangling link comes
            // about.
            ASSERT_EQ(::symlink(neverMade().c_str(), current().c_str()), 0);
            break;
        case Entry::eHardLinkToOutsideFile:
            ASSERT_EQ(::link(outsideFile().c_str(), current().c_str()), 0);
            break;
        case Entry::eFifo:
            ASSERT_TRUE(
                testsupport::SpecialFile::make(testsupport::SpecialFile::Kind::eFifo, current()));
            break;
        case Entry::eFolder:
            ASSERT_EQ(::mkdir(current().c_str(), 0755), 0);
            break;
        }
    }

    std::string outsideFile() const { return outside.file("precious.txt"); }
    std::string neverMade() const { return outside.file("never-made"); }
    static constexpr const char* kOutsideBytes = "a person's own file\n";
};

TEST_P(LogFileEntryTest, IsLeftAsItIsAndNothingOutsideIsWritten) {
    LogFile log;
    std::string reason;
    EXPECT_FALSE(log.open(data.path(), reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_FALSE(log.isOpen());
    // Writing and closing after a refused open must do nothing. With the hard link, any byte
    // written to the log's name would appear in the outside file, as both names share one content.
    log.write("D/main: JNI_OnLoad: creating the application");
    log.close();
    EXPECT_EQ(readAll(outsideFile()), kOutsideBytes);
    // Opening a dangling link for writing with creation allowed would make its target, so the
    // target must still be absent.
    EXPECT_FALSE(exists(neverMade()));
    EXPECT_TRUE(exists(current()));
    // The entry must not be moved aside as an overlong log would be.
    EXPECT_FALSE(exists(older()));
}

INSTANTIATE_TEST_SUITE_P(
    LogEntries, LogFileEntryTest,
    ::testing::Values(EntryCase{"LinkToOutsideFile", Entry::eLinkToOutsideFile,
                                "it is a symbolic link"},
                      EntryCase{"DanglingLink", Entry::eDanglingLink, "it is a symbolic link"},
                      EntryCase{"HardLinkToOutsideFile", Entry::eHardLinkToOutsideFile,
                                "it has other names (hard links)"},
                      EntryCase{"Fifo", Entry::eFifo, "it is not a regular file"},
                      EntryCase{"Folder", Entry::eFolder, "it is a folder"}),
    [](const ::testing::TestParamInfo<EntryCase>& param) { return std::string(param.param.name); });

} // namespace
