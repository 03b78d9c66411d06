// The data folder's lock over whatever may stand at its name: a regular file, a link to a file
// outside, a dangling link, a folder, a FIFO.
#include "app/DataFolderLock.h"

#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Result = DataFolderLock::Result;

// Puts one kind of entry at the lock's name, then lets several DataFolderLock objects compete for
// the same folder within one process. The fixture builds the entry in one temporary directory and
// keeps a file in a second one, which must come through unchanged. The test body takes the lock,
// tries it again while it is held, releases it and takes it once more. A separate test covers a
// folder that does not exist.
enum class Entry { eRegularFile, eLinkToOutsideFile, eDanglingLink, eFolder, eFifo };

// `first` is the result of the first acquire; the test body also branches on it.
struct LockCase {
    const char* name;
    Entry entry;
    Result first;
};

// A file that cannot be opened reads as an empty string, which differs from kOutsideBytes, so a
// lost file fails the comparison.
std::string readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// lstat looks at the name itself, so a link to a regular file does not count as one.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void PrintTo(const LockCase& lockCase, std::ostream* out) {
    *out << lockCase.name;
}

class DataFolderLockTest : public ::testing::TestWithParam<LockCase> {
protected:
    void SetUp() override {
        // Written for every entry, since the test body checks this file in each case.
        writePlain(outsideFile(), kOutsideBytes);
        const std::string lock = lockPath();
        switch (GetParam().entry) {
        case Entry::eRegularFile:
            writePlain(lock, "");
            break;
        case Entry::eLinkToOutsideFile:
            // A failed ASSERT in SetUp keeps the test body from running on a half-built folder.
            ASSERT_EQ(::symlink(outsideFile().c_str(), lock.c_str()), 0);
            break;
        case Entry::eDanglingLink:
            // Opening this link with O_CREAT would create its target, which the test body checks
            // for.
            ASSERT_EQ(::symlink(missingOutsideFile().c_str(), lock.c_str()), 0);
            break;
        case Entry::eFolder:
            ASSERT_EQ(::mkdir(lock.c_str(), 0755), 0);
            writePlain(lock + "/kept.txt", kOutsideBytes);
            break;
        case Entry::eFifo:
            // Opening a FIFO for one direction normally blocks until the other end opens, so a
            // plain open of the lock could hang here.
            ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
            break;
        }
    }

    std::string lockPath() const { return data.file(DataFolderLock::kFileName); }
    std::string outsideFile() const { return outside.file("precious.txt"); }
    std::string missingOutsideFile() const { return outside.file("never-made.txt"); }

    // Not empty, so that truncating the file would show.
    static constexpr const char* kOutsideBytes = "a person's own file\n";
    testsupport::TempDirectory data;
    testsupport::TempDirectory outside;
};

TEST_P(DataFolderLockTest, LocksOnlyAFileOfTheFolderAndLeavesEverythingOutsideAlone) {
    DataFolderLock first;
    std::string reason;
    EXPECT_EQ(first.acquire(data.path(), reason), GetParam().first) << reason;

    DataFolderLock second;
    std::string secondReason;
    // Must be refused even within one process; classic fcntl record locks belong to the process
    // and would let it in.
    const Result secondResult = second.acquire(data.path(), secondReason);
    if (GetParam().first == Result::eLocked) {
        EXPECT_TRUE(first.isHeld());
        EXPECT_EQ(secondResult, Result::eHeldElsewhere) << secondReason;
        // For the links and the FIFO this means a regular file now stands in their place.
        EXPECT_TRUE(isRegularFile(lockPath())) << "the lock is not on a file of the folder";
    } else {
        EXPECT_FALSE(first.isHeld());
        EXPECT_EQ(secondResult, GetParam().first);
        // The folder and what a person put in it stay.
        EXPECT_EQ(readPlain(lockPath() + "/kept.txt"), kOutsideBytes);
    }
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(readPlain(outsideFile()), kOutsideBytes);
    EXPECT_TRUE(isRegularFile(outsideFile()));
    EXPECT_NE(::access(missingOutsideFile().c_str(), F_OK), 0)
        << "the lock created the target of a link";

    // Free again once released: the next program takes it.
    first.release();
    DataFolderLock third;
    // `first` still exists, so it is release() and not the destructor that frees the lock. In the
    // folder case nothing was held, and the same refusal comes back.
    EXPECT_EQ(third.acquire(data.path(), reason), GetParam().first) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    LockFiles, DataFolderLockTest,
    ::testing::Values(LockCase{"RegularFile", Entry::eRegularFile, Result::eLocked},
                      LockCase{"LinkToOutsideFile", Entry::eLinkToOutsideFile, Result::eLocked},
                      LockCase{"DanglingLink", Entry::eDanglingLink, Result::eLocked},
                      LockCase{"Folder", Entry::eFolder, Result::eFolderInTheWay},
                      LockCase{"Fifo", Entry::eFifo, Result::eLocked}),
    [](const ::testing::TestParamInfo<LockCase>& caseInfo) {
        // gtest accepts only letters, digits and underscores here, and each name must be unique.
        return std::string(caseInfo.param.name);
    });

TEST(DataFolderLockFolderTest, AFolderThatIsNotThereIsUnavailableWithTheReason) {
    testsupport::TempDirectory data;
    DataFolderLock lock;
    std::string reason;
    // The missing folder is reported, with the system's text for ENOENT as the reason.
    EXPECT_EQ(lock.acquire(data.file("missing/"), reason), Result::eUnavailable);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(lock.isHeld());
}

} // namespace
