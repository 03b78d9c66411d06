// What a playback may touch: only its own regular files in the data folder. Links out of it (the
// playback folder itself, the files in it, the two game files under --data-dir) are never
// followed to delete or write, and the replay being played is never removed.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;

// Writes an `x` and then two lowercase hex digits for each byte: "{}" becomes `x7b7d`. An empty
// string gives a bare `x`, which stays distinct from the `none` that shortReplay writes for a file
// that is not there.
std::string hexOf(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "x";
    for (const char c : bytes) {
        // The cast to unsigned comes before the shift because a plain char may be signed: byte
        // 0x9b would then give a negative index into kDigits. As unsigned it gives `9` and then
        // `b`.
        text += kDigits[static_cast<unsigned char>(c) >> 4];
        text += kDigits[static_cast<unsigned char>(c) & 0x0f];
    }
    return text;
}

// A short run without an end, starting from a real save (or none): it plays a few ticks and
// says there is nothing to compare.
std::string shortReplay(bool withSave, bool withSettings) {
    const std::string save =
        readWholeFile(ChildProgram::repositoryRoot() + "/fuzz/corpus/FuzzSaveFile/default.sav");
    // The text stops after the header, with no input and no `final` line. The parentheses around
    // each conditional are needed because + binds tighter than ?: and without them the text before
    // it would become the condition and be lost.
    return "fusecell-replay 1\nseed 7\nads ready\ngenerator lomir\nsound saved\nmusic saved\n"
           "frame 640 1136\ndata.sav " +
           (withSave ? hexOf(save) : std::string("none")) + "\nsettings.json " +
           (withSettings ? hexOf("{}") : std::string("none")) + "\nbackground 3\nforeground 4\n";
}

// Replaces what the file held and follows a link at `path`; it makes no parent folders, so those
// must exist. The temporary stream closes at the end of the statement, so the bytes are written
// out before a child program is started.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// lstat looks at the link itself, so a link whose target is gone still counts. A missing path
// gives false.
bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A link to a regular file gives false here, which is how the tests tell a replaced link from one
// that was written through.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every entry under `folder`, links not followed, with a file's bytes or a link's target.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        // Links are asked for first because is_regular_file() follows them: a link to a file would
        // otherwise be recorded as that file's bytes.
        if (entry.is_symlink()) {
            entries[relative] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            entries[relative] = readWholeFile(entry.path().string());
        } else {
            // Folders get an entry too, so that an empty one added or removed shows up in a
            // comparison.
            entries[relative] = "folder";
        }
    }
    return entries;
}

// Keeps three folders apart: m_data is where the program finds its playback folder, m_outside
// holds files that no playback may change, and m_logs takes the program's output and most of the
// replays, so that these do not lie among the files under test.
class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The playback folder is found under the data folder the program would use.
        ::setenv("FUSECELL_DATA_DIR", m_data.path().c_str(), 1);
        writeFile(m_outside.file("keep.txt"), "the player's own file");
        writeFile(m_outside.file("save"), "an outside save");
        writeFile(m_outside.file("settings"), "outside settings");
        writeFile(m_outside.file("analytics"), "outside analytics\n");
        fs::create_directories(m_outside.file("folder"));
        writeFile(m_outside.file("folder/inner.txt"), "inside an outside folder");
        // Taken last, once all the outside files are in place.
        m_before = snapshot(m_outside.path());
    }
    // The environment belongs to the whole test process, so the variable would otherwise stay set
    // for the tests that follow.
    void TearDown() override { ::unsetenv("FUSECELL_DATA_DIR"); }

    // Ends with a slash, so callers append a file name directly.
    std::string playbackFolder() const { return m_data.path() + "replays/playback/"; }

    // Plays `replay` (a path) with `extra` options; the program's output.
    std::string play(const std::string& replay, const std::vector<std::string>& extra, int& code) {
        std::vector<std::string> arguments{"--replay", replay};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string log = m_logs.file("replay.log");
        code = runToEnd(arguments, kNoDisplay, log);
        return readWholeFile(log);
    }

    // Returns the path it was given, so that a call can stand as the first argument of play().
    std::string writeReplay(const std::string& path, bool withSave = true,
                            bool withSettings = true) {
        writeFile(path, shortReplay(withSave, withSettings));
        return path;
    }

    // Compares the whole maps, so an added, removed or changed entry fails, and so does a file
    // turned into a link. Times and permissions are not compared.
    void expectOutsideUnchanged() const {
        EXPECT_EQ(snapshot(m_outside.path()), m_before) << "a file outside the data folder";
    }

    testsupport::TempDirectory m_data;
    testsupport::TempDirectory m_outside;
    testsupport::TempDirectory m_logs;
    // A test that adds to m_outside must take this again, or expectOutsideUnchanged() would report
    // the test's own files.
    std::map<std::string, std::string> m_before;
};

