// The player statistics as the game reports to them: which games count and when, the running
// game across a restart of the program, and the file: damaged, partly usable, a link, a folder.
#include "state/GameStatistics.h"

#include "engine/services/DamagedFile.h"
#include "state/StatisticsFile.h"
#include "support/DataFileTest.h"
#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GameStatisticsTest : public testsupport::DataFileTest {
protected:
    std::string filePath() const { return dataDir() + GameStatistics::kFileName; }
    std::string keptPath() const { return engine::DamagedFile::pathFor(filePath()); }
    static GameStatistics& statistics() { return GameStatistics::shared(); }

    // The file as a new start of the program reads it.
    StatisticsFile::Reading onDisk() const { return StatisticsFile::read(read(filePath())); }

    // The program quits and starts again on the same folder.
    void restartProgram() {
        statistics().close();
        statistics().open(filePath());
    }
    // The program is killed: nothing more is written, and the next start reads the file.
    void killAndStartProgram() { statistics().open(filePath()); }

    // One whole new game: dealt, `pieces` placed (the last one ends it) with `score`.
    void playGame(int64_t score, int64_t pieces, int highest, int64_t mBlocks) {
        statistics().startGame(GameTally(), GameTally());
        statistics().noteNumberMade(highest);
        statistics().noteProgress(GameTally{score, pieces, 0, mBlocks});
        statistics().finishGame(GameTally{score, pieces, 0, mBlocks});
    }
};

TEST_F(GameStatisticsTest, FinishedGamesAddUpAndSurviveARestart) {
    playGame(300, 40, 6, 0);
    playGame(120, 70, 7, 3);
    restartProgram();
    const PlayerStatistics& totals = statistics().totals();
    EXPECT_EQ(totals.gamesPlayed, 2);
    EXPECT_EQ(totals.totalScore, 420);
    EXPECT_EQ(totals.averageScore(), 210);
    EXPECT_EQ(totals.bestScore, 300);
    EXPECT_EQ(totals.longestGamePieces, 70);
    EXPECT_EQ(totals.highestNumber, 7);
    EXPECT_EQ(totals.mBlocksMade, 3);
    EXPECT_EQ(statistics().describe(), (GameStatistics::Rows{{"Games played", "2"},
                                                             {"Average score", "210"},
                                                             {"Best score", "300"},
                                                             {"Longest game", "70 pieces"},
                                                             {"Highest number", "M"},
                                                             {"M blocks made", "3"}}));
    EXPECT_TRUE(notices.empty());
}

TEST_F(GameStatisticsTest, TheRunningGameIsWrittenAtItsFirstPieceAndAtQuitAndGoesOnAfterARestart) {
    statistics().startGame(GameTally(), GameTally());
    statistics().noteProgress(GameTally{0, 0, 0, 0});
    EXPECT_FALSE(fs::exists(filePath())) << "a game with no piece is no game to write";
    statistics().noteNumberMade(3);
    statistics().noteProgress(GameTally{12, 1, 0, 0});
    EXPECT_EQ(onDisk().currentGame, (GameTally{12, 1, 3, 0}));
    statistics().noteNumberMade(5);
    statistics().noteProgress(GameTally{80, 9, 0, 1});
    // Not written at every turn: the save file holds the figures in between.
    EXPECT_EQ(onDisk().currentGame, (GameTally{12, 1, 3, 0}));

    restartProgram();
    EXPECT_EQ(statistics().runningGame(), (GameTally{80, 9, 5, 1}));
    // The save file resumes the same game, at the same turn.
    statistics().startGame(GameTally{80, 9, 5, 1}, GameTally{80, 9, 5, 1});
    statistics().noteProgress(GameTally{95, 10, 0, 1});
    statistics().finishGame(GameTally{95, 10, 0, 1});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
    EXPECT_EQ(statistics().totals().longestGamePieces, 10);
    EXPECT_EQ(statistics().totals().highestNumber, 5);
    EXPECT_FALSE(onDisk().currentGame.isOpen());
    EXPECT_EQ(onDisk().totals.gamesPlayed, 1);
}

