// Recording to a file: what the recorder writes is the run it was told about, and a data folder
// keeps only the newest five recordings, never touching anything else in it.
#include "replay/ReplayRecorder.h"

#include "replay/ReplayFormat.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own; the process id and the test's name keep runs at the same
// time from sharing one.
class ReplayRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("fusecell-recorder-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a stopped run with the same process id may have left, since a stray
        // recording would change the counts below.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Ends in a slash, so that a test can put a subfolder's name straight after it.
    std::string folder() const { return m_folder.string() + "/"; }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next line runs.
    void touchFile(const std::string& name) const { std::ofstream(m_folder / name) << "x"; }
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which then fails in the parser.
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_folder;
};

TEST_F(ReplayRecorderTest, ARunLongerThanAReplayHoldsStopsBeingRecordedWhereItPassesIt) {
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.start(folder(), ReplayRecorder::fileName(0, 1), ReplayLog()));
    recorder.recordTick(1);
    ReplayEvent background;
    background.kind = ReplayEvent::Kind::eBackground;
    recorder.recordEvent(background);
    // A window idle for days wakes with one tick of the whole wait.
    recorder.recordTick(static_cast<int>(ReplayFormat::kMostFrames));
    recorder.recordEvent(background);
    recorder.finish(std::string("end"));

    ReplayLog read;
    std::string error;
    // The local log named read hides the fixture's method, hence this->.
    ASSERT_TRUE(ReplayFormat::parse(this->read(recorder.path()), read, error))
        << "what was recorded can be played: " << error;
    EXPECT_FALSE(read.ended);
    EXPECT_EQ(read.events.size(), 1u);
    EXPECT_TRUE(read.longTicks.empty());
}

TEST_F(ReplayRecorderTest, AReplaysFolderThatIsALinkIsNotRecordedInto) {
    const fs::path outside = m_folder / "outside";
    fs::create_directories(outside);
    const std::string old = ReplayRecorder::fileName(0, 1);
    std::ofstream(outside / old) << "an older recording out of the data folder";
    fs::create_directory_symlink(outside, m_folder / "replays");
    // With the older file these make kKept + 1 recordings, so clearing out through the link would
    // remove that older one.
    for (int i = 0; i < ReplayRecorder::kKept; ++i) {
        std::ofstream(outside / ReplayRecorder::fileName(100 + i, 1)) << "x";
    }
    ReplayRecorder recorder;
    // With the slash at the end, POSIX resolves the path to the link's target, so looking at this
    // spelling alone would show an ordinary directory.
    EXPECT_FALSE(
        recorder.start(folder() + "replays/", ReplayRecorder::fileName(200, 1), ReplayLog()));
    EXPECT_TRUE(fs::exists(outside / old)) << "nothing removed through the link";
    // The count equals the files put there above: one fewer would mean a removal, one more a new
    // recording.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()),
              ReplayRecorder::kKept + 1)
        << "nothing written through it";
}

TEST_F(ReplayRecorderTest, OnlyRegularRecordingsAreRemovedNotLinksOfTheirName) {
    const fs::path outside = m_folder / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "target") << "outside";
    // The link carries the oldest name, so going by names alone it would be the first to be
    // removed.
    const std::string oldest = ReplayRecorder::fileName(0, 1);
    fs::create_symlink(outside / "target", m_folder / oldest);
    // One regular recording more than are kept, so exactly one has to go: the one made with 100,
    // while 101 stays.
    for (int i = 0; i < ReplayRecorder::kKept + 1; ++i) {
        touchFile(ReplayRecorder::fileName(100 + i, 1));
    }
    ReplayRecorder::keepNewest(folder(), ReplayRecorder::kKept);
    // is_symlink looks at the link itself; exists would follow it and answer for the target.
    EXPECT_TRUE(fs::is_symlink(m_folder / oldest));
    EXPECT_EQ(read((outside / "target").string()), "outside");
    EXPECT_FALSE(fs::exists(m_folder / ReplayRecorder::fileName(100, 1)));
    EXPECT_TRUE(fs::exists(m_folder / ReplayRecorder::fileName(101, 1)));
}

