// Analytics: every event the game sends is one exact JSON line appended to "analytics.jsonl".
#include "host/AnalyticsLog.h"

#include "HostTestSupport.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using Lines = std::vector<std::string>;

class AnalyticsLogTest : public hosttest::HostTest {
protected:
    std::string logPath() const { return dataDir() + host::AnalyticsLog::kFileName; }
};

TEST_F(AnalyticsLogTest, EachEventIsOneLineWithItsFourParts) {
    install(AdsMode::eReady);
    NativeUtils::googleTracking("reward_ads", "watchplayon", 0.0, 0.0);
    NativeUtils::AnalyticScore(1234);
    NativeUtils::AnalyticRewardVideo("reward_startloading_", "PopupChance");
    NativeUtils::googleTracking("setting", "music_off", 1.5, -2.0);
    EXPECT_EQ(
        hosttest::readLines(logPath()),
        (Lines{
            R"({"category":"reward_ads","label":"watchplayon","value1":0.0,"value2":0.0})",
            R"({"category":"score_per_session","label":"from_1000_to_1499","value1":0.0,"value2":0.0})",
            R"({"category":"reward_ads","label":"reward_startloading_PopupChance","value1":0.0,"value2":0.0})",
            R"({"category":"setting","label":"music_off","value1":1.5,"value2":-2.0})"}));
}

TEST_F(AnalyticsLogTest, LinesAreAppendedAcrossRuns) {
    install(AdsMode::eReady);
    NativeUtils::googleTracking("reward_ads", "skipgift", 0.0, 0.0);
    desktop.uninstall();
    // Not installed: the game's call finds no Java method and nothing is written.
    NativeUtils::googleTracking("reward_ads", "lost", 0.0, 0.0);
    install(AdsMode::eOffline);
    NativeUtils::googleTracking("reward_ads", "watchgift", 0.0, 0.0);
    EXPECT_EQ(
        hosttest::readLines(logPath()),
        (Lines{R"({"category":"reward_ads","label":"skipgift","value1":0.0,"value2":0.0})",
               R"({"category":"reward_ads","label":"watchgift","value1":0.0,"value2":0.0})"}));
}

TEST_F(AnalyticsLogTest, AClockInTheOptionsStampsEachLine) {
    host::HostOptions options = optionsFor(AdsMode::eReady);
    options.clock = [] { return 1766400000.25; };
    desktop.install(options);
    NativeUtils::googleTracking("reward_ads", "watchplayon", 0.0, 0.0);
    EXPECT_EQ(
        hosttest::readLines(logPath()),
        Lines{
            R"({"time":1766400000.25,"category":"reward_ads","label":"watchplayon","value1":0.0,"value2":0.0})"});
}

TEST_F(AnalyticsLogTest, TextIsEscapedSoEveryLineParsesBack) {
    install(AdsMode::eReady);
    const std::string label = "say \"hi\"\\ then\nnew line";
    NativeUtils::googleTracking("odd", label.c_str(), 0.0, 0.0);
    const Lines lines = hosttest::readLines(logPath());
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json parsed = nlohmann::json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed.at("label"), label);
}

TEST_F(AnalyticsLogTest, AnUnwritableFileCostsOnlyTheEvent) {
    host::HostOptions options = optionsFor(AdsMode::eReady);
    // A data "directory" that is a plain file cannot hold the log.
    hosttest::writeText(dataDir() + "blocker", "x");
    options.dataDirectory = dataDir() + "blocker";
    desktop.install(options);
    testsupport::LogCapture log;
    NativeUtils::googleTracking("reward_ads", "watchplayon", 0.0, 0.0);
    EXPECT_TRUE(log.contains("AnalyticsLog cannot write " + dataDir() + "blocker/analytics.jsonl"));
}

} // namespace