TEST_F(GameStatisticsTest, AKilledGameResumesWithTheFiguresOfTheSaveFile) {
    statistics().startGame(GameTally(), GameTally());
    statistics().noteNumberMade(4);
    statistics().noteProgress(GameTally{10, 1, 0, 0});
    statistics().noteProgress(GameTally{200, 25, 0, 2});
    killAndStartProgram();
    EXPECT_EQ(statistics().runningGame(), (GameTally{10, 1, 4, 0}));
    const GameTally saved{200, 25, 6, 2};
    statistics().startGame(saved, saved);
    EXPECT_EQ(statistics().runningGame(), (GameTally{200, 25, 6, 2}));
    EXPECT_EQ(statistics().totals().gamesPlayed, 0);
}

TEST_F(GameStatisticsTest, AGameContinuedAfterItsEndIsOneGame) {
    statistics().startGame(GameTally(), GameTally());
    // No move left: the save point marks the game over and the continue is offered...
    statistics().noteProgress(GameTally{150, 30, 0, 0});
    // ... the continue clears an area and the game goes on to its final end.
    statistics().noteProgress(GameTally{190, 36, 0, 0});
    statistics().finishGame(GameTally{190, 36, 0, 0});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
    EXPECT_EQ(statistics().totals().bestScore, 190);
}

TEST_F(GameStatisticsTest, AFinishedGameIsCountedOnceWhateverSavesItBeforeTheNextGame) {
    playGame(300, 40, 6, 0);
    // The restart's own save point still holds the finished game's figures.
    statistics().noteProgress(GameTally{300, 40, 0, 0});
    statistics().finishGame(GameTally{300, 40, 0, 0});
    statistics().startGame(GameTally(), GameTally{300, 40, 6, 0});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
    restartProgram();
    statistics().startGame(GameTally(), GameTally{300, 40, 6, 0});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
}

TEST_F(GameStatisticsTest, AGameLeftWithoutAPiecePlacedCountsNothing) {
    statistics().startGame(GameTally(), GameTally());
    statistics().finishGame(GameTally{0, 0, 0, 0});
    statistics().startGame(GameTally(), GameTally());
    EXPECT_EQ(statistics().totals().gamesPlayed, 0);
}

// Killed on the continue offer: the save file holds the game as over, so the next start deals a
// new game; the game the statistics were running is counted then, with the save file's figures.
TEST_F(GameStatisticsTest, AGameThatEndedWhileTheProgramWasStoppedIsCountedAtTheNextStart) {
    statistics().startGame(GameTally(), GameTally());
    statistics().noteNumberMade(7);
    statistics().noteProgress(GameTally{5, 1, 0, 0});
    statistics().noteProgress(GameTally{410, 52, 0, 1});
    killAndStartProgram();
    statistics().startGame(GameTally(), GameTally{410, 52, 6, 1});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
    EXPECT_EQ(statistics().totals().bestScore, 410);
    EXPECT_EQ(statistics().totals().longestGamePieces, 52);
    EXPECT_EQ(statistics().totals().highestNumber, 7);
    EXPECT_EQ(statistics().totals().mBlocksMade, 1);
    EXPECT_FALSE(statistics().runningGame().isOpen());
    EXPECT_EQ(onDisk().totals.gamesPlayed, 1);
    killAndStartProgram();
    statistics().startGame(GameTally(), GameTally{410, 52, 6, 1});
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
}

TEST_F(GameStatisticsTest, AResumedGameTheFileDoesNotKnowIsTakenFromTheSaveFile) {
    const GameTally saved{220, 31, 5, 0};
    statistics().startGame(saved, saved);
    EXPECT_EQ(onDisk().currentGame, saved);
    statistics().finishGame(GameTally{230, 32, 0, 0});
    EXPECT_EQ(statistics().totals().longestGamePieces, 32);
    EXPECT_EQ(statistics().totals().highestNumber, 5);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* why;
};