TEST_F(ReplayRecorderTest, WritesTheRunAsItGoesAndItsEndWhenFinished) {
    ReplayRecorder recorder;
    ReplayLog start;
    start.seed = 99;
    start.startSave = std::string("\x01\x02", 2);
    ASSERT_TRUE(recorder.start(folder(), ReplayRecorder::fileName(0, 1), start));
    engine::InputEvent down;
    down.kind = engine::InputEvent::Kind::eTouchBegan;
    down.location = {12.5f, 600.25f};
    // Stamps are the number of ticks recorded so far. This touch gets 0; then a tick of one frame
    // and a tick of four make 2, which stamps the release. The last tick makes 3, the end,
    // although six frames have passed. The four-frame tick alone gets a line of its own.
    recorder.recordInput(down);
    recorder.recordTick(1);
    recorder.recordTick(4);
    engine::InputEvent up = down;
    up.kind = engine::InputEvent::Kind::eTouchEnded;
    recorder.recordInput(up);
    recorder.recordTick(1);

    ReplayLog sofar;
    std::string error;
    // Read while the recorder is still running, so this passes only if lines reach the file as
    // they are recorded and do not wait in a buffer for finish().
    ASSERT_TRUE(ReplayFormat::parse(read(recorder.path()), sofar, error)) << error;
    EXPECT_FALSE(sofar.ended) << "unfinished, yet every event is already on disk";
    ASSERT_EQ(sofar.events.size(), 2u);

    recorder.finish(std::string("end"));
    ReplayLog done;
    ASSERT_TRUE(ReplayFormat::parse(read(recorder.path()), done, error)) << error;
    EXPECT_EQ(done.seed, 99u);
    EXPECT_EQ(done.startSave, start.startSave);
    ASSERT_EQ(done.events.size(), 2u);
    EXPECT_EQ(done.events[0].tick, 0u) << "input before the first tick";
    EXPECT_EQ(done.events[1].tick, 2u) << "after the second tick, the one of four frames";
    ASSERT_EQ(done.longTicks.size(), 1u);
    EXPECT_EQ(done.longTicks[0].tick, 2u);
    EXPECT_EQ(done.longTicks[0].frames, 4);
    EXPECT_TRUE(done.ended);
    EXPECT_EQ(done.endTick, 3u);
    EXPECT_EQ(done.finalSave, std::optional<std::string>("end"));
}

TEST_F(ReplayRecorderTest, AFolderThatCannotBeMadeMeansNoRecording) {
    touchFile("plain-file");
    ReplayRecorder recorder;
    // A folder cannot be created below a plain file, so start() has to report failure.
    EXPECT_FALSE(recorder.start(folder() + "plain-file/replays/", "a.replay", ReplayLog()));
    EXPECT_FALSE(recorder.isRecording());
    // Nothing is expected of these two calls except that they return when no recording is under
    // way.
    recorder.recordTick(1);
    recorder.finish(std::nullopt);
}

TEST_F(ReplayRecorderTest, KeepsTheNewestFiveRecordingsAndNothingElseIsTouched) {
    // Six old recordings and the new one make seven, so two must go. Both from 20240101-000000 are
    // removed, so the result does not depend on how their -1 and -20 are ordered.
    const std::vector<std::string> old = {"20240101-000000-1.replay", "20240101-000000-20.replay",
                                          "20240101-000001-3.replay", "20240102-120000-7.replay",
                                          "20240103-000000-5.replay", "20250101-000000-2.replay"};
    for (const std::string& name : old) {
        touchFile(name);
    }
    touchFile("notes.txt");
    // Has the extension but not the date, time and number of a recorder's name, so it is neither
    // counted nor removed.
    touchFile("2024-bug.replay");
    fs::create_directories(m_folder / "playback");
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.start(folder(), "20260101-000000-9.replay", ReplayLog()));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        left.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before comparing. In byte
    // order the dash comes before digits, which puts 2024-bug first.
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {"2024-bug.replay",
                                               "20240101-000001-3.replay",
                                               "20240102-120000-7.replay",
                                               "20240103-000000-5.replay",
                                               "20250101-000000-2.replay",
                                               "20260101-000000-9.replay",
                                               "notes.txt",
                                               "playback"};
    EXPECT_EQ(left, expected);
}

TEST(ReplayRecorderNameTest, OnlyTheRecordersOwnNamesCount) {
    // Ties the two functions together: if fileName made names that this check refused, old
    // recordings would not be recognised when the folder is thinned out.
    EXPECT_TRUE(ReplayRecorder::isRecordingName(ReplayRecorder::fileName(1700000000, 4242)));
    // Each name breaks one part of the pattern: no number, text after the extension, a date of
    // seven digits, a wrong separator, a path in front, a letter in the date.
    for (const char* name :
         {"20240101-000000-.replay", "20240101-000000-1.replay.txt", "2024010-000000-1.replay",
          "20240101_000000-1.replay", "../20240101-000000-1.replay", "x0240101-000000-1.replay"}) {
        EXPECT_FALSE(ReplayRecorder::isRecordingName(name)) << name;
    }
}

} // namespace
