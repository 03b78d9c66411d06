// The desktop leaderboard: a local top-10 list per leaderboard id, kept in "leaderboard.json" in
// the data directory and shown as an overlay.
#pragma once

#include "engine/base/RefPtr.h"
#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/LeaderboardFile.h"
#include "host/LeaderboardOverlay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The file's layout is LeaderboardFile's. Every submission enters the list, equal scores included
// (the game submits only new bests, so it reads as the history of the player's records). The file
// is replaced atomically after every submission, which replaces a link in its place with a file
// of the folder's own and never writes through it. A missing file is an empty board.
//
// A file that cannot be used at all (not valid JSON, not an object, empty, over
// BoundedFileReader::kJsonLimit, unreadable) is renamed to "leaderboard.json.damaged" (see
// DamagedFile) and the board starts empty. Something that is not a regular file (a FIFO, a
// directory) is left where it is, and nothing is saved over it in this run. In a file that is an
// object, a board that is not a list and an entry that is not a signed 64-bit integer are dropped
// and the rest is kept; the whole file is first copied to "leaderboard.json.damaged", then
// rewritten without them. Each of these is said once, in one notice through the options.
class LocalLeaderboard {
public:
    static constexpr const char* kFileName = "leaderboard.json";
    static constexpr std::size_t kMaxEntries = 10;

    explicit LocalLeaderboard(const HostOptions& options);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // NativeUtils.submitScore "(Ljava/lang/String;J)V", showLeaderboard "(Ljava/lang/String;)V"
    // and showLeaderboards "()V" (the configured leaderboard).
    void registerMethods(HostMethodTable& table);

    // Reads the file; false (and an empty board) when it is missing or cannot be used at all.
    bool load();
    void submitScore(const std::string& leaderboardId, int64_t score);
    // Best first; empty for an unknown id.
    std::vector<int64_t> getScores(const std::string& leaderboardId) const;

    // Says the list (and the statistics the options give, in a second line) through the
    // options' output and puts both on the running scene as an overlay (replacing one already
    // up). Without a running scene only the text is given.
    void showLeaderboard(const std::string& leaderboardId);
    // The overlay while it is up, else null.
    LeaderboardOverlay* getOverlay() const;
    void closeOverlay();

    const std::string& getPath() const { return m_path; }

private:
    // Sets an unusable file aside and says why.
    void setAside(const std::string& reason);
    // Keeps the whole `text` of a partly used file as its damaged copy, says what was dropped,
    // and writes the file again without it.
    void keepCopyAndRewrite(const std::string& text, const LeaderboardFile::Reading& reading);
    bool save() const;

    HostOptions m_options;
    std::string m_path;
    LeaderboardFile::Boards m_boards;
    // Set when the file could not be kept aside: the run's scores then stay in memory.
    bool m_savingStopped = false;
    engine::RefPtr<LeaderboardOverlay> m_overlay;
};

} // namespace host
