// The program's flags: every option, its defaults and the errors a user can make.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks how a list of arguments becomes an AppOptions, and how a bad list is refused with one
// exact message. Accepted input goes through parsed(), which runs CommandLine::parse on fresh
// options and reports the parser's own error when the arguments are refused. Refused input calls
// the parser directly, so that the message itself can be compared. The help text is a separate
// string that is only searched for parts. No state is shared between the tests, so they can run in
// any order.
AppOptions parsed(const std::vector<std::string>& arguments) {
    AppOptions options;
    std::string error;
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which compiles only in a
    // void function. After a refusal the caller therefore goes on with whatever the options hold.
    EXPECT_TRUE(CommandLine::parse(arguments, options, error)) << error;
    return options;
}

TEST(CommandLineTest, DefaultsOpenTheWindowWithSavedPreferences) {
    const AppOptions options = parsed({});
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.screenshotPath.empty());
    EXPECT_TRUE(options.dataDirectory.empty());
    // An optional keeps "not given" apart from a seed of 0, which is a valid value.
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_EQ(options.adsBehaviour, "ready");
    // Three states: on, off and not given. Only the last leaves the choice to the saved
    // preferences.
    EXPECT_FALSE(options.soundOn.has_value());
    EXPECT_FALSE(options.musicOn.has_value());
    EXPECT_FALSE(options.windowSizeGiven) << "the remembered window opens";
    EXPECT_TRUE(options.balancePath.empty()) << "the built-in balance unless asked";
}

TEST(CommandLineTest, TheBalanceFileIsTakenInBothSpellings) {
    EXPECT_EQ(parsed({"--balance", "b.json"}).balancePath, "b.json");
    EXPECT_EQ(parsed({"--balance=tables/b.json"}).balancePath, "tables/b.json");
    EXPECT_NE(CommandLine::helpText("fusecell").find("--balance FILE"), std::string::npos);
}

// Both spellings must fill the same fields. Values with a known default differ from it (30 frames
// and not 120, "slow" and not "ready"), so an option that was accepted but ignored would show.
TEST(CommandLineTest, EveryOptionInBothSpellings) {
    const AppOptions spaced =
        parsed({"--headless", "30", "--screenshot", "shot.png", "--data-dir", "/tmp/d", "--seed",
                "42", "--ads", "slow", "--sound", "off", "--music", "on", "--window", "300x600",
                "--resources", "/opt/fusecell"});
    const AppOptions joined = parsed({"--headless=30", "--screenshot=shot.png", "--data-dir=/tmp/d",
                                      "--seed=42", "--ads=slow", "--sound=off", "--music=on",
                                      "--window=300x600", "--resources=/opt/fusecell"});
    for (const AppOptions& options : {spaced, joined}) {
        EXPECT_TRUE(options.headless);
        EXPECT_EQ(options.headlessFrames, 30);
        EXPECT_EQ(options.screenshotPath, "shot.png");
        EXPECT_EQ(options.dataDirectory, "/tmp/d");
        EXPECT_EQ(options.resourceDirectory, "/opt/fusecell");
        // An empty optional equals no plain value, so this also checks that the seed was set.
        EXPECT_EQ(options.seed, 42u);
        EXPECT_EQ(options.adsBehaviour, "slow");
        // Passes only for an optional that holds false; one left empty by an ignored --sound would
        // fail.
        EXPECT_EQ(options.soundOn, false);
        EXPECT_EQ(options.musicOn, true);
        EXPECT_EQ(options.windowWidth, 300);
        EXPECT_EQ(options.windowHeight, 600);
        EXPECT_TRUE(options.windowSizeGiven);
    }
}

// The word after --headless decides: "7" is taken as the count, while a word starting with two
// dashes, such as "--screenshot", is left to be read as the next flag and the count stays 120.
TEST(CommandLineTest, HeadlessFrameCountIsOptional) {
    const AppOptions alone = parsed({"--headless"});
    EXPECT_TRUE(alone.headless);
    EXPECT_EQ(alone.headlessFrames, 120);
    const AppOptions followed = parsed({"--headless", "--screenshot", "a.png"});
    EXPECT_EQ(followed.headlessFrames, 120);
    EXPECT_EQ(followed.screenshotPath, "a.png");
    const AppOptions counted = parsed({"--headless", "7", "--seed", "0"});
    EXPECT_EQ(counted.headlessFrames, 7);
    // Seed 0 must arrive as a held 0, not as an empty optional.
    EXPECT_EQ(counted.seed, 0u);
    // A flag after --headless is the next flag, not a count.
    const AppOptions bot = parsed({"--headless", "--autoplay", "greedy"});
    EXPECT_EQ(bot.headlessFrames, 120);
    // The frame count alone cannot tell a default 120 from a 120 that was asked for; this flag
    // does.
    EXPECT_FALSE(bot.headlessFramesGiven);
    EXPECT_EQ(bot.autoplay, "greedy");
    EXPECT_TRUE(parsed({"--help"}).showHelp);
    EXPECT_TRUE(parsed({"--version"}).showVersion);
}

