// The program's flags: every option, its defaults and the errors a user can make.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds argument lists to CommandLine::parse and compares the filled AppOptions, or the refusal
// text, with expected values. Lists that should be accepted go through parsed, which starts from
// default-constructed options, so a field that no flag touched shows its default. A refusal there
// is recorded as a failure with the parser's own message, and the test carries on with whatever
// was filled in. Lists that should be refused call the parser directly, because parsed expects
// success. The last test reads the help text and parses nothing.
AppOptions parsed(const std::vector<std::string>& arguments) {
    AppOptions options;
    std::string error;
    EXPECT_TRUE(CommandLine::parse(arguments, options, error)) << error;
    return options;
}

TEST(CommandLineTest, DefaultsOpenTheWindowWithSavedPreferences) {
    const AppOptions options = parsed({});
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.screenshotPath.empty());
    EXPECT_TRUE(options.dataDirectory.empty());
    // An empty optional keeps "no flag given" apart from a given value: seed 0 and sound off are
    // real choices that a plain number or bool could not tell from a default.
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_EQ(options.adsBehaviour, "ready");
    EXPECT_FALSE(options.soundOn.has_value());
    EXPECT_FALSE(options.musicOn.has_value());
}

TEST(CommandLineTest, EveryOptionInBothSpellings) {
    const AppOptions spaced =
        parsed({"--headless", "30", "--screenshot", "shot.png", "--data-dir", "/tmp/d", "--seed",
                "42", "--ads", "slow", "--sound", "off", "--music", "on", "--window", "300x600",
                "--resources", "/opt/fusecell"});
    const AppOptions joined = parsed({"--headless=30", "--screenshot=shot.png", "--data-dir=/tmp/d",
                                      "--seed=42", "--ads=slow", "--sound=off", "--music=on",
                                      "--window=300x600", "--resources=/opt/fusecell"});
    // Both results pass through the same checks, so a flag that works in only one spelling fails
    // here.
    for (const AppOptions& options : {spaced, joined}) {
        EXPECT_TRUE(options.headless);
        EXPECT_EQ(options.headlessFrames, 30);
        EXPECT_EQ(options.screenshotPath, "shot.png");
        EXPECT_EQ(options.dataDirectory, "/tmp/d");
        EXPECT_EQ(options.resourceDirectory, "/opt/fusecell");
        // Comparing an optional with a plain value holds only when it is set and equal. An unset
        // soundOn is therefore not equal to false, and the sound check below really needs the flag
        // to be read.
        EXPECT_EQ(options.seed, 42u);
        EXPECT_EQ(options.adsBehaviour, "slow");
        EXPECT_EQ(options.soundOn, false);
        EXPECT_EQ(options.musicOn, true);
        // Width comes before the x and height after it; two different numbers make a swap visible.
        EXPECT_EQ(options.windowWidth, 300);
        EXPECT_EQ(options.windowHeight, 600);
    }
}

TEST(CommandLineTest, HeadlessFrameCountIsOptional) {
    const AppOptions alone = parsed({"--headless"});
    EXPECT_TRUE(alone.headless);
    EXPECT_EQ(alone.headlessFrames, 120);
    // The word after --headless is another option, so it is not taken as the count: the frames
    // stay at 120 and --screenshot still gets its own value.
    const AppOptions followed = parsed({"--headless", "--screenshot", "a.png"});
    EXPECT_EQ(followed.headlessFrames, 120);
    EXPECT_EQ(followed.screenshotPath, "a.png");
    // Here the 7 is used up as the count, and reading must go on at --seed.
    const AppOptions counted = parsed({"--headless", "7", "--seed", "0"});
    EXPECT_EQ(counted.headlessFrames, 7);
    EXPECT_EQ(counted.seed, 0u);
    EXPECT_TRUE(parsed({"--help"}).showHelp);
    EXPECT_TRUE(parsed({"--version"}).showVersion);
}

TEST(CommandLineTest, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Messages are compared whole, so a change of wording has to be made here too. Several rows
    // sit just outside a limit: 4294967296 is one more than the largest seed, 10000001 one more
    // than the largest frame count. A "-5" after --headless is taken as its value and refused,
    // unlike a following option such as --screenshot.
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
    };
    for (const Case& c : cases) {
        // New objects for each row, so that no message or option from an earlier row can satisfy a
        // later one.
        AppOptions options;
        std::string error;
        // front() needs a non-empty list, so a new row must hold at least one argument.
        EXPECT_FALSE(CommandLine::parse(c.arguments, options, error)) << c.arguments.front();
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const std::string help = CommandLine::helpText("fusecell");
    for (const char* option : {"--headless", "--screenshot", "--data-dir", "--resources", "--seed",
                               "--ads", "--sound", "--music", "--window", "--version", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The data folder's order, as the program looks it up.
    const std::size_t fromFlag = help.find("$FUSECELL_DATA_DIR");
    const std::size_t fromXdg = help.find("$XDG_DATA_HOME/fusecell");
    const std::size_t fromHome = help.find("~/.local/share/fusecell");
    // npos is the largest size_t, so a missing XDG entry would let the first comparison below
    // succeed; its presence is settled first.
    ASSERT_NE(fromXdg, std::string::npos) << help;
    EXPECT_LT(fromFlag, fromXdg);
    EXPECT_LT(fromXdg, fromHome);
}

} // namespace
