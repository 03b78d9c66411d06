// The flags of `fusecell-sim compare`: its defaults, and the mistakes a user can make.
#include "sim/CompareCommandLine.h"

#include <gtest/gtest.h>

// Checks how an argument list, passed without the program name, turns into CompareOptions. The 15
// handed to parse is the job count used when --jobs is missing. A good list returns true and fills
// the options; a bad one returns false and leaves its reason in the error string.
TEST(CompareCommandLineTest, DefaultsAndTheRunFlags) {
    CompareOptions options;
    std::string error;
    // A value may stand in the next argument or behind an equals sign, and one call may mix both
    // spellings.
    ASSERT_TRUE(CompareCommandLine::parse({"--a", "old.json", "--b=new.json", "--games", "50"}, 15,
                                          options, error))
        << error;
    EXPECT_EQ(options.balanceA, "old.json");
    EXPECT_EQ(options.balanceB, "new.json");
    EXPECT_EQ(options.run.games, 50);
    EXPECT_EQ(options.run.strategy, "greedy");
    EXPECT_EQ(options.run.seed, 1u);
    EXPECT_EQ(options.run.jobs, 15);
    // No --out: the verdicts only.
    EXPECT_EQ(options.run.outDirectory, "");

    CompareOptions full;
    ASSERT_TRUE(CompareCommandLine::parse({"--games=8", "--a=x", "--b", "y", "--strategy", "random",
                                           "--seed", "9", "--jobs", "3", "--out", "ab", "--runner",
                                           "fake", "--generator", "varek"},
                                          15, full, error))
        << error;
    EXPECT_EQ(full.run.strategy, "random");
    EXPECT_EQ(full.run.seed, 9u);
    EXPECT_EQ(full.run.jobs, 3);
    EXPECT_EQ(full.run.outDirectory, "ab");
    EXPECT_EQ(full.run.runner, "fake");
    EXPECT_EQ(full.run.generator, "varek");

    CompareOptions help;
    // Help is accepted with none of the required flags present, so it has to be recognised before
    // parse insists on --a, --b and --games.
    EXPECT_TRUE(CompareCommandLine::parse({"--help"}, 15, help, error));
    EXPECT_TRUE(help.showHelp);
    EXPECT_NE(CompareCommandLine::helpText("fusecell-sim").find("paired t"), std::string::npos);
}

TEST(CompareCommandLineTest, MistakesAreRefusedWithWhatIsWrong) {
    // Each row pairs an argument list with a piece of the expected message. With both balance
    // files missing the message names --a, so --a is checked before --b. A missing value and an
    // empty one are both refused, the empty one in either spelling: "--a=" or "--out" followed by
    // "".
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--b", "y", "--games", "5"}, "--a is required"},
        {{"--a", "x", "--games", "5"}, "--b is required"},
        {{"--games", "5"}, "--a is required"},
        {{"--games", "5", "--b", "y", "--a"}, "--a needs a balance file"},
        {{"--a=", "--b", "y", "--games", "5"}, "--a needs a balance file name"},
        {{"--a", "x", "--b", "y"}, "--games is required"},
        {{"--a", "x", "--b", "y", "--games", "0"}, "--games takes a number"},
        {{"--a", "x", "--b", "y", "--games", "5", "--balance", "z"}, "not --balance"},
        {{"--a", "x", "--b", "y", "--games", "5", "--strategy", "best"}, "--strategy takes"},
        {{"--a", "x", "--b", "y", "--games", "5", "--colour"}, "unknown option --colour"},
        {{"--a", "x", "--b", "y", "--games", "5", "--out", ""}, "--out needs a folder name"},
    };
    for (const auto& bad : cases) {
        // Fresh options for each row, so a value left by an earlier row cannot stand in for a flag
        // that this row omits.
        CompareOptions options;
        std::string error;
        EXPECT_FALSE(CompareCommandLine::parse(bad.arguments, 15, options, error)) << bad.error;
        EXPECT_NE(error.find(bad.error), std::string::npos) << error;
    }
}
