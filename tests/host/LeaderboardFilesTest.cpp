// The leaderboard's file: damaged and special files are kept aside with one notice saying why,
// partly usable ones keep their good scores and a copy, and links never lead a write out of the
// data folder.
#include "HostTestSupport.h"
#include "engine/services/DamagedFile.h"
#include "host/LocalLeaderboard.h"
#include "support/SpecialFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::AdsMode;
using host::LocalLeaderboard;
using Lines = std::vector<std::string>;
using Scores = std::vector<int64_t>;

// The inode of the file at `path` without following a link; 0 when there is nothing.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class LeaderboardFilesTest : public hosttest::HostTest {
protected:
    std::string boardPath() const { return dataDir() + LocalLeaderboard::kFileName; }
    std::string damagedPath() const { return engine::DamagedFile::pathFor(boardPath()); }
    static const std::string& boardId() { return ServiceConfig::shared().getLeaderboardId(); }

    static void submit(long score) { NativeUtils::submitScore(boardId().c_str(), score); }
    Scores shownScores() const { return desktop.getLeaderboard()->getScores(boardId()); }

    // The board file as a submission of only these scores writes it.
    static std::string boardText(const std::string& scores) {
        return "{\"" + boardId() + "\":[" + scores + "]}\n";
    }

    std::string setAsideNotice(const std::string& reason) const {
        return "cannot use the leaderboard file " + boardPath() + ": " + reason + "; kept it as " +
               damagedPath() + "; starting an empty leaderboard";
    }

    // Starts the host on the folder as it is, then forgets what was said.
    void restart() {
        desktop.uninstall();
        notices.clear();
        install(AdsMode::eReady);
    }
};

// A file that cannot be used at all is renamed (the same file, so the same bytes, kept exactly),
// said once with the real reason, and the next score starts a fresh board. The copy of the case
// before is still there when a case starts: only the last damaged version is kept.
TEST_F(LeaderboardFilesTest, AnUnusableFileIsKeptAsideAndAFreshBoardIsSaved) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"stray comma", R"({"fusecell-leaderboard-score":[340,120,]})",
         "not valid JSON at line 1, column 40"},
        {"stray comma on a later line",
         "{\n  \"fusecell-leaderboard-score\": [\n    340,\n  ]\n}\n",
         "not valid JSON at line 4, column 3"},
        {"cut short", R"({"fusecell-leaderboard-score": [340)",
         "not valid JSON: it ends too early, at line 1"},
        {"not JSON at all", "not json", "not valid JSON at line 1, column 2"},
        {"text after the object", R"({"fusecell-leaderboard-score":[340]} x)",
         "not valid JSON at line 1, column 38"},
        {"empty", "", "empty"},
        {"blank", " \n\t\n", "empty"},
        {"a list", "[340, 120]", "valid JSON but not an object of boards (an array)"},
        {"a number", "340", "valid JSON but not an object of boards (a number)"},
        {"null", "null", "valid JSON but not an object of boards (null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosttest::writeText(boardPath(), c.bytes);
        const ino_t inode = inodeOf(boardPath());

        restart();

        EXPECT_EQ(notices, Lines{setAsideNotice(c.reason)});
        EXPECT_TRUE(shownScores().empty());
        EXPECT_FALSE(fs::exists(boardPath()));
        EXPECT_EQ(inodeOf(damagedPath()), inode);
        EXPECT_EQ(hosttest::readFile(damagedPath()), c.bytes);
        submit(42);
        EXPECT_EQ(hosttest::readFile(boardPath()), boardText("42"));
        EXPECT_EQ(hosttest::readFile(damagedPath()), c.bytes);
        fs::remove(boardPath());
    }
}

