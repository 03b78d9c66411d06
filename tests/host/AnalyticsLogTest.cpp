// Analytics: every event the game sends is one exact JSON line appended to "analytics.jsonl".
#include "host/AnalyticsLog.h"

#include "HostTestSupport.h"
#include "support/LogCapture.h"
#include "support/SpecialFile.h"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using host::AdsMode;
using Lines = std::vector<std::string>;

class AnalyticsLogTest : public hosttest::HostTest {
protected:
    std::string logPath() const { return dataDir() + host::AnalyticsLog::kFileName; }
};

// The log's own lines, without those of the game's calls into it.
Lines analyticsLines(const testsupport::LogCapture& log) {
    Lines lines;
    for (const std::string& line : log.lines()) {
        if (line.rfind("AnalyticsLog", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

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

// A data folder that cannot hold the log (its path is a regular file, which stops root too)
// costs each event, says so once in the run, and the appends go on being tried: when the
// folder comes back the next events are written again.
TEST_F(AnalyticsLogTest, AnUnwritableFolderCostsTheEventsAndOneLogLine) {
    host::HostOptions options = optionsFor(AdsMode::eReady);
    const std::string folder = dataDir() + "blocker";
    hosttest::writeText(folder, "x");
    options.dataDirectory = folder;
    desktop.install(options);
    testsupport::LogCapture log;
    host::AnalyticsLog& analytics = *desktop.getAnalytics();

    EXPECT_FALSE(analytics.record("reward_ads", "watchplayon", 0.0, 0.0));
    NativeUtils::googleTracking("reward_ads", "watchgift", 0.0, 0.0);
    EXPECT_FALSE(analytics.record("reward_ads", "skipgift", 0.0, 0.0));

    EXPECT_EQ(analyticsLines(log),
              Lines{"AnalyticsLog cannot write " + folder +
                    "/analytics.jsonl: Not a directory; later failures in this run "
                    "are not logged"});
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(analytics.record("reward_ads", "back", 0.0, 0.0));
    EXPECT_EQ(hosttest::readLines(folder + "/analytics.jsonl"),
              Lines{R"({"category":"reward_ads","label":"back","value1":0.0,"value2":0.0})"});
    EXPECT_EQ(analyticsLines(log).size(), 1u);
}

std::string refusalNotice(const std::string& path, const std::string& why) {
    return "not recording analytics in " + path + ": it " + why + "; leaving it as it is";
}

// A FIFO in place of the log never holds the game up, with or without a program reading it, and
// gets nothing written into it; a directory is refused as well. One notice each run.
TEST_F(AnalyticsLogTest, SomethingOtherThanAFileIsRefusedWithoutWaiting) {
    using testsupport::SpecialFile;
    struct Case {
        const char* what;
        SpecialFile::Kind kind;
        bool withReader;
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO without a reader", SpecialFile::Kind::eFifo, false,
         "is not a regular file (a FIFO)"},
        {"FIFO with a reader", SpecialFile::Kind::eFifo, true, "is not a regular file (a FIFO)"},
        {"directory", SpecialFile::Kind::eDirectory, false, "is not a regular file (a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(logPath());
        ASSERT_TRUE(SpecialFile::make(c.kind, logPath()));
        const int reader =
            c.withReader ? ::open(logPath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        notices.clear();
        install(AdsMode::eReady);

        EXPECT_FALSE(desktop.getAnalytics()->record("reward_ads", "watchplayon", 0.0, 0.0));
        EXPECT_FALSE(desktop.getAnalytics()->record("reward_ads", "watchgift", 0.0, 0.0));

        EXPECT_EQ(notices, Lines{refusalNotice(logPath(), c.reason)});
        if (reader >= 0) {
            char received[8];
            // Nothing to read: end of file (no writer left) or "try again".
            EXPECT_LE(::read(reader, received, sizeof received), 0) << "nothing was written";
            ::close(reader);
        }
        desktop.uninstall();
    }
}

// analytics.jsonl as a link to a file outside the data folder: nothing is written through it,
// nothing is made where a dangling link points, and the link stays as someone made it. Once it
// is gone the events are recorded again, in a file of the folder's own.
TEST_F(AnalyticsLogTest, NothingIsWrittenThroughALinkOutOfTheFolder) {
    testsupport::TempDirectory outside;
    const std::string target = outside.file("elsewhere.jsonl");
    const std::string sentinel = "someone else's file\n";
    enum class Link { eSymbolic, eDangling, eHard };
    const std::pair<Link, const char*> cases[] = {
        {Link::eSymbolic, "is a symbolic link"},
        {Link::eDangling, "is a symbolic link"},
        {Link::eHard, "has other names (hard links) that may lie outside the data folder"},
    };
    for (const auto& [link, reason] : cases) {
        SCOPED_TRACE(reason);
        std::filesystem::remove(logPath());
        std::filesystem::remove(target);
        if (link != Link::eDangling) {
            hosttest::writeText(target, sentinel);
        }
        if (link == Link::eHard) {
            std::filesystem::create_hard_link(target, logPath());
        } else {
            std::filesystem::create_symlink(target, logPath());
        }
        notices.clear();
        install(AdsMode::eReady);

        NativeUtils::googleTracking("reward_ads", "watchplayon", 0.0, 0.0);
        EXPECT_FALSE(desktop.getAnalytics()->record("reward_ads", "watchgift", 0.0, 0.0));

        EXPECT_EQ(notices, Lines{refusalNotice(logPath(), reason)});
        if (link == Link::eDangling) {
            EXPECT_FALSE(std::filesystem::exists(target));
            EXPECT_TRUE(std::filesystem::is_symlink(logPath()));
        } else {
            EXPECT_EQ(hosttest::readFile(target), sentinel);
            EXPECT_EQ(std::filesystem::hard_link_count(target), link == Link::eHard ? 2u : 1u);
        }
        std::filesystem::remove(logPath());
        EXPECT_TRUE(desktop.getAnalytics()->record("reward_ads", "back", 0.0, 0.0));
        EXPECT_EQ(hosttest::readLines(logPath()),
                  Lines{R"({"category":"reward_ads","label":"back","value1":0.0,"value2":0.0})"});
        EXPECT_EQ(notices.size(), 1u);
        desktop.uninstall();
    }
}

// A line cut off by a crash or a full disk stays as it is, and the next event starts a line of
// its own instead of being glued onto it.
TEST_F(AnalyticsLogTest, AnEventAfterATornLineStartsANewLine) {
    const std::string torn = R"({"category":"reward_ads","label":"watchpl)";
    const std::string watchgift =
        R"({"category":"reward_ads","label":"watchgift","value1":0.0,"value2":0.0})";
    hosttest::writeText(logPath(), torn);
    install(AdsMode::eReady);

    NativeUtils::googleTracking("reward_ads", "watchgift", 0.0, 0.0);
    NativeUtils::googleTracking("reward_ads", "watchgift", 0.0, 0.0);

    EXPECT_EQ(hosttest::readFile(logPath()), torn + "\n" + watchgift + "\n" + watchgift + "\n");
}

// The appender never reads the file: an empty one gets the first line with nothing before it,
// and a huge one (a zero byte at its end, so a torn line) gets a line break and the line.
TEST_F(AnalyticsLogTest, EmptyAndHugeFilesAreAppendedTo) {
    using testsupport::SpecialFile;
    const std::string line =
        R"({"category":"reward_ads","label":"watchgift","value1":0.0,"value2":0.0})";
    const std::pair<SpecialFile::Kind, std::int64_t> cases[] = {
        {SpecialFile::Kind::eEmpty, static_cast<std::int64_t>(line.size()) + 1},
        {SpecialFile::Kind::eOversized,
         SpecialFile::kOversizedBytes + 1 + static_cast<std::int64_t>(line.size()) + 1},
    };
    for (const auto& [kind, size] : cases) {
        SCOPED_TRACE(SpecialFile::nameOf(kind));
        std::filesystem::remove(logPath());
        ASSERT_TRUE(SpecialFile::make(kind, logPath()));
        install(AdsMode::eReady);

        NativeUtils::googleTracking("reward_ads", "watchgift", 0.0, 0.0);

        EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(logPath())), size);
        // Only the end is read back: reading 2 GiB would take longer than the append.
        const std::string expectedEnd =
            kind == SpecialFile::Kind::eEmpty ? line + "\n" : "\n" + line + "\n";
        std::ifstream file(logPath(), std::ios::binary);
        file.seekg(-static_cast<std::streamoff>(expectedEnd.size()), std::ios::end);
        std::string end(expectedEnd.size(), '?');
        file.read(end.data(), static_cast<std::streamsize>(end.size()));
        EXPECT_EQ(end, expectedEnd);
        desktop.uninstall();
    }
}

} // namespace
