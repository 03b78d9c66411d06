// Tests of whole-file reads and crash-safe writes: replacement, stale temporaries, failures.
#include "engine/services/AtomicFile.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AtomicFileTest : public ::testing::Test {
protected:
    testsupport::TempDirectory temp;
};

TEST_F(AtomicFileTest, WritesBytesExactlyAndReadsThemBack) {
    const std::string path = temp.file("data.sav");
    const std::string bytes("\x01\x00\xff\r\n\x00z", 7);

    ASSERT_TRUE(engine::AtomicFile::write(path, bytes));

    EXPECT_EQ(readPlain(path), bytes);
    std::string read;
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, bytes);
}

TEST_F(AtomicFileTest, WritesEmptyAndLargeContents) {
    const std::string path = temp.file("blob");
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 31 % 251);
    }

    ASSERT_TRUE(engine::AtomicFile::write(path, large));
    std::string read;
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, large);

    ASSERT_TRUE(engine::AtomicFile::write(path, std::string()));
    ASSERT_TRUE(engine::AtomicFile::read(path, read));
    EXPECT_EQ(read, "");
}

TEST_F(AtomicFileTest, ReplacesExistingContentAndLeavesNoTemporaryFile) {
    const std::string path = temp.file("settings.json");
    writePlain(path, "old content that is longer than the new one");

    ASSERT_TRUE(engine::AtomicFile::write(path, "new"));

    EXPECT_EQ(readPlain(path), "new");
    EXPECT_FALSE(fs::exists(engine::AtomicFile::temporaryPathFor(path)));
}

TEST_F(AtomicFileTest, TemporaryFileLiesBesideTheTarget) {
    const std::string path = temp.file("data.sav");
    const fs::path temporary = engine::AtomicFile::temporaryPathFor(path);
    EXPECT_EQ(temporary.parent_path(), fs::path(path).parent_path());
    EXPECT_NE(temporary, fs::path(path));
}

TEST_F(AtomicFileTest, StaleTemporaryFileFromACrashIsReplaced) {
    const std::string path = temp.file("data.sav");
    const std::string temporary = engine::AtomicFile::temporaryPathFor(path);
    writePlain(path, "previous");
    writePlain(temporary, "half-written garbage left by a crash, longer than the new content");

    ASSERT_TRUE(engine::AtomicFile::write(path, "fresh"));

    EXPECT_EQ(readPlain(path), "fresh");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(AtomicFileTest, FailureReturnsFalseKeepsTheOldFileAndRemovesTheTemporary) {
    testsupport::LogCapture log;
    writePlain(temp.file("plain"), "a regular file, not a directory");
    writePlain(temp.file("kept"), "old bytes");
    fs::create_directory(engine::AtomicFile::temporaryPathFor(temp.file("kept")));
    fs::create_directory(temp.file("folder"));
    writePlain(temp.file("folder/inside"), "inside");

    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"parent directory missing", temp.file("missing/data.sav")},
        {"parent is a regular file", temp.file("plain/data.sav")},
        {"temporary path taken by a directory", temp.file("kept")},
        {"target is a directory", temp.file("folder")},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.what);
        log.clear();

        EXPECT_FALSE(engine::AtomicFile::write(failing.path, "new bytes"));

        EXPECT_THAT(log.lines(), ::testing::Contains(::testing::StartsWith("AtomicFile: cannot")));
    }
    EXPECT_FALSE(fs::exists(temp.file("missing")));
    EXPECT_EQ(readPlain(temp.file("plain")), "a regular file, not a directory");
    EXPECT_EQ(readPlain(temp.file("kept")), "old bytes");
    EXPECT_TRUE(fs::is_directory(temp.file("folder")));
    EXPECT_EQ(readPlain(temp.file("folder/inside")), "inside");
    EXPECT_FALSE(fs::exists(engine::AtomicFile::temporaryPathFor(temp.file("folder"))));
}

TEST_F(AtomicFileTest, EmptyPathIsRefused) {
    testsupport::LogCapture log;
    EXPECT_FALSE(engine::AtomicFile::write("", "bytes"));
    std::string bytes = "untouched";
    EXPECT_FALSE(engine::AtomicFile::read("", bytes));
    EXPECT_EQ(bytes, "untouched");
}

TEST_F(AtomicFileTest, ReadFailsWithoutTouchingTheBufferForMissingFileOrDirectory) {
    for (const std::string& path : {temp.file("absent"), temp.path()}) {
        SCOPED_TRACE(path);
        std::string bytes = "untouched";
        EXPECT_FALSE(engine::AtomicFile::read(path, bytes));
        EXPECT_EQ(bytes, "untouched");
    }
}

} // namespace