// In a file that is a JSON object, only what is wrong is dropped; a copy of the whole file is
// kept first, the file is rewritten with what was kept, and the notice names the first problem.
// So the next start finds a clean file and says nothing.
TEST_F(LeaderboardFilesTest, APartlyUsableFileKeepsItsScoresAndACopy) {
    const std::string entry = "the board fusecell-leaderboard-score's entry ";
    struct Case {
        std::string bytes;
        Scores kept;
        std::string dropped;
    };
    const Case cases[] = {
        {R"({"fusecell-leaderboard-score": [340, "120"]})",
         {340},
         entry + "\"120\" (not an integer)"},
        {R"({"fusecell-leaderboard-score": [340, 1.5, null, {"a": 1}]})",
         {340},
         entry + "1.5 (not an integer) and 2 more"},
        {R"({"fusecell-leaderboard-score": [340, 9223372036854775808]})",
         {340},
         entry + "9223372036854775808 (beyond the 64-bit range)"},
        {R"({"fusecell-leaderboard-score": [340, 18446744073709551616, -1e19]})",
         {340},
         entry + "1.8446744073709552e+19 (beyond the 64-bit range) and 1 more"},
        {R"({"fusecell-leaderboard-score": [340, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"]})",
         {340},
         entry + "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... (not an integer)"},
        {R"({"other": "340", "fusecell-leaderboard-score": [340]})",
         {340},
         "the board other (not a list of scores)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        hosttest::writeText(boardPath(), c.bytes);

        restart();

        EXPECT_EQ(notices, Lines{"leaderboard file " + boardPath() + ": dropped " + c.dropped +
                                 "; kept a copy as " + damagedPath()});
        EXPECT_EQ(shownScores(), c.kept);
        EXPECT_EQ(hosttest::readFile(damagedPath()), c.bytes);
        EXPECT_EQ(hosttest::readFile(boardPath()), boardText("340"));

        restart();
        EXPECT_EQ(notices, Lines{});
        submit(42);
        EXPECT_EQ(hosttest::readFile(boardPath()), boardText("340,42"));
        EXPECT_EQ(hosttest::readFile(damagedPath()), c.bytes);
    }
}

TEST_F(LeaderboardFilesTest, GoodFilesAndAMissingOneAreNotDamaged) {
    const std::pair<const char*, std::size_t> cases[] = {
        {nullptr, 1},
        {"{}", 1},
        {R"({"fusecell-leaderboard-score": [340, 120]})", 3},
        {R"({"fusecell-leaderboard-score": [9223372036854775807, -9223372036854775808]})", 3},
    };
    for (const auto& [file, scores] : cases) {
        SCOPED_TRACE(file != nullptr ? file : "missing");
        fs::remove(boardPath());
        if (file != nullptr) {
            hosttest::writeText(boardPath(), file);
        }

        restart();
        submit(42);

        EXPECT_EQ(notices, Lines{});
        EXPECT_FALSE(fs::exists(damagedPath()));
        EXPECT_EQ(shownScores().size(), scores);
    }
}

// What is not a regular file is left exactly where it is: the board of the run lives in memory
// and is not saved over it. A huge file is a regular file and is set aside like any other, after
// a bounded read.
TEST_F(LeaderboardFilesTest, SpecialFilesInPlaceOfTheBoardFile) {
    using testsupport::SpecialFile;
    const std::string leftInPlace = "; left it in place; the leaderboard is not saved this run";
    struct Case {
        SpecialFile::Kind kind;
        std::string notice;
    };
    const Case cases[] = {
        {SpecialFile::Kind::eFifo, "cannot use the leaderboard file " + boardPath() +
                                       ": not a regular file (a FIFO)" + leftInPlace},
        {SpecialFile::Kind::eDirectory, "cannot use the leaderboard file " + boardPath() +
                                            ": not a regular file (a directory)" + leftInPlace},
        {SpecialFile::Kind::eOversized,
         setAsideNotice("too large: 2147483648 bytes, the limit is 1048576")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SpecialFile::nameOf(c.kind));
        fs::remove_all(boardPath());
        fs::remove(damagedPath());
        ASSERT_TRUE(SpecialFile::make(c.kind, boardPath()));
        const ino_t inode = inodeOf(boardPath());
        const bool setAside = c.kind == SpecialFile::Kind::eOversized;

        restart();
        submit(42);

        EXPECT_EQ(notices, Lines{c.notice});
        EXPECT_EQ(shownScores(), Scores{42});
        if (setAside) {
            EXPECT_EQ(inodeOf(damagedPath()), inode);
            EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(damagedPath())),
                      SpecialFile::kOversizedBytes);
            EXPECT_EQ(hosttest::readFile(boardPath()), boardText("42"));
        } else {
            EXPECT_EQ(inodeOf(boardPath()), inode);
            EXPECT_FALSE(fs::exists(damagedPath()));
            EXPECT_FALSE(fs::is_regular_file(boardPath()));
        }
    }
}

