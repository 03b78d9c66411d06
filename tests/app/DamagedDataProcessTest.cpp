// The real program started on a damaged, missing or special settings.json or data.sav: the game
// in progress and the best score survive, a refused file is kept aside with its bytes, and the
// terminal says so once.
#include "app/ChildProgram.h"
#include "engine/services/DamagedFile.h"
#include "state/SaveFile.h"
#include "support/BoardText.h"
#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;
using testsupport::SpecialFile;

constexpr const char* kSettings = "settings.json";
constexpr const char* kSave = "data.sav";

// The player's files before the damage: a game in progress with a best above the settings' copy.
constexpr int kSavedScore = 225;
constexpr int kSavedBest = 1264;
const std::string kGoodSettings =
    R"({"hiscore_userdef": 1000, "tut_userdef": true, "adstut_userdef": true, "sound_userdef": false})";

std::string goodSave() {
    SavedGame game;
    game.board = testsupport::boardOf({"......", "......", "..3...", "..2...", "1.4...", "55...."});
    game.freeBlockCount = game.board.getFreeBlockCount();
    game.waitingQueueArea.setGroup(0, testsupport::pieceOf("1"));
    game.waitingQueueArea.setGroup(1, testsupport::pieceOf("23"));
    game.waitingQueueArea.setGroup(2, testsupport::pieceOf("4"));
    game.creatableNum = 5;
    game.currScore = kSavedScore;
    game.hiScore = kSavedBest;
    return SaveFile::encode(game);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What is put in place of the file.
enum class Damage {
    eMissing,      // deleted
    eBytes,        // replaced by `bytes`
    eCutTo,        // the first `size` bytes of the good file
    eOneByteMore,  // the good file and one byte more
    eDirectory,    // a directory in its place
    eFifo,         // a FIFO in its place
    eSparse,       // a sparse file of `size` bytes
    eUnreadable,   // the good file with mode 000
    eNoTutorialKey // settings without "tut_userdef"
};

struct DamagedStart {
    const char* name;
    const char* file;
    Damage damage;
    std::string bytes;
    std::size_t size;
    // The settings.json beside a damaged data.sav; null: none.
    const char* otherSettings;
    // What the start must show: the script's checks.
    std::string checks;
    // The copy "<file>.damaged" is made with the bytes that were in place.
    bool keptAside;
    // The one terminal line expected, after "fusecell: "; empty: none about the file.
    std::string notice;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const DamagedStart& c, std::ostream* out) {
    *out << c.name;
}

// The game in progress is resumed with the higher best, and the tutorial is done for good.
const std::string kResumed = "expect score 225\nexpect best 1264\nexpect free 30\n"
                             "expect setting tut_userdef true\nexpect setting hiscore_userdef "
                             "1264\n";
// A new game with the settings' best.
const std::string kNewGame =
    "expect score 0\nexpect best 1000\nexpect free 36\nexpect setting tut_userdef true\n";

std::string settingsNotice(const std::string& reason, const std::string& kept) {
    return "could not read the settings <dir>settings.json (" + reason + "); " + kept +
           "; starting from the default settings";
}

std::string saveNotice(const std::string& reason, const std::string& kept) {
    return "could not read the saved game <dir>data.sav (" + reason + "); " + kept +
           "; starting a new game";
}

const std::string kKeptSettings = "kept it as <dir>settings.json.damaged";
const std::string kKeptSave = "kept it as <dir>data.sav.damaged";

std::vector<DamagedStart> damagedStarts() {
    const std::string good = goodSave();
    std::string flagTwo = good;
    flagTwo[SaveFile::kOffsetGameOver] = 2;
    return {
        {"SettingsCutTo20Bytes", kSettings, Damage::eCutTo, "", 20, nullptr, kResumed, true,
         settingsNotice("not valid JSON", kKeptSettings)},
        {"SettingsEmpty", kSettings, Damage::eBytes, "", 0, nullptr, kResumed, true,
         settingsNotice("not valid JSON", kKeptSettings)},
        {"SettingsMissing", kSettings, Damage::eMissing, "", 0, nullptr, kResumed, false, ""},
        {"SettingsNotJson", kSettings, Damage::eBytes, "tut_userdef = true\n", 0, nullptr, kResumed,
         true, settingsNotice("not valid JSON", kKeptSettings)},
        {"SettingsNotAnObject", kSettings, Damage::eBytes, "[true, 1000]", 0, nullptr, kResumed,
         true, settingsNotice("not a JSON object", kKeptSettings)},
        {"SettingsOfWrongTypes", kSettings, Damage::eBytes,
         R"({"tut_userdef": "yes", "hiscore_userdef": 1000.5, "sound_userdef": false})", 0, nullptr,
         kResumed, true,
         "some settings in <dir>settings.json could not be read; kept a copy as "
         "<dir>settings.json.damaged"},
        {"SettingsADirectory", kSettings, Damage::eDirectory, "", 0, nullptr, kResumed, false,
         settingsNotice("not a regular file (a directory)", "left it in place")},
        {"SettingsUnreadable", kSettings, Damage::eUnreadable, "", 0, nullptr, kResumed, true,
         settingsNotice("cannot be opened: Permission denied", kKeptSettings)},
        {"SettingsWithoutTheTutorialKey", kSettings, Damage::eNoTutorialKey, "", 0, nullptr,
         kResumed, false, ""},

        {"SaveOneByteTooMany", kSave, Damage::eOneByteMore, "", 0, kGoodSettings.c_str(), kNewGame,
         true, saveNotice("it is 512 bytes, not 511", kKeptSave)},
        {"SaveWithAFlagOf2", kSave, Damage::eBytes, flagTwo, 0, kGoodSettings.c_str(), kNewGame,
         true, saveNotice("game over flag is 2, not 0 or 1", kKeptSave)},
        {"SaveEmpty", kSave, Damage::eBytes, "", 0, kGoodSettings.c_str(), kNewGame, true,
         saveNotice("it is 0 bytes, not 511", kKeptSave)},
        {"SaveCutTo500Bytes", kSave, Damage::eCutTo, "", 500, kGoodSettings.c_str(), kNewGame, true,
         saveNotice("it is 500 bytes, not 511", kKeptSave)},
        {"SaveUnreadable", kSave, Damage::eUnreadable, "", 0, kGoodSettings.c_str(), kNewGame, true,
         saveNotice("cannot be opened: Permission denied", kKeptSave)},
        {"SaveAFifo", kSave, Damage::eFifo, "", 0, kGoodSettings.c_str(), kNewGame, false,
         saveNotice("not a regular file (a FIFO)", "left it in place")},
        {"SaveADirectory", kSave, Damage::eDirectory, "", 0, kGoodSettings.c_str(), kNewGame, false,
         saveNotice("not a regular file (a directory)", "left it in place")},
        {"Save200Megabytes", kSave, Damage::eSparse, "", 200u << 20, kGoodSettings.c_str(),
         kNewGame, true, saveNotice("too large: 209715200 bytes, the limit is 512", kKeptSave)},
        {"SaveMissing", kSave, Damage::eMissing, "", 0, kGoodSettings.c_str(), kNewGame, false, ""},
        // Nothing says the tutorial was done: it is played, and its end must not replace the
        // refused file.
        {"SaveDamagedWithoutSettings", kSave, Damage::eOneByteMore, "", 0, nullptr,
         "expect free 33\nexpect score 0\n", true,
         saveNotice("it is 512 bytes, not 511", kKeptSave)},
    };
}

std::string withFolder(std::string text, const std::string& folder) {
    const std::string marker = "<dir>";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
        text.replace(at, marker.size(), folder);
    }
    return text;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class DamagedDataProcessTest : public ::testing::TestWithParam<DamagedStart> {
protected:
    // Puts the case's damage in place of the file; false when the system refuses.
    bool damage(const DamagedStart& c, const std::string& path, const std::string& good) {
        switch (c.damage) {
        case Damage::eMissing:
            return fs::remove(path);
        case Damage::eBytes:
            writeFile(path, c.bytes);
            return true;
        case Damage::eCutTo:
            writeFile(path, good.substr(0, c.size));
            return true;
        case Damage::eOneByteMore:
            writeFile(path, good + '\0');
            return true;
        case Damage::eDirectory:
            return fs::remove(path) && SpecialFile::make(SpecialFile::Kind::eDirectory, path);
        case Damage::eFifo:
            return fs::remove(path) && SpecialFile::make(SpecialFile::Kind::eFifo, path);
        case Damage::eSparse:
            return SpecialFile::makeSparse(path, static_cast<std::int64_t>(c.size));
        case Damage::eUnreadable:
            return ::chmod(path.c_str(), 0) == 0;
        case Damage::eNoTutorialKey:
            writeFile(path, R"({"hiscore_userdef": 1000, "sound_userdef": false})");
            return true;
        }
        return false;
    }
};

TEST_P(DamagedDataProcessTest, TheGameAndTheBestSurviveAndARefusedFileIsKeptAside) {
    const DamagedStart& c = GetParam();
    if (c.damage == Damage::eUnreadable && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root, a file of mode 000 can still be read";
    }
    testsupport::TempDirectory data;
    const std::string folder = data.file("data/");
    fs::create_directories(folder);
    const bool damagesSettings = std::string(c.file) == kSettings;
    const std::string good = damagesSettings ? kGoodSettings : goodSave();
    writeFile(folder + kSave, goodSave());
    if (damagesSettings || c.otherSettings != nullptr) {
        writeFile(folder + kSettings, damagesSettings ? kGoodSettings : c.otherSettings);
    }
    const std::string path = folder + c.file;
    ASSERT_TRUE(damage(c, path, good));
    std::optional<std::string> damagedBytes;
    if (fs::is_regular_file(path) && c.damage != Damage::eSparse) {
        ::chmod(path.c_str(), 0600);
        damagedBytes = readWholeFile(path);
        if (c.damage == Damage::eUnreadable) {
            ::chmod(path.c_str(), 0);
        }
    }
    const std::string script = data.file("checks.script");
    writeFile(script, "tick 5\n" + c.checks);

    const std::string log = data.file("out.log");
    const int exitCode = runToEnd({"--script", script, "--data-dir", folder, "--resources",
                                   ChildProgram::repositoryRoot(), "--seed", "5"},
                                  kNoDisplay, log);
    const std::string output = readWholeFile(log);
    EXPECT_EQ(exitCode, 0) << output;

    const std::string kept = engine::DamagedFile::pathFor(path);
    EXPECT_EQ(fs::exists(fs::symlink_status(kept)), c.keptAside) << kept;
    if (c.keptAside && damagedBytes) {
        ::chmod(kept.c_str(), 0600);
        EXPECT_EQ(readWholeFile(kept), *damagedBytes);
    }
    if (c.keptAside && c.damage == Damage::eSparse) {
        EXPECT_EQ(fs::file_size(kept), c.size);
    }
    if (c.notice.empty()) {
        EXPECT_EQ(countOf(output, "fusecell: could not read"), 0u) << output;
        EXPECT_EQ(countOf(output, "fusecell: some settings"), 0u) << output;
    } else {
        const std::string notice = "fusecell: " + withFolder(c.notice, folder) + "\n";
        EXPECT_EQ(countOf(output, notice), 1u) << "expected once: " << notice << output;
        EXPECT_EQ(countOf(output, "fusecell: could not read") +
                      countOf(output, "fusecell: some settings"),
                  1u)
            << output;
    }
    if (damagesSettings) {
        // Nothing the start wrote took the game in progress away.
        EXPECT_EQ(readWholeFile(folder + kSave), goodSave());
    }
    if (damagesSettings && c.damage != Damage::eDirectory) {
        const std::string settings = readWholeFile(folder + kSettings);
        EXPECT_NE(settings.find("\"tut_userdef\": true"), std::string::npos) << settings;
        EXPECT_NE(settings.find("\"hiscore_userdef\": 1264"), std::string::npos) << settings;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataProcessTest, ::testing::ValuesIn(damagedStarts()),
                         [](const ::testing::TestParamInfo<DamagedStart>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

} // namespace
