// The statistics file's layout: what is read from a text, what is dropped and why, what makes a
// text unusable, and the totals one more game adds to.
#include "state/StatisticsFile.h"

#include "state/PlayerStatistics.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the text form of the statistics and the arithmetic behind it. StatisticsFile::write turns
// finished-game totals and the running game's tally into JSON, and StatisticsFile::read gives back
// a Reading that holds both, along with what went wrong. A text that cannot be used at all sets a
// reason in unusable and leaves the totals at zero, while a single bad field is dropped and
// counted and the rest is kept. The last two tests leave the text aside and feed GameTally values
// to PlayerStatistics::add, which sums some figures and keeps the maximum of others.
TEST(StatisticsFileTest, WhatIsWrittenReadsBackTheSame) {
    PlayerStatistics totals;
    totals.gamesPlayed = 3;
    totals.totalScore = 361;
    totals.bestScore = 200;
    totals.longestGamePieces = 57;
    totals.highestNumber = 7;
    totals.mBlocksMade = 2;
    // In order: the score, the pieces placed, the highest number and the M blocks made. This game
    // is still running, so it stays out of the average: 361 / 3 = 120.33 gives 120, where counting
    // it would give 401 / 4, about 100.
    const GameTally running{40, 12, 4, 1};

    const std::string text = StatisticsFile::write(totals, running);
    // The average is written for a person, rounded to the nearest point.
    EXPECT_NE(text.find("\"averageScore\": 120"), std::string::npos) << text;
    const StatisticsFile::Reading reading = StatisticsFile::read(text);
    EXPECT_EQ(reading.unusable, "");
    // The text also carries averageScore, which is derived and has no place in the totals. Reading
    // must accept it without counting it as an unknown field.
    EXPECT_EQ(reading.droppedCount, 0u) << reading.firstDropped;
    EXPECT_EQ(reading.totals.gamesPlayed, 3);
    EXPECT_EQ(reading.totals.totalScore, 361);
    EXPECT_EQ(reading.totals.bestScore, 200);
    EXPECT_EQ(reading.totals.longestGamePieces, 57);
    EXPECT_EQ(reading.totals.highestNumber, 7);
    EXPECT_EQ(reading.totals.mBlocksMade, 2);
    EXPECT_EQ(reading.currentGame, running);
}

// The number of pieces placed decides this: the tally already has a highest number of 3, yet with
// 0 pieces it is left out.
TEST(StatisticsFileTest, AGameWithoutAPiecePlacedIsNotWritten) {
    const std::string text = StatisticsFile::write(PlayerStatistics(), GameTally{0, 0, 3, 0});
    EXPECT_EQ(text.find("currentGame"), std::string::npos) << text;
}

struct UnusableCase {
    const char* name;
    const char* text;
    const char* why;
};

class StatisticsUnusableTest : public ::testing::TestWithParam<UnusableCase> {};

// The cut-short text does hold a gamesPlayed of 3, so the zero expected here shows that nothing
// from a broken text gets through.
TEST_P(StatisticsUnusableTest, SaysWhyAndKeepsNothing) {
    const StatisticsFile::Reading reading = StatisticsFile::read(GetParam().text);
    EXPECT_EQ(reading.unusable, GetParam().why);
    EXPECT_EQ(reading.totals.gamesPlayed, 0);
    EXPECT_FALSE(reading.currentGame.isOpen());
}

// The cut-short text is 17 bytes long, so byte 18 is its end, counted from 1. Text of nothing but
// white space is reported as empty, not as bad JSON. The name of each case becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatisticsUnusableTest,
    ::testing::Values(UnusableCase{"Empty", "", "empty"}, UnusableCase{"Blank", " \n\t", "empty"},
                      UnusableCase{"CutShort", "{\"gamesPlayed\": 3", "not valid JSON at byte 18"},
                      UnusableCase{"Array", "[3, 120]", "valid JSON but not an object"},
                      UnusableCase{"Number", "12", "valid JSON but not an object"}),
    [](const ::testing::TestParamInfo<UnusableCase>& param) { return param.param.name; });

struct DroppedCase {
    const char* name;
    const char* text;
    const char* firstDropped;
    std::size_t count;
};

class StatisticsDroppedTest : public ::testing::TestWithParam<DroppedCase> {};

