// The kill test's checker: torn or refused files are found without being touched, and the resume
// checks expect the saved game, or a new one when the save is finished or missing.
#include "SaveCheck.h"

#include "state/SaveFile.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// The best of 40 is lower than the 500 in gameInProgress(), so a test using both shows that the
// save's copy wins.
constexpr const char* kTutorialDone = "{\n  \"hiscore_userdef\": 40,\n  \"tut_userdef\": true\n}\n";

// The number is cast unchecked, so plain digits and enumerators such as eBlockNumM can both be
// passed.
Block normal(int num) {
    return Block(eBlockTypeNormal, static_cast<EBlockNum>(num));
}

// A game in progress with a block of each kind the script names differently.
SavedGame gameInProgress() {
    // Five blocks on a board of 36 cells leave the 31 free cells the tests expect. The game-over
    // flag keeps its default, which the checker must read as a game in progress.
    SavedGame game;
    game.board.addBlockAt(0, 0, normal(1));
    game.board.addBlockAt(0, 1, normal(6));
    game.board.addBlockAt(2, 3, normal(eBlockNumM));
    game.board.addBlockAt(4, 5, Block(eBlockTypeLine, eBlockNumLine));
    game.board.addBlockAt(5, 0, Block(eBlockTypeGolden, eBlockNumGolden));
    game.currScore = 321;
    game.hiScore = 500;
    return game;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder. Tests
// that loop over cases make a further folder per case instead.
class SaveCheckTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode and a write by length keep the bytes exactly as given, including zero bytes
        // and line ends.
        std::ofstream out(folder.file(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void writeSave(const SavedGame& game) const {
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_TRUE(SaveFile::write(folder.file(SaveFile::kFileName), game));
    }

    SaveCheck inspect() const { return SaveCheck::inspect(folder.path()); }

    testsupport::TempDirectory folder;
};

// Matches whole lines by including the breaks on both sides, so "expect score 32" is not found in
// "expect score 321". The script's first line can never match, as no break comes before it.
bool holdsLine(const std::string& script, const std::string& line) {
    return script.find("\n" + line + "\n") != std::string::npos;
}

TEST_F(SaveCheckTest, SavedGameInProgressIsExpectedBackCellByCell) {
    writeSave(gameInProgress());
    write("settings.json", kTutorialDone);
    // The leaderboard only has to parse here; the expected best of 500 comes from the save.
    write("leaderboard.json", "{\"fusecell-best-score\":[500]}");

    const SaveCheck check = inspect();
    ASSERT_TRUE(check.whole());
    EXPECT_EQ(check.save(), SaveCheck::Save::eGameInProgress);
    EXPECT_EQ(check.summary(),
              "data.sav: game in progress, score 321, 31 free cells; best 500; tutorial done");

    const std::string script = check.resumeScript();
    EXPECT_TRUE(holdsLine(script, "expect score 321"));
    EXPECT_TRUE(holdsLine(script, "expect best 500"));
    EXPECT_TRUE(holdsLine(script, "expect free 31"));
    // Cells are named column first, then row. The five blocks cover two digits and the letters M,
    // L and G, and the cell at 3 2 stands for the empty ones.
    EXPECT_TRUE(holdsLine(script, "expect cell 0 0 1"));
    EXPECT_TRUE(holdsLine(script, "expect cell 0 1 6"));
    EXPECT_TRUE(holdsLine(script, "expect cell 2 3 M"));
    EXPECT_TRUE(holdsLine(script, "expect cell 4 5 L"));
    EXPECT_TRUE(holdsLine(script, "expect cell 5 0 G"));
    EXPECT_TRUE(holdsLine(script, "expect cell 3 2 ."));
    size_t cellChecks = 0;
    // Searching on from at + 1 steps past the match just counted, so the loop ends once no further
    // cell line follows.
    for (size_t at = script.find("expect cell "); at != std::string::npos;
         at = script.find("expect cell ", at + 1)) {
        ++cellChecks;
    }
    EXPECT_EQ(cellChecks, 36u) << "every cell of the board, the empty ones too";
}

// The finished cases put the settings' best once below and once above the save's 500, so each copy
// wins once. The last case has no save, which leaves 40 from the settings.
TEST_F(SaveCheckTest, FinishedOrMissingSaveExpectsNewGameKeepingTheHigherBest) {
    struct Case {
        const char* name;
        bool saveFinishedGame;
        const char* settings;
        const char* summary;
        int best;
    };
    const Case cases[] = {
        {"finished game, settings lower", true, kTutorialDone,
         "data.sav: finished game, score 321; best 500; tutorial done", 500},
        {"finished game, settings higher", true,
         "{\"hiscore_userdef\": 900, \"tut_userdef\": true}",
         "data.sav: finished game, score 321; best 900; tutorial done", 900},
        {"no save", false, kTutorialDone, "data.sav: none; best 40; tutorial done", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the save of a finished game from leaking into the case that must
        // have none.
        testsupport::TempDirectory own;
        if (c.saveFinishedGame) {
            // Only the flag changes; the blocks and the score of 321 stay in the save. The checks
            // below therefore fail if the script copies them instead of expecting a new game.
            SavedGame game = gameInProgress();
            game.isGameOver = true;
            ASSERT_TRUE(SaveFile::write(own.file(SaveFile::kFileName), game));
        }
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // inspect() reads it.
        std::ofstream(own.file("settings.json")) << c.settings;

        const SaveCheck check = SaveCheck::inspect(own.path());
        ASSERT_TRUE(check.whole());
        EXPECT_EQ(check.summary(), c.summary);
        const std::string script = check.resumeScript();
        EXPECT_TRUE(holdsLine(script, "expect score 0"));
        EXPECT_TRUE(holdsLine(script, "expect best " + std::to_string(c.best)));
        EXPECT_TRUE(holdsLine(script, "expect free 36"));
        // The saved board has the M block in this cell, so a dot here proves that the board was
        // not taken from the save.
        EXPECT_TRUE(holdsLine(script, "expect cell 2 3 ."));
    }
}

TEST_F(SaveCheckTest, TutorialAheadChecksOnlyThatTheGameStarts) {
    // The save is valid and in progress, so it is the tutorial flag alone that keeps its cells out
    // of the script.
    writeSave(gameInProgress());
    write("settings.json", "{\"tut_userdef\": false}");

    const SaveCheck check = inspect();
    ASSERT_TRUE(check.whole());
    EXPECT_FALSE(check.tutorialDone());
    const std::string script = check.resumeScript();
    EXPECT_TRUE(holdsLine(script, "tick 1"));
    // The search covers the whole script, including the summary in its first line, so summary()
    // must not contain the word "expect" either.
    EXPECT_EQ(script.find("expect"), std::string::npos) << "a tutorial start never reads the save";
}

TEST_F(SaveCheckTest, TornFilesAreNamedAndLeftAsTheyAre) {
    const std::string record = SaveFile::encode(gameInProgress());
    std::string impossibleFlag = record;
    // The record keeps its length and differs in one byte, so this case shows that the loader
    // looks at values and not just at size.
    impossibleFlag[SaveFile::kOffsetGameOver] = 2;
    struct Case {
        const char* name;
        const char* file;
        // A std::string keeps its own length, so zero bytes inside a save record do not cut it
        // short as they would with a C string.
        std::string bytes;
    };
    // Each case spoils one file. The settings cut to 20 bytes end inside the first key, just
    // before its closing quote, and "one byte long" means one byte too many.
    const Case cases[] = {
        {"save cut short", "data.sav", record.substr(0, 510)},
        {"save cut to nothing", "data.sav", ""},
        {"save one byte long", "data.sav", record + "x"},
        {"save holding a value no game makes", "data.sav", impossibleFlag},
        {"settings cut short", "settings.json", std::string(kTutorialDone).substr(0, 20)},
        {"settings not an object", "settings.json", "[true]"},
        {"settings empty", "settings.json", ""},
        {"leaderboard cut short", "leaderboard.json", "{\"fusecell-best-score\":[5"},
        {"statistics cut short", "statistics.json", "{\"gamesPlayed\":"},
        {"statistics the game would drop a field of", "statistics.json", "{\"bestScore\":-1}"},
        {"a file the game set aside", "settings.json.damaged", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDirectory own;
        // The save and the settings are written whole unless the case supplies them, so the single
        // problem expected below can only come from the case's own file.
        if (std::string(c.file) != "data.sav") {
            ASSERT_TRUE(SaveFile::write(own.file(SaveFile::kFileName), gameInProgress()));
        }
        if (std::string(c.file) != "settings.json") {
            std::ofstream(own.file("settings.json")) << kTutorialDone;
        }
        std::ofstream(own.file(c.file), std::ios::binary) << c.bytes;

        const SaveCheck check = SaveCheck::inspect(own.path());
        EXPECT_FALSE(check.whole());
        ASSERT_EQ(check.problems().size(), 1u);
        // The full path is looked for, not just the name, so the message must point at the file in
        // this case's folder.
        EXPECT_NE(check.problems()[0].find(own.file(c.file)), std::string::npos)
            << check.problems()[0];
        // Read back after the inspection and compared with the bytes written, to show that a bad
        // file was neither repaired, renamed nor removed.
        std::ifstream in(own.file(c.file), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes)
            << "the checker only reads";
    }
}

TEST_F(SaveCheckTest, LeftoverTemporaryFilesAreNotTorn) {
    // A kill between creating a temporary file and renaming it leaves it behind; the game never
    // reads it, so it is counted by the kill test but is no torn file.
    writeSave(gameInProgress());
    write("settings.json", kTutorialDone);
    // Both leftovers hold cut content on purpose. They go unnoticed because their names differ
    // from the four files that are read and do not end in the suffix of a file set aside.
    write("data.sav.4242.7.tmp", SaveFile::encode(gameInProgress()).substr(0, 100));
    write("settings.json.4242.8.tmp", "{\"tut");

    EXPECT_TRUE(inspect().whole());
}

} // namespace
