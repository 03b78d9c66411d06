// The host's options: the --ads values, the data directory and where messages go.
#include "host/HostOptions.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::HostOptions;

// Tests HostOptions by itself, without installing a host: parsing an ads mode from text, joining a
// file name to the data directory, and the two optional callbacks for messages and clipboard text.
// The parser reports success through its return value and writes the mode through a reference, so
// each parse case checks both. The callback tests call the same method with and without a callback
// set, to show what happens in either state.
struct ModeCase {
    const char* text;
    bool valid;
    AdsMode mode;
};

std::ostream& operator<<(std::ostream& out, const ModeCase& c) {
    return out << '"' << c.text << '"';
}

class AdsModeParse : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AdsModeParse, AcceptsExactlyTheFourNames) {
    const ModeCase& c = GetParam();
    // A value that is not a mode must leave the earlier choice in place.
    AdsMode mode = AdsMode::eSlow;
    EXPECT_EQ(HostOptions::parseAdsMode(c.text, mode), c.valid);
    EXPECT_EQ(mode, c.valid ? c.mode : AdsMode::eSlow);
    if (c.valid) {
        // Takes the parsed mode back to text, so the parser and adsModeName must agree on the
        // spelling.
        EXPECT_STREQ(HostOptions::adsModeName(mode), c.text);
    }
}

// The invalid rows leave the mode value-initialized because the test compares with eSlow for them.
// They show that matching is case-sensitive, trims no spaces and expects the value without its
// option prefix.
INSTANTIATE_TEST_SUITE_P(Values, AdsModeParse,
                         ::testing::Values(ModeCase{"ready", true, AdsMode::eReady},
                                           ModeCase{"slow", true, AdsMode::eSlow},
                                           ModeCase{"failing", true, AdsMode::eFailing},
                                           ModeCase{"offline", true, AdsMode::eOffline},
                                           ModeCase{"", false, {}}, ModeCase{"Ready", false, {}},
                                           ModeCase{"--ads=ready", false, {}},
                                           ModeCase{"ready ", false, {}},
                                           ModeCase{"fast", false, {}}),
                         [](const ::testing::TestParamInfo<ModeCase>& paramInfo) {
                             // The texts include an empty string, spaces and dashes, which a test
                             // name can't hold, so the index is used.
                             return "Case" + std::to_string(paramInfo.index);
                         });

TEST(HostOptionsTest, DataPathJoinsWithOneSlash) {
    HostOptions options;
    options.dataDirectory = "/tmp/fusecell-data";
    EXPECT_EQ(options.dataPath("analytics.jsonl"), "/tmp/fusecell-data/analytics.jsonl");
    // A directory that already ends in a slash must not get a second one.
    options.dataDirectory = "/tmp/fusecell-data/";
    EXPECT_EQ(options.dataPath("analytics.jsonl"), "/tmp/fusecell-data/analytics.jsonl");
}

TEST(HostOptionsTest, MessagesGoToTheOutputOrElseToTheLog) {
    HostOptions options;
    {
        // The inner scope ends this capture before the second one starts, so each sees only its
        // own message.
        testsupport::LogCapture log;
        options.say("Rate FuseCell");
        EXPECT_TRUE(log.contains("Rate FuseCell"));
    }
    std::vector<std::string> said;
    options.output = [&said](const std::string& text) { said.push_back(text); };
    testsupport::LogCapture log;
    options.say("Rate FuseCell");
    EXPECT_EQ(said, std::vector<std::string>{"Rate FuseCell"});
    EXPECT_FALSE(log.contains("Rate FuseCell"));
}

TEST(HostOptionsTest, ClipboardIsSkippedWithoutOne) {
    HostOptions options;
    // Calling an empty std::function throws, so this call passes only if the missing callback is
    // checked first.
    options.copyToClipboard("nobody hears this");
    std::string copied;
    options.clipboard = [&copied](const std::string& text) { copied = text; };
    options.copyToClipboard("share text");
    EXPECT_EQ(copied, "share text");
}

} // namespace
