// Tests of the settings store: defaults, persistence on every set, types and damaged files.
#include "engine/services/SettingsStore.h"

#include "engine/services/DamagedFile.h"
#include "engine/services/FileUtils.h"
#include "support/LogCapture.h"
#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes the bytes past the store, so a test decides exactly what it will find. Truncation drops
// whatever the file held before, and the stream closes on return, so the bytes are in the file
// before the next open.
void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives an empty string, so a comparison with expected text fails
// rather than crashes.
std::string readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the shared writable directory at a test folder and forgets it afterwards.
class SharedWritablePath {
public:
    // The directory belongs to the shared FileUtils object, so it holds for every store in the
    // process while this object lives.
    explicit SharedWritablePath(const std::string& directory) {
        engine::FileUtils::shared().setWritablePath(directory);
    }
    // Sets a fixed value rather than the earlier one, so two of these must not overlap.
    ~SharedWritablePath() { engine::FileUtils::shared().setWritablePath(""); }
    SharedWritablePath(const SharedWritablePath&) = delete;
    SharedWritablePath& operator=(const SharedWritablePath&) = delete;
};

// Each test gets its own folder and a store already opened on a path where no file exists yet.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.open(path); }

    // A second store on the same file sees only what reached the disk.
    void reopen(engine::SettingsStore& other) const { other.open(path); }

    // The order of these members matters: path is built from temp, and destruction runs backwards,
    // so the store is gone before its folder.
    testsupport::TempDirectory temp;
    std::string path = temp.file("settings.json");
    engine::SettingsStore store;
};

TEST_F(SettingsStoreTest, MissingFileGivesTheDefaultsAndIsNotCreatedByReading) {
    // The defaults differ from call to call, so a store that returned a fixed value would fail.
    EXPECT_TRUE(store.getBool("sound_userdef", true));
    EXPECT_FALSE(store.getBool("tut_userdef", false));
    EXPECT_EQ(store.getInt("hiscore_userdef", 0), 0);
    EXPECT_EQ(store.getInt("screen_direction", -3), -3);
    EXPECT_FALSE(store.hasKey("sound_userdef"));
    EXPECT_EQ(store.path(), path);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    store.setBool("sound_userdef", false);
    store.setBool("tut_userdef", true);
    store.setInt("hiscore_userdef", 1234);
    // The two ends of int show that nothing is narrowed or clipped on the way to the file and
    // back.
    store.setInt("lowest", INT_MIN);
    store.setInt("highest", INT_MAX);

    engine::SettingsStore other;
    reopen(other);

    // Each default is the opposite of the stored value, so a key lost on the way could not pass
    // unnoticed.
    EXPECT_FALSE(other.getBool("sound_userdef", true));
    EXPECT_TRUE(other.getBool("tut_userdef", false));
    EXPECT_EQ(other.getInt("hiscore_userdef", 0), 1234);
    EXPECT_EQ(other.getInt("lowest", 0), INT_MIN);
    EXPECT_EQ(other.getInt("highest", 0), INT_MAX);
    EXPECT_TRUE(other.hasKey("tut_userdef"));
}

TEST_F(SettingsStoreTest, EverySetReachesTheFileAtOnce) {
    engine::SettingsStore other;

    store.setBool("music_userdef", false);
    reopen(other);
    EXPECT_FALSE(other.getBool("music_userdef", true));

    store.setInt("hiscore_userdef", 10);
    reopen(other);
    EXPECT_EQ(other.getInt("hiscore_userdef", 0), 10);
    // Writing one key must keep the others that are already in the file.
    EXPECT_FALSE(other.getBool("music_userdef", true));

    store.setInt("hiscore_userdef", 0);
    store.setBool("music_userdef", true);
    reopen(other);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(other.getInt("hiscore_userdef", -1), 0);
    EXPECT_TRUE(other.getBool("music_userdef", false));
}

TEST_F(SettingsStoreTest, FileHoldsJsonBooleansAndIntegers) {
    store.setBool("vibrate_userdef", true);
    store.setInt("hiscore_userdef", -42);

    const std::string text = readPlain(path);

    // The match includes the space after the colon and the bare word, so a value written in quotes
    // or as 1 would fail.
    EXPECT_THAT(text, ::testing::HasSubstr("\"vibrate_userdef\": true"));
    EXPECT_THAT(text, ::testing::HasSubstr("\"hiscore_userdef\": -42"));
}

TEST_F(SettingsStoreTest, ReadsAHandWrittenFile) {
    writePlain(path, R"({"sound_userdef": false, "hiscore_userdef": 77, "big": 2147483647})");
    // SetUp opened the store before this file was written, so it has to be opened again to see the
    // contents.
    store.open(path);

    EXPECT_FALSE(store.getBool("sound_userdef", true));
    EXPECT_EQ(store.getInt("hiscore_userdef", 0), 77);
    EXPECT_EQ(store.getInt("big", 0), INT_MAX);
}

