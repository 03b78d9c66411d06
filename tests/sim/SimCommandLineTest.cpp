// The simulator's flags: defaults, both spellings and the errors a user can make.
#include "sim/SimCommandLine.h"

#include <gtest/gtest.h>

namespace {

// The smallest line that parse accepts for a run. Its 10 games also matter below, where a shard
// count of 11 is refused for exceeding them.
const std::vector<std::string> kRequired = {"--games", "10", "--strategy", "greedy",
                                            "--seed",  "7",  "--out",      "results"};

// The extra arguments go after the required ones, so a flag such as --games can appear twice on
// the line, first with a good value and then with the bad one that must be reported.
std::vector<std::string> with(std::vector<std::string> extra) {
    std::vector<std::string> arguments = kRequired;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

} // namespace

TEST(SimCommandLineTest, DefaultsAndBothSpellings) {
    SimOptions options;
    std::string error;
    // The second argument of parse is the number of jobs used when --jobs is absent: 15 here
    // becomes options.jobs, while the line with --jobs=2 further down keeps its 2.
    ASSERT_TRUE(SimCommandLine::parse(kRequired, 15, options, error)) << error;
    EXPECT_EQ(options.games, 10);
    EXPECT_EQ(options.strategy, "greedy");
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.outDirectory, "results");
    EXPECT_EQ(options.jobs, 15);
    EXPECT_EQ(options.generator, "lomir");
    EXPECT_EQ(options.runner, "real");
    EXPECT_EQ(options.ads, "ready");

    SimOptions joined;
    ASSERT_TRUE(
        SimCommandLine::parse({"--games=3", "--strategy=random", "--seed=4294967295", "--out=o",
                               "--jobs=2", "--generator=varek", "--runner=fake", "--ads=offline"},
                              15, joined, error))
        << error;
    EXPECT_EQ(joined.games, 3);
    EXPECT_EQ(joined.strategy, "random");
    // This is 2^32 - 1, the largest seed accepted; one more is refused in the table of bad values.
    EXPECT_EQ(joined.seed, 4294967295u);
    EXPECT_EQ(joined.jobs, 2);
    EXPECT_EQ(joined.generator, "varek");
    EXPECT_EQ(joined.runner, "fake");
    EXPECT_EQ(joined.ads, "offline");

    SimOptions help;
    // Parsing succeeds although none of the required flags is given, so a caller has to look at
    // showHelp before it uses the other options.
    EXPECT_TRUE(SimCommandLine::parse({"--help"}, 15, help, error));
    EXPECT_TRUE(help.showHelp);
    EXPECT_NE(SimCommandLine::helpText("fusecell-sim").find("--generator"), std::string::npos);

    // Like --help, --version needs none of the flags a run requires.
    SimOptions version;
    EXPECT_TRUE(SimCommandLine::parse({"--version"}, 15, version, error)) << error;
    EXPECT_TRUE(version.showVersion);
    EXPECT_NE(SimCommandLine::helpText("fusecell-sim").find("--version"), std::string::npos);
}

// The shard is checked against --games wherever the two stand on the line.
TEST(SimCommandLineTest, AShardIsCheckedAgainstTheGamesGivenAfterIt) {
    SimOptions options;
    std::string error;
    // The shard is read while the number of games is still unknown, so the comparison has to wait
    // until the whole line is read. 3/4 of 4 games is the tightest split allowed, with one game
    // per shard.
    ASSERT_TRUE(SimCommandLine::parse(
        {"--shard", "3/4", "--games", "4", "--strategy", "greedy", "--seed", "1", "--out", "o"}, 2,
        options, error))
        << error;
    EXPECT_EQ(options.shardIndex, 3);
    EXPECT_EQ(options.shardCount, 4);
    SimOptions whole;
    ASSERT_TRUE(SimCommandLine::parse(kRequired, 2, whole, error)) << error;
    // A count of 0 marks a whole run; a real shard has a count of at least 1.
    EXPECT_EQ(whole.shardCount, 0);
}

// Limits are tested one step outside, such as 0 and 10000001 for --games. The values "+5", " 5"
// and "5x" are there because common number conversions accept a sign or leading space and stop
// quietly at a letter.
TEST(SimCommandLineTest, BadValuesAreRefusedWithTheirRange) {
    // Rows built by with() have the required flags, so the flag added is the one at fault. 11/11
    // passes the rule K <= N and fails just on the 10 games, while 2/1 breaks the rule itself. The
    // last four rows are written out in full, and each lacks one required flag, so the message can
    // name no other.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {with({"--games", "0"}), "--games takes a number from 1 to 10000000"},
        {with({"--games", "10000001"}), "--games takes a number from 1 to 10000000"},
        {with({"--games", "+5"}), "--games takes a number from 1 to 10000000"},
        {with({"--games", " 5"}), "--games takes a number from 1 to 10000000"},
        {with({"--games", "5x"}), "--games takes a number from 1 to 10000000"},
        {with({"--seed", "4294967296"}), "--seed takes a number from 0 to 4294967295"},
        {with({"--seed", "-1"}), "--seed takes a number from 0 to 4294967295"},
        {with({"--jobs", "0"}), "--jobs takes a number from 1 to 1024"},
        {with({"--jobs", "1025"}), "--jobs takes a number from 1 to 1024"},
        {with({"--strategy", "smart"}), "--strategy takes greedy, random, lookahead or casual"},
        {with({"--generator", "tutorial"}), "--generator takes lomir or varek"},
        {with({"--ads", "sometimes"}), "--ads takes ready, slow, failing or offline"},
        {with({"--runner", "mock"}), "--runner takes real or fake"},
        {with({"--out="}), "--out needs a folder name, not an empty one"},
        {with({"--jobs"}), "--jobs needs a value"},
        {with({"--shard", "11/11"}), "--shard 11/11 asks for more shards than the run's 10 games"},
        {with({"--shard="}), "--shard takes K/N, shard K of N, such as 2/8 (not )"},
        {with({"--shard", "2/1"}), "--shard K/N needs 1 <= K <= N (not 2/1)"},
        {with({"--shard"}), "--shard needs a value"},
        {with({"--speed", "2"}), "unknown option --speed"},
        {with({"games"}), "unknown option games"},
        {{"--strategy", "greedy", "--seed", "1", "--out", "o"}, "--games is required"},
        {{"--games", "1", "--seed", "1", "--out", "o"}, "--strategy is required"},
        {{"--games", "1", "--strategy", "random", "--out", "o"}, "--seed is required"},
        {{"--games", "1", "--strategy", "random", "--seed", "1"}, "--out is required"},
    };
    for (const auto& bad : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(bad.arguments, 4, options, error)) << bad.error;
        // The whole message is compared, so a changed range or list of choices has to be changed
        // in this table too.
        EXPECT_EQ(error, bad.error);
    }
}
