// The progress line: the bar, the count and the rate.
#include "sim/ProgressBar.h"

#include <gtest/gtest.h>

// Checks the progress line as text computed from counts, elapsed seconds and bar width, then what
// a bar object writes to a stream when told it is not a terminal.
TEST(ProgressBarTest, LinesShowTheBarCountRateAndFailures) {
    // The rate is games per minute: 50 games in 30 seconds give 100. Zero seconds give 0 rather
    // than a division by zero, and width 0 drops the brackets too.
    const struct {
        int done, total, failed;
        double seconds;
        int width;
        const char* line;
    } cases[] = {
        {0, 100, 0, 0.0, 10, "[..........] 0/100 games  0 games/min"},
        {50, 100, 0, 30.0, 10, "[#####.....] 50/100 games  100 games/min"},
        {100, 100, 2, 3.0, 4, "[####] 100/100 games  2000 games/min  2 failed"},
        {7, 9, 0, 60.0, 0, "7/9 games  7 games/min"},
    };
    for (const auto& known : cases) {
        EXPECT_EQ(
            ProgressBar::line(known.done, known.total, known.failed, known.seconds, known.width),
            known.line);
    }
}

TEST(ProgressBarTest, OffATerminalOnlyTheClosingLineIsWritten) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    {
        ProgressBar bar(4, false, out);
        for (int done = 1; done <= 4; ++done) {
            bar.update(done, 0, done * 1.0);
        }
        bar.finish(4, 1, 6.0);
    }
    // Closing flushes the stream and settles text and size, so they are read only after this. The
    // buffer outlives the stream and is freed separately.
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "fusecell-sim: 4/4 games  40 games/min  1 failed\n");
    std::free(text);
}
