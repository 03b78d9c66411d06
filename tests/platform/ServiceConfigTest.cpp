// The outside-service configuration: placeholder values, loading a file, and refusing a bad one
// whole with a log line.
#include "platform/ServiceConfig.h"

#include "support/LogCapture.h"
#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;

// Every value in a fixed order, so one comparison shows which ones changed.
std::vector<std::string> valuesOf(const ServiceConfig& config) {
    // The tests below patch entries by position, so this order must stay in step with
    // kCompleteValues and with the indexes used there: 4 is the leaderboard id and 6 is the share
    // link.
    return {config.getRewardedVideoAdUnitId(),
            config.getBannerAdUnitId(),
            config.getInterstitialAdUnitId(),
            config.getUnityAdsGameId(),
            config.getLeaderboardId(),
            config.getStoreLink(),
            config.getShareLink()};
}

// The digit in each value follows its place in valuesOf, so a key stored in the wrong field shows
// up as a mismatch that names the swapped pair.
const std::string kCompleteFile = R"({
  "rewarded_video_ad_unit_id": "rv-1",
  "banner_ad_unit_id": "banner-2",
  "interstitial_ad_unit_id": "inter-3",
  "unity_ads_game_id": "unity-4",
  "leaderboard_id": "board-5",
  "store_link": "https://store.example/6",
  "share_link": "https://share.example/7"
})";

// Listed in the order of valuesOf, which is what the comparison depends on. The order of keys in
// the JSON text does not matter.
const std::vector<std::string> kCompleteValues = {"rv-1",
                                                  "banner-2",
                                                  "inter-3",
                                                  "unity-4",
                                                  "board-5",
                                                  "https://store.example/6",
                                                  "https://share.example/7"};

// GoogleTest builds a new fixture for each test, so a test starts with an untouched config, its
// own directory and its own log capture. The shared instance is the exception, and the last test
// handles it separately.
class ServiceConfigTest : public ::testing::Test {
protected:
    // Successive calls in one test reuse the same path, and trunc drops the earlier text. The
    // stream closes when the function returns, so the text has reached the file before the caller
    // loads it.
    std::string writeConfig(const std::string& text) {
        const std::string path = temp.file("services.json");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path;
    }

    testsupport::TempDirectory temp;
    LogCapture log;
    ServiceConfig config;
    // Taken from a separate new object rather than from config, so it stays a fixed reference
    // whatever a test loads.
    const std::vector<std::string> placeholders = valuesOf(ServiceConfig());
};

TEST_F(ServiceConfigTest, PlaceholdersAreSetAndDistinct) {
    for (size_t i = 0; i < placeholders.size(); ++i) {
        EXPECT_FALSE(placeholders[i].empty()) << i;
        // Starting at i + 1 compares a pair once and never a value with itself. The values must
        // differ because valuesOf comparisons could not reveal two swapped fields that held equal
        // text.
        for (size_t j = i + 1; j < placeholders.size(); ++j) {
            EXPECT_NE(placeholders[i], placeholders[j]) << i << " and " << j;
        }
    }
}

TEST_F(ServiceConfigTest, ACompleteFileSetsEveryValue) {
    EXPECT_TRUE(config.loadFromFile(writeConfig(kCompleteFile)));

    EXPECT_EQ(valuesOf(config), kCompleteValues);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ServiceConfigTest, KeysTheFileLeavesOutKeepTheirValuesAndUnknownKeysAreIgnored) {
    // The unknown key holds a number on purpose: the rule that values must be text applies to
    // known keys alone.
    EXPECT_TRUE(config.loadFromFile(
        writeConfig(R"({"leaderboard_id": "board-9", "unknown_key": 12, "share_link": ""})")));

    std::vector<std::string> expected = placeholders;
    expected[4] = "board-9";
    // An empty string in the file is a given value and replaces the placeholder. It is not treated
    // like a key that was left out.
    expected[6] = "";
    EXPECT_EQ(valuesOf(config), expected);
}

TEST_F(ServiceConfigTest, AMissingFileChangesNothingAndIsLogged) {
    const std::string path = temp.file("absent.json");

    EXPECT_FALSE(config.loadFromFile(path));

    EXPECT_EQ(valuesOf(config), placeholders);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ServiceConfig cannot read " + path}));
}