// Every case holds a good "gamesPlayed": 4 beside what is dropped; a dropped figure counts as 0.
TEST_P(StatisticsDroppedTest, TheRestIsKept) {
    const StatisticsFile::Reading reading = StatisticsFile::read(GetParam().text);
    EXPECT_EQ(reading.unusable, "");
    EXPECT_EQ(reading.totals.gamesPlayed, 4);
    EXPECT_EQ(reading.totals.bestScore, 0);
    EXPECT_EQ(reading.droppedCount, GetParam().count);
    EXPECT_EQ(reading.firstDropped, GetParam().firstDropped);
}

// 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer but would turn into -1 in a
// signed one, so it must be refused before any such conversion. In the Unknown case both fields
// are dropped, and losses is named first although wins stands first in the text, so the order
// reported is not that of the text. A bad field inside currentGame is named with its path.
INSTANTIATE_TEST_SUITE_P(
    Fields, StatisticsDroppedTest,
    ::testing::Values(
        DroppedCase{"Negative", R"({"gamesPlayed":4,"bestScore":-5})",
                    "bestScore (not a non-negative integer)", 1},
        DroppedCase{"Text", R"({"gamesPlayed":4,"bestScore":"120"})",
                    "bestScore (not a non-negative integer)", 1},
        DroppedCase{"Fraction", R"({"gamesPlayed":4,"bestScore":12.5})",
                    "bestScore (not a non-negative integer)", 1},
        DroppedCase{"PastTheLimit", R"({"gamesPlayed":4,"bestScore":18446744073709551615})",
                    "bestScore (not a non-negative integer)", 1},
        DroppedCase{"PastM", R"({"gamesPlayed":4,"highestNumber":8})",
                    "highestNumber (not a number from 0 to 7)", 1},
        DroppedCase{"Unknown", R"({"gamesPlayed":4,"wins":2,"losses":1})",
                    "losses (not a field of the statistics)", 2},
        DroppedCase{"GameNotAnObject", R"({"gamesPlayed":4,"currentGame":[1,2]})",
                    "currentGame (not an object)", 1},
        DroppedCase{"GameField", R"({"gamesPlayed":4,"currentGame":{"score":-1,"piecesPlaced":3}})",
                    "currentGame.score (not a non-negative integer)", 1}),
    [](const ::testing::TestParamInfo<DroppedCase>& param) { return param.param.name; });

TEST(PlayerStatisticsTest, EachGameAddsToTheTotalsAndTheRecords) {
    PlayerStatistics totals;
    // With no games played the average is 0, so the division by the number of games must be
    // skipped.
    EXPECT_EQ(totals.averageScore(), 0);
    totals.add(GameTally{100, 30, 5, 0});
    totals.add(GameTally{51, 45, 7, 2});
    // A game with no points still counts as played and pulls the average down.
    totals.add(GameTally{0, 1, 0, 0});
    EXPECT_EQ(totals.gamesPlayed, 3);
    EXPECT_EQ(totals.totalScore, 151);
    // 151 / 3 = 50.33 rounds down; 154 / 4 = 38.5 rounds up.
    EXPECT_EQ(totals.averageScore(), 50);
    totals.add(GameTally{3, 1, 0, 0});
    EXPECT_EQ(totals.averageScore(), 39);
    EXPECT_EQ(totals.bestScore, 100);
    // The records are kept apart: the most pieces come from the second game, the best score from
    // the first.
    EXPECT_EQ(totals.longestGamePieces, 45);
    EXPECT_EQ(totals.highestNumber, 7);
    EXPECT_EQ(totals.mBlocksMade, 2);
}

TEST(PlayerStatisticsTest, SumsStopAtTheLimitInsteadOfWrapping) {
    PlayerStatistics totals;
    totals.totalScore = PlayerStatistics::kLimit - 10;
    totals.mBlocksMade = PlayerStatistics::kLimit;
    // 500 points are added where there is room for 10, and 4 blocks where there is none; both sums
    // stop at the limit while the game itself is still counted.
    totals.add(GameTally{500, 3, 2, 4});
    EXPECT_EQ(totals.totalScore, PlayerStatistics::kLimit);
    EXPECT_EQ(totals.mBlocksMade, PlayerStatistics::kLimit);
    EXPECT_EQ(totals.gamesPlayed, 1);
}

} // namespace
