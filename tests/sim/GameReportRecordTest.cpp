// The record a game's child sends its report back in: whole records read back as they were
// written, anything cut short or garbled refused.
#include "sim/GameReportRecord.h"

#include <gtest/gtest.h>

namespace {

// Takes one fully populated report through encode and decode, then damages the encoded text to see
// decode refuse it. sample() feeds each test; where damage is tested, the report is encoded once
// and the broken variants are derived from that string. Each decode gets a fresh target report, so
// nothing carries over between cases.
BotGameReport sample() {
    BotGameReport report;
    // Above 2147483647, so a reader going through a signed 32-bit integer could not return it. The
    // "seed -1" case below also looks for this exact number in the text.
    report.seed = 4000000000u;
    report.finished = true;
    report.endReason = "no move left";
    report.score = 321;
    report.turns = 4;
    report.highestNumber = 7;
    report.mBlocks = 2;
    report.gifts = 1;
    report.chances = 1;
    report.continues = 1;
    report.scoreAfterTurn = {3, 50, 120, 321};
    report.frames = 123456789012LL;
    return report;
}

} // namespace

TEST(GameReportRecordTest, AWholeRecordReadsBackAsWritten) {
    BotGameReport empty;
    for (const BotGameReport& report : {sample(), empty}) {
        BotGameReport read;
        // Something decode has to overwrite: if it left score alone, re-encoding the sample would
        // give -1 instead of 321.
        read.score = -1;
        ASSERT_TRUE(GameReportRecord::decode(GameReportRecord::encode(report), read));
        // Comparing the two encodings covers the written fields without naming them. The direct
        // comparisons after it catch a value that encode itself loses, which would look the same
        // in both texts.
        EXPECT_EQ(GameReportRecord::encode(read), GameReportRecord::encode(report));
        EXPECT_EQ(read.seed, report.seed);
        EXPECT_EQ(read.endReason, report.endReason);
        EXPECT_EQ(read.scoreAfterTurn, report.scoreAfterTurn);
        EXPECT_EQ(read.frames, report.frames);
    }
}

TEST(GameReportRecordTest, AnEndReasonStaysOnItsLine) {
    BotGameReport report = sample();
    // Written raw, the line break would turn the rest of the reason into a second score line. It
    // has to come back as a space, with the real score untouched.
    report.endReason = "stopped\nscore 999";
    BotGameReport read;
    ASSERT_TRUE(GameReportRecord::decode(GameReportRecord::encode(report), read));
    EXPECT_EQ(read.endReason, "stopped score 999");
    EXPECT_EQ(read.score, 321);
}

TEST(GameReportRecordTest, ARecordCutShortAnywhereIsRefused) {
    const std::string whole = GameReportRecord::encode(sample());
    // Only the final line break may be missing: before it the closing "end" is not whole.
    for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
        BotGameReport read;
        EXPECT_FALSE(GameReportRecord::decode(whole.substr(0, length), read)) << length;
    }
}

TEST(GameReportRecordTest, GarbledFieldsAreRefused) {
    const std::string whole = GameReportRecord::encode(sample());
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"score 321", "score 32x"},
        {"score 321", "score "},
        {"turns 4", "turns 99999999999"},
        {"finished 1", "finished 2"},
        {"seed 4000000000", "seed -1"},
        {"scoreAfterTurn 3 50", "scoreAfterTurn 3 5o"},
        {"gifts 1", "gift 1"},
        {"fusecell-sim-report 1", "fusecell-sim-report 2"},
        {"chances 1\n", ""},
        {"chances 1\n", "chances 1\nchances 1\n"},
    };
    for (const auto& change : cases) {
        std::string text = whole;
        const std::size_t at = text.find(change.from);
        // The patterns depend on the values in sample() and on the record's wording. Without this
        // stop, a pattern that no longer occurs would make replace throw on npos.
        ASSERT_NE(at, std::string::npos) << change.from;
        text.replace(at, std::string(change.from).size(), change.to);
        BotGameReport read;
        EXPECT_FALSE(GameReportRecord::decode(text, read)) << change.from << " -> " << change.to;
    }
}