TEST_F(ServiceConfigTest, ADirectoryCannotBeReadAndChangesNothing) {
    EXPECT_FALSE(config.loadFromFile(temp.path()));

    EXPECT_EQ(valuesOf(config), placeholders);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ServiceConfig cannot read " + temp.path() +
                                                     ": not a regular file (a directory)"}));
}

// Start-up reads this file first: nothing in its place may hold the program up or be read
// whole.
TEST_F(ServiceConfigTest, SpecialFilesChangeNothingAndAreLogged) {
    using testsupport::SpecialFile;
    const std::string path = temp.file("services.json");
    // The first three kinds are turned away before any parsing, with the reason at the end of the
    // line. The oversized one is 2 GiB against a limit of 1 MiB (1024 * 1024 = 1048576). The empty
    // file can be read and fails later, as text that is no JSON object.
    const std::pair<SpecialFile::Kind, std::string> cases[] = {
        {SpecialFile::Kind::eFifo,
         "ServiceConfig cannot read " + path + ": not a regular file (a FIFO)"},
        {SpecialFile::Kind::eDirectory,
         "ServiceConfig cannot read " + path + ": not a regular file (a directory)"},
        {SpecialFile::Kind::eOversized, "ServiceConfig cannot read " + path +
                                            ": too large: 2147483648 bytes, the limit is 1048576"},
        {SpecialFile::Kind::eEmpty, "ServiceConfig " + path + " is not a JSON object"},
    };
    for (const auto& [kind, line] : cases) {
        SCOPED_TRACE(SpecialFile::nameOf(kind));
        // The cases share one path, so the previous entry has to go before the next is made.
        // remove_all also handles the directory case and a path that does not exist yet.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(SpecialFile::make(kind, path));
        log.clear();

        EXPECT_FALSE(config.loadFromFile(path));

        EXPECT_EQ(valuesOf(config), placeholders);
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    }
}

TEST_F(ServiceConfigTest, AFileThatIsNotAJsonObjectChangesNothingAndIsLogged) {
    // Two groups: text that does not parse (empty, cut off before its closing brace, plain words)
    // and valid JSON whose top level is an array, a string or a number.
    const std::string notObjects[] = {
        "", "{\"leaderboard_id\": \"board-9\"", "not json", "[\"board-9\"]", "\"board-9\"", "42"};
    for (const std::string& text : notObjects) {
        SCOPED_TRACE(text);
        log.clear();
        const std::string path = writeConfig(text);

        EXPECT_FALSE(config.loadFromFile(path));

        EXPECT_EQ(valuesOf(config), placeholders);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"ServiceConfig " + path + " is not a JSON object"}));
    }
}

TEST_F(ServiceConfigTest, AKnownKeyThatIsNotTextRefusesTheWholeFile) {
    // The good value comes first in the file and must not survive the bad one.
    const std::string path =
        writeConfig(R"({"banner_ad_unit_id": "banner-2", "leaderboard_id": 5})");

    EXPECT_FALSE(config.loadFromFile(path));

    EXPECT_EQ(valuesOf(config), placeholders);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ServiceConfig leaderboard_id in " + path +
                                                     " is not text"}));
}

TEST_F(ServiceConfigTest, AFailedLoadKeepsWhatAnEarlierLoadSet) {
    ASSERT_TRUE(config.loadFromFile(writeConfig(kCompleteFile)));

    // This overwrites the complete file on disk, so the values checked below can come only from
    // what config kept in memory.
    EXPECT_FALSE(config.loadFromFile(writeConfig("{broken")));

    EXPECT_EQ(valuesOf(config), kCompleteValues);
}

TEST_F(ServiceConfigTest, ResetBringsThePlaceholdersBack) {
    ASSERT_TRUE(config.loadFromFile(writeConfig(kCompleteFile)));

    config.resetToDefaults();

    EXPECT_EQ(valuesOf(config), placeholders);
}

TEST_F(ServiceConfigTest, TheSharedInstanceLoadsLikeAnyOther) {
    ServiceConfig& shared = ServiceConfig::shared();
    ASSERT_EQ(&shared, &ServiceConfig::shared());
    ASSERT_TRUE(shared.loadFromFile(writeConfig(kCompleteFile)));

    EXPECT_EQ(valuesOf(ServiceConfig::shared()), kCompleteValues);

    // The shared instance outlives this fixture, so the loaded values are put back before the test
    // ends. Otherwise later tests in the same process would start from them.
    shared.resetToDefaults();
    EXPECT_EQ(valuesOf(ServiceConfig::shared()), placeholders);
}

} // namespace