// What stands where the playback folder (or the replays folder above it) should be.
struct Obstacle {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    const char* linkAt;   // made a link to the outside folder; null: none
    const char* fileAt;   // made a regular file; null: none
    const char* expected; // a part of the refusal
};

class ReplayFolderObstacleTest : public ReplayFolderTest,
                                 public ::testing::WithParamInterface<Obstacle> {};

TEST_P(ReplayFolderObstacleTest, IsRefusedAndLeftAsItIs) {
    const Obstacle& c = GetParam();
    fs::create_directories(m_data.file("replays"));
    if (c.linkAt != nullptr) {
        // The folder made above is still empty, so remove() can delete it and leave the name free
        // for a link. For `replays/playback` the parent is then made again; for `replays` the
        // parent is the data folder, which is already there.
        fs::remove(m_data.file("replays"));
        const std::string at = m_data.file(c.linkAt);
        fs::create_directories(fs::path(at).parent_path());
        fs::create_directory_symlink(m_outside.path(), at);
    }
    if (c.fileAt != nullptr) {
        // For `replays` this removes the empty folder; for `replays/playback` there is nothing to
        // remove, which is not an error.
        fs::remove(m_data.file(c.fileAt));
        writeFile(m_data.file(c.fileAt), "not a folder");
    }
    // The outside folder looks like a playback folder that was used before.
    writeFile(m_outside.file("data.sav"), "outside data.sav");
    // With `replays` as the link, the playback path leads to this inner folder; with
    // `replays/playback` as the link, it leads to m_outside itself. Each therefore has a data.sav
    // that a followed link would endanger.
    fs::create_directories(m_outside.file("playback"));
    writeFile(m_outside.file("playback/data.sav"), "outside playback data.sav");
    m_before = snapshot(m_outside.path());

    int code = 0;
    const std::string output = play(writeReplay(m_logs.file("run.replay")), {}, code);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
    expectOutsideUnchanged();
    // The link lies in m_data, outside the snapshot, so it needs its own check.
    if (c.linkAt != nullptr) {
        EXPECT_TRUE(isLink(m_data.file(c.linkAt))) << "the player's link stays";
    }
    if (c.fileAt != nullptr) {
        EXPECT_EQ(readWholeFile(m_data.file(c.fileAt)), "not a folder");
    }
}

// Covers both levels of the path, each once as a link and once as a file. The null member skips
// the other kind's set-up and its check.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFolderObstacleTest,
    ::testing::Values(Obstacle{"PlaybackIsALink", "replays/playback", nullptr, "is a link"},
                      Obstacle{"ReplaysIsALink", "replays", nullptr, "is a link"},
                      Obstacle{"PlaybackIsAFile", nullptr, "replays/playback", "is not a folder"},
                      Obstacle{"ReplaysIsAFile", nullptr, "replays", "is not a folder"}),
    [](const ::testing::TestParamInfo<Obstacle>& obstacle) { return obstacle.param.name; });

// Four levels are missing here: not-yet, fusecell, replays and playback. The recording carries a
// save, so a data.sav at the end shows that the new folder was used.
TEST_F(ReplayFolderTest, AFirstPlaybackMakesItsFolderInADataFolderNotYetMade) {
    const std::string fresh = m_data.path() + "not-yet/fusecell/";
    ::setenv("FUSECELL_DATA_DIR", fresh.c_str(), 1);
    int code = 0;
    const std::string output = play(writeReplay(m_logs.file("run.replay")), {}, code);
    EXPECT_EQ(code, 0) << output;
    EXPECT_TRUE(isRegularFile(fresh + "replays/playback/data.sav"));
}