// When the damaged file cannot be kept aside (here a folder holds the copy's name), the file stays
// as it is for the whole run: the scores of the run live in memory and the notice says so.
TEST_F(LeaderboardFilesTest, AFileThatCannotBeKeptAsideIsNeverSavedOver) {
    const std::string notSaved = "; the leaderboard is not saved this run";
    const std::string copyFailure = "could not keep it as " + damagedPath() + ": Is a directory";
    struct Case {
        std::string bytes;
        std::string notice;
        Scores scores;
    };
    const Case cases[] = {
        {R"({"fusecell-leaderboard-score":[340,120,]})",
         "cannot use the leaderboard file " + boardPath() +
             ": not valid JSON at line 1, column 40; " + copyFailure + notSaved,
         {42}},
        {R"({"fusecell-leaderboard-score":[340,"120"]})",
         "leaderboard file " + boardPath() +
             ": dropped the board fusecell-leaderboard-score's entry \"120\" (not an integer); "
             "could not keep a copy as " +
             damagedPath() + notSaved,
         {340, 42}},
    };
    fs::create_directory(damagedPath());
    hosttest::writeText(damagedPath() + "/inside", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        hosttest::writeText(boardPath(), c.bytes);

        restart();
        submit(42);

        EXPECT_EQ(notices, Lines{c.notice});
        EXPECT_EQ(shownScores(), c.scores);
        EXPECT_EQ(hosttest::readFile(boardPath()), c.bytes);
        EXPECT_EQ(hosttest::readFile(damagedPath() + "/inside"), "x");
    }
}

// leaderboard.json and leaderboard.json.damaged as links to files outside the data folder: what
// they lead to is read at most, never written; every write replaces the link itself.
TEST_F(LeaderboardFilesTest, LinksOutOfTheFolderAreNeverWrittenThrough) {
    testsupport::TempDirectory outside;
    const std::string good = R"({"fusecell-leaderboard-score":[340,120]})";
    const std::string damaged = R"({"fusecell-leaderboard-score":[340,120,]})";
    const std::string partly = R"({"fusecell-leaderboard-score":[340,"120"]})";
    struct Case {
        const char* what;
        // Whether leaderboard.json links to an outside file holding `bytes` (else it holds them).
        bool boardLinks;
        // Whether leaderboard.json.damaged links to another file outside.
        bool damagedLinks;
        std::string bytes;
        std::string afterSubmission;
    };
    const Case cases[] = {
        {"link to a good board", true, false, good, boardText("340,120,42")},
        {"link to a damaged board", true, false, damaged, boardText("42")},
        {"link to a partly usable board", true, true, partly, boardText("340,42")},
        {"damaged board, the copy's name links out", false, true, damaged, boardText("42")},
        {"partly usable board, the copy's name links out", false, true, partly,
         boardText("340,42")},
    };
    const std::string boardTarget = outside.file("board.json");
    const std::string copyTarget = outside.file("copy.json");
    const std::string copySentinel = "someone else's file\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(boardPath());
        fs::remove(damagedPath());
        hosttest::writeText(boardTarget, c.bytes);
        hosttest::writeText(copyTarget, copySentinel);
        if (c.boardLinks) {
            fs::create_symlink(boardTarget, boardPath());
        } else {
            hosttest::writeText(boardPath(), c.bytes);
        }
        if (c.damagedLinks) {
            fs::create_symlink(copyTarget, damagedPath());
        }

        restart();
        submit(42);

        EXPECT_EQ(hosttest::readFile(boardTarget), c.bytes);
        EXPECT_EQ(hosttest::readFile(copyTarget), copySentinel);
        EXPECT_FALSE(fs::is_symlink(boardPath()));
        EXPECT_EQ(hosttest::readFile(boardPath()), c.afterSubmission);
        EXPECT_EQ(notices.size(), c.bytes == good ? 0u : 1u);
    }
}

// A link that leads nowhere is a missing file: nothing is made where it points.
TEST_F(LeaderboardFilesTest, ALinkToNothingIsAMissingFileAndStaysOutOfTheFolder) {
    testsupport::TempDirectory outside;
    const std::string target = outside.file("board.json");
    fs::create_symlink(target, boardPath());

    restart();
    submit(42);

    EXPECT_EQ(notices, Lines{});
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::is_symlink(boardPath()));
    EXPECT_EQ(hosttest::readFile(boardPath()), boardText("42"));
}

} // namespace