class GameStatisticsDamagedTest : public GameStatisticsTest,
                                  public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(GameStatisticsDamagedTest, IsKeptAsideSaidOnceAndCountingStartsOver) {
    write(keptPath(), "an older damaged copy");
    write(filePath(), GetParam().bytes);
    restartProgram();
    EXPECT_EQ(statistics().totals().gamesPlayed, 0);
    EXPECT_EQ(read(keptPath()), GetParam().bytes);
    EXPECT_FALSE(fs::exists(filePath()));
    EXPECT_EQ(notices, std::vector<std::string>{"could not read the statistics " + filePath() +
                                                " (" + GetParam().why + "); kept it as " +
                                                keptPath() + "; counting starts over"});
    playGame(90, 12, 4, 0);
    restartProgram();
    EXPECT_EQ(statistics().totals().gamesPlayed, 1);
    EXPECT_EQ(read(keptPath()), GetParam().bytes);
    EXPECT_EQ(notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameStatisticsDamagedTest,
    ::testing::Values(DamagedCase{"NotJson", "{\"gamesPlayed\": 3,", "not valid JSON at byte 19"},
                      DamagedCase{"Empty", "", "empty"},
                      DamagedCase{"NotAnObject", "[3]", "valid JSON but not an object"},
                      DamagedCase{"Binary", std::string("\x00\x01\xff", 3),
                                  "not valid JSON at byte 1"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

TEST_F(GameStatisticsTest, APartlyUsableFileKeepsItsGoodFiguresAndACopy) {
    const std::string text = R"({"gamesPlayed":5,"totalScore":500,"bestScore":"lots"})";
    write(filePath(), text);
    restartProgram();
    EXPECT_EQ(statistics().totals().gamesPlayed, 5);
    EXPECT_EQ(statistics().totals().totalScore, 500);
    EXPECT_EQ(statistics().totals().bestScore, 0);
    EXPECT_EQ(read(keptPath()), text);
    EXPECT_EQ(notices, std::vector<std::string>{
                           "some statistics in " + filePath() +
                           " could not be read: bestScore (not a non-negative integer); "
                           "kept a copy as " +
                           keptPath()});
    // Rewritten at once, clean: the next start says nothing.
    EXPECT_EQ(onDisk().droppedCount, 0u);
    EXPECT_EQ(onDisk().totals.gamesPlayed, 5);
    restartProgram();
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(GameStatisticsTest, ALinkIsReadThroughButEveryWriteReplacesTheLinkItself) {
    testsupport::TempDirectory outside;
    const std::string target = outside.file("someone-elses.json");
    const std::string text = R"({"gamesPlayed":2,"totalScore":100,"bestScore":60})";
    write(target, text);
    fs::create_symlink(target, filePath());
    restartProgram();
    EXPECT_EQ(statistics().totals().gamesPlayed, 2);
    playGame(80, 10, 3, 0);
    EXPECT_EQ(read(target), text);
    EXPECT_FALSE(fs::is_symlink(filePath()));
    EXPECT_EQ(onDisk().totals.gamesPlayed, 3);
    EXPECT_TRUE(notices.empty());
}

class GameStatisticsSpecialTest
    : public GameStatisticsTest,
      public ::testing::WithParamInterface<testsupport::SpecialFile::Kind> {};

// A folder or a FIFO holds nothing to keep aside and may be there on purpose: it stays, and
// nothing is written in its place for the rest of the run.
TEST_P(GameStatisticsSpecialTest, WhatIsNotAFileIsLeftInPlaceAndNeverWrittenOver) {
    using Kind = testsupport::SpecialFile::Kind;
    ASSERT_TRUE(testsupport::SpecialFile::make(GetParam(), filePath()));
    restartProgram();
    playGame(80, 10, 3, 0);
    restartProgram();
    if (GetParam() == Kind::eDirectory) {
        EXPECT_TRUE(fs::is_directory(filePath()));
        EXPECT_TRUE(fs::is_empty(filePath()));
    } else {
        EXPECT_TRUE(fs::is_fifo(filePath()));
    }
    EXPECT_FALSE(fs::exists(keptPath()));
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front().find("left it in place; the statistics are not saved this run"),
              std::string::npos)
        << notices.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameStatisticsSpecialTest,
                         ::testing::Values(testsupport::SpecialFile::Kind::eDirectory,
                                           testsupport::SpecialFile::Kind::eFifo),
                         [](const ::testing::TestParamInfo<testsupport::SpecialFile::Kind>& param) {
                             return std::string(testsupport::SpecialFile::nameOf(param.param));
                         });

} // namespace