TEST_F(SettingsStoreTest, ValueOfTheOtherTypeGivesTheDefault) {
    store.setInt("hiscore_userdef", 1);
    store.setBool("tut_userdef", true);

    // Asking with both defaults proves that the caller's value comes back: a stored 1 converted to
    // a boolean would give true here.
    EXPECT_FALSE(store.getBool("hiscore_userdef", false));
    EXPECT_TRUE(store.getBool("hiscore_userdef", true));
    EXPECT_EQ(store.getInt("tut_userdef", 5), 5);
    // The key still counts as present, although reading it as the other type gives the default.
    EXPECT_TRUE(store.hasKey("hiscore_userdef"));

    engine::SettingsStore other;
    reopen(other);
    EXPECT_FALSE(other.getBool("hiscore_userdef", false));
    EXPECT_EQ(other.getInt("tut_userdef", 5), 5);
}

TEST_F(SettingsStoreTest, SetReplacesTheTypeOfAKey) {
    store.setInt("flag", 3);
    store.setBool("flag", true);

    engine::SettingsStore other;
    reopen(other);
    EXPECT_TRUE(other.getBool("flag", false));
    // The integer 3 must be gone as well: a key has one value of one type, and the last set
    // decides which.
    EXPECT_EQ(other.getInt("flag", -1), -1);
}

TEST_F(SettingsStoreTest, MalformedFileIsLoggedOnceAndTreatedAsEmpty) {
    // A word cut short, an empty file, valid JSON whose top level is an array, a string or a
    // number, and bytes that are not valid UTF-8.
    const char* contents[] = {
        "{\"sound_userdef\": fals", "", "[true, 1]", "\"sound_userdef\"", "12", "\xff\xfe{}",
    };
    for (const char* text : contents) {
        SCOPED_TRACE(text);
        writePlain(path, text);
        testsupport::LogCapture log;

        store.open(path);

        // This has to be an ASSERT, as the next check reads the first line. The capture is made
        // anew for each text, so the count covers one open.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0],
                    ::testing::StartsWith("SettingsStore: ignoring unreadable settings file " +
                                          path + ": "));
        EXPECT_TRUE(store.getBool("sound_userdef", true));
        EXPECT_FALSE(store.hasKey("sound_userdef"));
    }
}

TEST_F(SettingsStoreTest, MalformedFileIsReplacedByTheNextWrite) {
    writePlain(path, "{broken");
    testsupport::LogCapture log;
    store.open(path);

    store.setInt("hiscore_userdef", 9);

    engine::SettingsStore other;
    // Drops the message about the broken file, so that what follows judges the rewritten one
    // alone.
    log.clear();
    reopen(other);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(other.getInt("hiscore_userdef", 0), 9);
}

TEST_F(SettingsStoreTest, EntriesThatAreNeitherBooleanNorIntegerAreSkipped) {
    // The two large numbers lie just outside a 32-bit type: 4294967296 is 2^32 and would be cut to
    // 0, and -2147483649 is one below INT_MIN and would wrap to INT_MAX.
    writePlain(path, R"({"kept": 3, "real": 1.5, "text": "on", "huge": 4294967296,
                       "below": -2147483649, "list": [1], "nothing": null})");
    testsupport::LogCapture log;

    store.open(path);

    EXPECT_EQ(store.getInt("kept", 0), 3);
    for (const char* key : {"real", "text", "huge", "below", "list", "nothing"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.hasKey(key));
        // No conversion of these entries would give -7, so a truncated 1.5 or a wrapped number
        // shows up.
        EXPECT_EQ(store.getInt(key, -7), -7);
        EXPECT_TRUE(log.contains("SettingsStore: ignoring setting \"" + std::string(key) +
                                 "\" in " + path + ": not a boolean or an integer"));
    }
}

TEST_F(SettingsStoreTest, UnreadablePathIsLoggedAndTreatedAsEmpty) {
    fs::create_directory(path);
    testsupport::LogCapture log;

    store.open(path);

    EXPECT_TRUE(log.contains("SettingsStore: ignoring unreadable settings file " + path +
                             ": not a regular file (a directory); left it in place"));
    EXPECT_EQ(store.getInt("hiscore_userdef", 4), 4);
}