TEST_F(ReplayFolderTest, LinksInThePlaybackFolderAreRemovedNeverFollowed) {
    const std::string folder = playbackFolder();
    fs::create_directories(folder + "own-folder");
    writeFile(folder + "own-folder/left.txt", "a folder the playback did not make");
    writeFile(folder + "analytics.jsonl", "from the last playback\n");
    // Each name in the playback folder is paired with its target in m_outside. The last target is
    // a folder: a removal that went through the link would delete inner.txt, and the snapshot
    // would show it.
    const std::pair<const char*, const char*> links[] = {{"data.sav", "save"},
                                                         {"settings.json", "settings"},
                                                         {"leaderboard.json", "keep.txt"},
                                                         {"analytics.jsonl.old", "analytics"},
                                                         {"linked-folder", "folder"}};
    for (const auto& [name, target] : links) {
        fs::create_symlink(m_outside.file(target), folder + name);
    }

    int code = 0;
    const std::string output = play(writeReplay(m_logs.file("run.replay")), {}, code);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("nothing to compare"), std::string::npos) << output;
    expectOutsideUnchanged();
    EXPECT_TRUE(isRegularFile(folder + "data.sav"));
    EXPECT_TRUE(isRegularFile(folder + "settings.json"));
    // A name may be gone or hold a new regular file; both pass, as long as the link is no longer
    // there.
    for (const auto& link : links) {
        EXPECT_FALSE(isLink(folder + link.first)) << link.first;
    }
    EXPECT_EQ(readWholeFile(folder + "own-folder/left.txt"), "a folder the playback did not make")
        << "a folder in it is not ours to empty";
    // The old text is looked for, not the file's absence, so an analytics.jsonl newly written by
    // this run is allowed.
    EXPECT_EQ(readWholeFile(folder + "analytics.jsonl").find("from the last playback"),
              std::string::npos)
        << "the last playback's files are gone";
}

TEST_F(ReplayFolderTest, GameFilesLinkedOutOfADataDirAreReplacedNotWrittenThrough) {
    testsupport::TempDirectory dataDir;
    fs::create_symlink(m_outside.file("save"), dataDir.file("data.sav"));
    fs::create_symlink(m_outside.file("settings"), dataDir.file("settings.json"));
    // A recording with a save and without settings: one file written, one removed.
    const std::string replay =
        writeReplay(m_logs.file("run.replay"), /*withSave=*/true, /*withSettings=*/false);

    int code = 0;
    const std::string output = play(replay, {"--data-dir", dataDir.path()}, code);
    EXPECT_EQ(code, 0) << output;
    expectOutsideUnchanged();
    EXPECT_TRUE(isRegularFile(dataDir.file("data.sav")));
    // The linked outside file holds only 15 bytes, so this size shows that its text was not
    // carried over.
    EXPECT_EQ(readWholeFile(dataDir.file("data.sav")).size(), 511u);
    EXPECT_FALSE(isLink(dataDir.file("settings.json")));
    // extension() gives only the last part of a name, so a leftover `data.sav.tmp` would be caught
    // too.
    for (const auto& entry : fs::directory_iterator(dataDir.path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST_F(ReplayFolderTest, AReplayKeptInThePlaybackFolderIsPlayedAndKept) {
    fs::create_directories(playbackFolder());
    const std::string replay = writeReplay(playbackFolder() + "kept.replay");
    const std::string text = readWholeFile(replay);
    // Also through a link to it from elsewhere.
    fs::create_symlink(replay, m_logs.file("link.replay"));

    // The second round names the replay by a path outside the playback folder, so comparing path
    // texts would not be enough to spare it. It also needs the file to have survived the first
    // round.
    for (const std::string& named : {replay, m_logs.file("link.replay")}) {
        int code = 0;
        const std::string output = play(named, {}, code);
        EXPECT_EQ(code, 0) << output;
        EXPECT_NE(output.find("nothing to compare"), std::string::npos) << output;
        EXPECT_EQ(readWholeFile(replay), text) << named;
    }
}

// Starting these playbacks would put the recording's own data.sav or settings.json where the
// replay itself lies, and so destroy it. The third case passes no --data-dir and meets the same
// clash in the playback folder.
TEST_F(ReplayFolderTest, AReplayThatIsAGameFileOfItsFolderIsRefusedAndKept) {
    testsupport::TempDirectory dataDir;
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {dataDir.file("data.sav"), {"--data-dir", dataDir.path()}},
        {dataDir.file("settings.json"), {"--data-dir", dataDir.path()}},
        {playbackFolder() + "data.sav", {}}};
    // Must come before the loop, since writeReplay() makes no folders.
    fs::create_directories(playbackFolder());
    for (const auto& [replay, options] : cases) {
        writeReplay(replay);
        const std::string text = readWholeFile(replay);
        int code = 0;
        const std::string output = play(replay, options, code);
        EXPECT_EQ(code, 1) << output;
        EXPECT_NE(output.find("copy it elsewhere"), std::string::npos) << output;
        EXPECT_EQ(readWholeFile(replay), text) << replay;
    }
}

} // namespace
