// The real program on a data folder whose leaderboard is damaged and whose analytics file links
// out of the folder: one game played to its end keeps every file and says each thing once.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

using apptests::ChildProgram;
using apptests::readWholeFile;
using apptests::runToEnd;

// Counts matches that do not overlap, since each search resumes past the end of the last match:
// "aa" is found twice in "aaaa". `part` must not be empty, because the search would then stay at
// one position and never end.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(HostFilesProcessTest, AGameOnDamagedAndLinkedFilesKeepsThemAllAndSaysSoOnce) {
    testsupport::TempDirectory data;
    testsupport::TempDirectory outside;
    // The comma after 120 promises another number, so the closing bracket at column 33 is the
    // first wrong character. The message expected below names that column, so it changes with any
    // edit to this text.
    const std::string damaged = R"({"fusecell-best-score":[340,120,]})";
    const std::string board = data.file("leaderboard.json");
    const std::string elsewhere = outside.file("analytics.jsonl");
    const std::string elsewhereBytes = "someone else's file\n";
    {
        // Each stream is a temporary that closes at the end of its statement, so the bytes are on
        // disk before the program starts.
        std::ofstream(board, std::ios::binary) << damaged;
        std::ofstream(elsewhere, std::ios::binary) << elsewhereBytes;
    }
    std::filesystem::create_symlink(elsewhere, data.file("analytics.jsonl"));
    // The output goes to the outside folder, which keeps it out of the data folder under test.
    const std::string log = outside.file("out.log");

    ASSERT_EQ(runToEnd({"--autoplay", "greedy", "--headless", "--data-dir", data.path(),
                        "--resources", ChildProgram::repositoryRoot(), "--seed", "9"},
                       {"DISPLAY", "WAYLAND_DISPLAY"}, log),
              0)
        << readWholeFile(log);

    const std::string output = readWholeFile(log);
    // Exactly one match is required, so a message that is missing fails the test just as a
    // repeated one does.
    EXPECT_EQ(occurrences(output, "fusecell: cannot use the leaderboard file " + board +
                                      ": not valid JSON at line 1, column 33; kept it as " + board +
                                      ".damaged; starting an empty leaderboard\n"),
              1)
        << output;
    EXPECT_EQ(occurrences(output, "fusecell: not recording analytics in " +
                                      data.file("analytics.jsonl") +
                                      ": it is a symbolic link; leaving it as it is\n"),
              1)
        << output;
    EXPECT_EQ(readWholeFile(board + ".damaged"), damaged);
    // Reading the target itself shows whether anything was appended through the link; the next
    // check shows that the link was not replaced by a regular file.
    EXPECT_EQ(readWholeFile(elsewhere), elsewhereBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(data.file("analytics.jsonl")));
    // The game's end submitted its one score into a fresh board.
    const std::string fresh = readWholeFile(board);
    // regex_match must cover the whole text, so a second score, such as a leftover 340 or 120,
    // would fail.
    EXPECT_TRUE(std::regex_match(fresh, std::regex(R"(\{"fusecell-best-score":\[[0-9]+\]\}\n)")))
        << fresh;
}

} // namespace