// Each row is one command line and the full text of its error. A missing value and an empty one
// are different mistakes: "--data-dir" alone needs a value, "--data-dir=" needs a folder name.
TEST(CommandLineTest, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Numbers are tried just past their limits: 4294967295 is the largest 32-bit unsigned value,
    // so 4294967296 is refused, as is 10000001 frames. Spaces and a plus sign are refused too,
    // though strtoul and its kin would skip or accept them. A single dash does not make a flag:
    // "-5" after --headless is read as a bad count.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed=12x"}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed=4294967296"}, "--seed takes a number from 0 to 4294967295"},
        {{"--headless=0"}, "--headless takes a number of frames from 1 to 10000000, not \"0\""},
        {{"--headless", "0"}, "--headless takes a number of frames from 1 to 10000000, not \"0\""},
        {{"--headless", "-5"},
         "--headless takes a number of frames from 1 to 10000000, not \"-5\""},
        {{"--headless", "10000001"},
         "--headless takes a number of frames from 1 to 10000000, not \"10000001\""},
        {{"--headless=ten"}, "--headless takes a number of frames from 1 to 10000000, not \"ten\""},
        {{"--seed", " 5"}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed", "+5"}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed", "5 "}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed", ""}, "--seed takes a number from 0 to 4294967295"},
        {{"--window", " 300x600"}, "--window takes WIDTHxHEIGHT, each 160 to 8192"},
        {{"--data-dir", ""}, "--data-dir needs a folder name, not an empty one"},
        {{"--data-dir="}, "--data-dir needs a folder name, not an empty one"},
        {{"--resources", ""}, "--resources needs a folder name, not an empty one"},
        {{"--screenshot="}, "--screenshot needs a file name, not an empty one"},
        {{"--ads", "sometimes"}, "--ads takes ready, slow, failing or offline"},
        {{"--sound", "loud"}, "--sound takes on or off"},
        {{"--window", "100x100"}, "--window takes WIDTHxHEIGHT, each 160 to 8192"},
        {{"--window=wide"}, "--window takes WIDTHxHEIGHT, each 160 to 8192"},
        {{"--data-dir"}, "--data-dir needs a value"},
        // A word after --headless is its frame count, so a count that is no number says so
        // rather than calling the word an unknown option.
        {{"--headless", "abc"},
         "--headless takes a number of frames from 1 to 10000000, not \"abc\""},
        {{"--headless", "12x", "--seed", "1"},
         "--headless takes a number of frames from 1 to 10000000, not \"12x\""},
        // The picture is a PNG whatever the name says, so a name saying otherwise is refused.
        {{"--screenshot", "x.jpg"},
         "--screenshot writes a PNG: its file name ends in .png, not \"x.jpg\""},
        {{"--screenshot=shots/x"},
         "--screenshot writes a PNG: its file name ends in .png, not \"shots/x\""},
        {{"--screenshot", "x.png.jpg"},
         "--screenshot writes a PNG: its file name ends in .png, not \"x.png.jpg\""},
        {{"--screenshot", ".png"},
         "--screenshot writes a PNG: its file name ends in .png, not \".png\""},
        // Each plays a whole run; in either order the mistake is the command line's.
        {{"--script", "a.script", "--replay", "b.replay"},
         "--script and --replay do not go together: each plays a whole run"},
        {{"--replay=b.replay", "--headless", "--script=a.script"},
         "--script and --replay do not go together: each plays a whole run"},
        {{"--balance="}, "--balance needs a file name, not an empty one"},
        {{"--balance"}, "--balance needs a value"},
        {{"--replay", "b.replay", "--balance", "b.json"},
         "--balance and --replay do not go together: a replay plays by the balance it was "
         "recorded with"},
    };
    // Options and error are new for each row, so a message left by one row cannot satisfy the
    // next.
    for (const Case& c : cases) {
        AppOptions options;
        std::string error;
        // front() needs an element, so a row must have at least one argument.
        EXPECT_FALSE(CommandLine::parse(c.arguments, options, error)) << c.arguments.front();
        // The whole text is compared, so rewording a message in the parser means changing its rows
        // here.
        EXPECT_EQ(error, c.error);
    }
}

// Only the end of the name counts, in any case: "/tmp/x.y.png" passes, while "x.png.jpg" is
// refused above. The path is kept as typed, not lowered.
TEST(CommandLineTest, AScreenshotNameEndsInPngInAnyCase) {
    for (const char* name : {"shot.png", "SHOT.PNG", "dir/a.Png", "/tmp/x.y.png"}) {
        EXPECT_EQ(parsed({"--screenshot", name}).screenshotPath, name);
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const std::string help = CommandLine::helpText("fusecell");
    // The list is written by hand, so a new option is checked only once it is added here;
    // --balance is looked up in its own test.
    for (const char* option : {"--headless", "--screenshot", "--data-dir", "--resources", "--seed",
                               "--ads", "--sound", "--music", "--window", "--version", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The data folder's order, as the program looks it up.
    const std::size_t fromFlag = help.find("$FUSECELL_DATA_DIR");
    const std::size_t fromXdg = help.find("$XDG_DATA_HOME/fusecell");
    const std::size_t fromHome = help.find("~/.local/share/fusecell");
    // npos is the largest size_t, so without this check a missing XDG entry would let the first
    // comparison below pass.
    ASSERT_NE(fromXdg, std::string::npos) << help;
    EXPECT_LT(fromFlag, fromXdg);
    EXPECT_LT(fromXdg, fromHome);
}

} // namespace