// Nothing in place of the file can hold up the start or be read whole. A regular file is moved
// aside whole; a FIFO or a directory is left where it is, as nothing in it can be kept.
TEST_F(SettingsStoreTest, SpecialFilesAreLoggedOnceAndTheStoreStartsEmpty) {
    using testsupport::SpecialFile;
    // keptSize is compared only when movedAside is set. It has 64 bits because the oversized
    // file's 2147483648 bytes are one more than a 32-bit int can hold.
    struct Case {
        SpecialFile::Kind kind;
        std::string reason;
        bool movedAside;
        std::int64_t keptSize;
    };
    const std::string damaged = engine::DamagedFile::pathFor(path);
    const Case cases[] = {
        {SpecialFile::Kind::eFifo, "not a regular file (a FIFO); left it in place", false, 0},
        {SpecialFile::Kind::eDirectory, "not a regular file (a directory); left it in place", false,
         0},
        {SpecialFile::Kind::eOversized,
         "too large: 2147483648 bytes, the limit is 1048576; kept it as " + damaged, true,
         SpecialFile::kOversizedBytes},
        {SpecialFile::Kind::eEmpty, "not valid JSON; kept it as " + damaged, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SpecialFile::nameOf(c.kind));
        // A FIFO or directory from the round before is still in place, and a copy moved aside
        // would make the later check for one pass or fail wrongly, so both paths are cleared
        // first.
        fs::remove_all(path);
        fs::remove(damaged);
        ASSERT_TRUE(SpecialFile::make(c.kind, path));
        testsupport::LogCapture log;

        store.open(path);

        // Comparing the whole list checks the wording and also that there is exactly one line.
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"SettingsStore: ignoring unreadable settings file " +
                                           path + ": " + c.reason});
        EXPECT_FALSE(store.hasKey("sound_userdef"));
        EXPECT_TRUE(store.getBool("sound_userdef", true));
        EXPECT_EQ(fs::exists(damaged), c.movedAside);
        EXPECT_EQ(fs::exists(path), !c.movedAside);
        if (c.movedAside) {
            // An equal size shows that the file was moved whole, not cut at the limit.
            EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(damaged)), c.keptSize);
        }
    }
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsItWasReplacingAnOlderCopy) {
    const std::string damaged = engine::DamagedFile::pathFor(path);
    // An older copy is already there, so the move must replace it instead of failing or keeping
    // the old one.
    writePlain(damaged, "an older damaged copy");
    // The text breaks off inside the third key. The two complete entries before it do not save the
    // file, which is rejected as a whole.
    const std::string broken = R"({"hiscore_userdef": 5000, "tut_userdef": true, "sound)";
    writePlain(path, broken);
    testsupport::LogCapture log;

    store.open(path);

    EXPECT_EQ(readPlain(damaged), broken);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"SettingsStore: ignoring unreadable settings "
                                       "file " +
                                       path + ": not valid JSON; kept it as " + damaged});
    store.setBool("sound_userdef", false);
    EXPECT_EQ(readPlain(damaged), broken) << "the next write leaves the copy alone";
    engine::SettingsStore other;
    reopen(other);
    EXPECT_FALSE(other.getBool("sound_userdef", true));
}

// Entries of the wrong type are skipped, the others are used, the file stays in place and a
// copy keeps the skipped ones from the next write.
TEST_F(SettingsStoreTest, AFileWithSomeBadEntriesIsUsedAndCopied) {
    // The score is a number in quotes, which makes it a string and therefore a skipped entry,
    // while the boolean beside it is usable.
    const std::string text = R"({"hiscore_userdef": "5000", "tut_userdef": true})";
    writePlain(path, text);
    testsupport::LogCapture log;

    store.open(path);

    EXPECT_TRUE(store.getBool("tut_userdef", false));
    EXPECT_FALSE(store.hasKey("hiscore_userdef"));
    EXPECT_EQ(readPlain(path), text);
    EXPECT_EQ(readPlain(engine::DamagedFile::pathFor(path)), text);
    EXPECT_TRUE(log.contains("SettingsStore: some settings in " + path +
                             " were ignored; kept a copy as " +
                             engine::DamagedFile::pathFor(path)));
}

TEST_F(SettingsStoreTest, FlushReportsWhetherTheWriteSucceeded) {
    // Nothing has been set yet, and flush still creates the file.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(path));

    // A plain file takes the name of the parent directory, so nothing can be created beneath it
    // and every write there fails.
    writePlain(temp.file("plain"), "a file where a directory should be");
    testsupport::LogCapture log;
    engine::SettingsStore unwritable;
    unwritable.open(temp.file("plain/settings.json"));

    unwritable.setBool("sound_userdef", false);

    EXPECT_FALSE(unwritable.flush());
    // The value stays usable in memory even though it could not be written.
    EXPECT_FALSE(unwritable.getBool("sound_userdef", true));
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(SettingsStoreTest, CloseForgetsTheValuesUntilTheFileIsOpenedAgain) {
    // Must come before close, because a closed store reports a path inside the writable directory
    // instead of the one it was opened with.
    const SharedWritablePath writable(temp.file("data"));
    store.setInt("hiscore_userdef", 5);

    store.close();

    EXPECT_EQ(store.path(), temp.file("data/") + engine::SettingsStore::kFileName);
    EXPECT_FALSE(store.hasKey("hiscore_userdef"));
    store.open(path);
    // The 5 can only come from the disk, as close has dropped the values held in memory.
    EXPECT_EQ(store.getInt("hiscore_userdef", 0), 5);
}

TEST_F(SettingsStoreTest, FirstAccessOpensTheFileInTheWritableDirectory) {
    // Declared before the stores, so it outlives them and the directory stays set until both are
    // destroyed.
    const SharedWritablePath writable(temp.file("data"));
    engine::SettingsStore first;
    // There is no call to open: the first set has to find and open the file by itself.
    first.setBool("adstut_userdef", true);

    engine::SettingsStore second;
    // A separate store shares no memory with the first, so the value must have gone through the
    // file, again without a call to open.
    EXPECT_TRUE(second.getBool("adstut_userdef", false));
    EXPECT_TRUE(fs::exists(temp.file("data/settings.json")));
}

} // namespace
