// The bounded reader: only regular files are read, never more than the limit, and nothing that
// is not a file can make a read wait.
#include "engine/services/BoundedFileReader.h"

#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::BoundedFileReader;
using Status = BoundedFileReader::Status;
using testsupport::SpecialFile;

// Runs BoundedFileReader::read over files, links and special nodes, and checks the status, the
// reason text and the output bytes together. Paths are made in the fixture's TempDirectory, by
// writePlain for exact contents or by SpecialFile for the empty, oversized, FIFO and directory
// cases. The first test drives a table with a limit of 512 bytes; the other two look at what is
// left in a FIFO after a refusal and at a read without a limit.
void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class BoundedFileReaderTest : public ::testing::Test {
protected:
    testsupport::TempDirectory temp;
};

TEST_F(BoundedFileReaderTest, EveryKindOfPathGivesItsStatusAndReason) {
    constexpr std::size_t kLimit = 512;
    struct Case {
        const char* what;
        // Called inside the loop, so each row's file comes into being only when that row runs.
        std::function<std::string()> make; // returns the path to read
        Status status;
        // Empty for eOk and also for eMissing: an absent file is told by its status alone, with no
        // reason text.
        std::string whyNot;
        std::string bytes; // on eOk
    };
    // 512 bytes fill the limit exactly and must still be read; one more byte gives the 513 named
    // in the reason of the next row.
    const std::string exact(kLimit, 'x');
    const Case cases[] = {
        {"missing", [&] { return temp.file("absent"); }, Status::eMissing, "", ""},
        {"empty",
         [&] {
             SpecialFile::make(SpecialFile::Kind::eEmpty, temp.file("empty"));
             return temp.file("empty");
         },
         Status::eOk, "", ""},
        {"exactly the limit",
         [&] {
             writePlain(temp.file("exact"), exact);
             return temp.file("exact");
         },
         Status::eOk, "", exact},
        {"one byte over the limit",
         [&] {
             writePlain(temp.file("over"), exact + "y");
             return temp.file("over");
         },
         Status::eTooLarge, "too large: 513 bytes, the limit is 512", ""},
        {"2 GiB",
         [&] {
             // 2147483648 is 2^31, one more than a signed 32-bit integer can hold, so the size in
             // the reason also shows that it is not cut to 32 bits.
             SpecialFile::make(SpecialFile::Kind::eOversized, temp.file("huge"));
             return temp.file("huge");
         },
         Status::eTooLarge, "too large: 2147483648 bytes, the limit is 512", ""},
        {"FIFO without a writer",
         [&] {
             // A plain blocking open of a FIFO for reading waits for a writer, so a reader that
             // did this would hang here instead of failing the check.
             SpecialFile::make(SpecialFile::Kind::eFifo, temp.file("fifo"));
             return temp.file("fifo");
         },
         Status::eNotRegular, "not a regular file (a FIFO)", ""},
        {"directory",
         [&] {
             SpecialFile::make(SpecialFile::Kind::eDirectory, temp.file("folder"));
             return temp.file("folder");
         },
         Status::eNotRegular, "not a regular file (a directory)", ""},
        {"character device", [] { return std::string("/dev/null"); }, Status::eNotRegular,
         "not a regular file (a character device)", ""},
        {"link to a regular file",
         [&] {
             writePlain(temp.file("target"), "linked");
             // Links are followed: the status and the bytes are those of the target, here and in
             // the FIFO link row below.
             fs::create_symlink(temp.file("target"), temp.file("link"));
             return temp.file("link");
         },
         Status::eOk, "", "linked"},
        {"link to a FIFO",
         [&] {
             SpecialFile::make(SpecialFile::Kind::eFifo, temp.file("fifo2"));
             fs::create_symlink(temp.file("fifo2"), temp.file("fifolink"));
             return temp.file("fifolink");
         },
         Status::eNotRegular, "not a regular file (a FIFO)", ""},
        {"parent is a regular file",
         [&] {
             // Going through a file as if it were a folder fails with "Not a directory" and not
             // with "No such file", which is why this row expects eUnreadable and not eMissing.
             writePlain(temp.file("plain"), "a file");
             return temp.file("plain/inside");
         },
         Status::eUnreadable, "cannot be opened: Not a directory", ""},
        {"empty path", [] { return std::string(); }, Status::eUnreadable, "the path is empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        // Both outputs start with old content. The reason must be replaced in every row, even by
        // an empty text, while the bytes may change only on eOk.
        std::string bytes = "untouched";
        std::string whyNot = "stale reason";

        EXPECT_EQ(BoundedFileReader::read(path, kLimit, bytes, whyNot), c.status);

        EXPECT_EQ(whyNot, c.whyNot);
        // For the empty file this means that "untouched" has to be replaced by an empty string.
        EXPECT_EQ(bytes, c.status == Status::eOk ? c.bytes : "untouched");
    }
}

// A writer on the other end makes no difference: a FIFO is refused before anything is read.
TEST_F(BoundedFileReaderTest, FifoWithAWriterIsRefusedUnread) {
    const std::string path = temp.file("fifo");
    ASSERT_TRUE(SpecialFile::make(SpecialFile::Kind::eFifo, path));
    // Read and write access never waits on a FIFO, and keeps a writer on it.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // Two bytes fit in the pipe's buffer, so they wait there as something the reader could wrongly
    // take.
    ASSERT_EQ(::write(writer, "{}", 2), 2);
    std::string bytes;
    std::string whyNot;

    EXPECT_EQ(BoundedFileReader::read(path, BoundedFileReader::kJsonLimit, bytes, whyNot),
              Status::eNotRegular);

    // The descriptor is open for reading too, so it can count what is left. Had the bytes been
    // taken, O_NONBLOCK would make this read fail at once instead of waiting.
    char pending[4] = {};
    EXPECT_EQ(::read(writer, pending, sizeof pending), 2) << "the reader took nothing out";
    ::close(writer);
}

TEST_F(BoundedFileReaderTest, WithoutALimitALargeFileIsReadWhole) {
    // 3145735 bytes: the 7 beyond 3 MiB leave a partial last block for any power-of-two block
    // size.
    std::string large(3 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        // The pattern repeats every 253 bytes, which is no power of two, so a block of such a size
        // that is lost, doubled or swapped does not match its place. It also contains zero bytes.
        large[i] = static_cast<char>(i * 13 % 253);
    }
    writePlain(temp.file("large"), large);
    std::string bytes;
    std::string whyNot;

    ASSERT_EQ(
        BoundedFileReader::read(temp.file("large"), BoundedFileReader::kNoLimit, bytes, whyNot),
        Status::eOk);
    EXPECT_EQ(bytes, large);
    // The same file with a limit one byte below its size is refused, so it was kNoLimit that let
    // it through above.
    EXPECT_EQ(BoundedFileReader::read(temp.file("large"), large.size() - 1, bytes, whyNot),
              Status::eTooLarge);
}

} // namespace
