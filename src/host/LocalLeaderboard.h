// The desktop leaderboard: a local top-10 list per leaderboard id, kept in "leaderboard.json" in
// the data directory and shown as an overlay.
#pragma once

#include "engine/base/RefPtr.h"
#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/LeaderboardOverlay.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

// The file is one JSON object from leaderboard id to its scores, best first:
//   {"fusecell-leaderboard-score":[420,310,95]}
// Every submission enters the list, equal scores included (the game submits only new bests, so
// it reads as the history of the player's records). The file is replaced atomically after every
// submission. A missing file is an empty board. A file that is not a JSON object (or is not a
// regular file, or is over BoundedFileReader::kJsonLimit) is logged, ignored, and replaced by
// the next submission; in a readable one, a board that is not a list and an entry that is not a
// signed 64-bit integer are each dropped with a log line, and everything else is kept.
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

    // Reads the file; false (and an empty board) when it is missing or not a JSON object.
    bool load();
    void submitScore(const std::string& leaderboardId, int64_t score);
    // Best first; empty for an unknown id.
    std::vector<int64_t> getScores(const std::string& leaderboardId) const;

    // Says the list through the options' output and puts it on the running scene as an
    // overlay (replacing one already up). Without a running scene only the text is given.
    void showLeaderboard(const std::string& leaderboardId);
    // The overlay while it is up, else null.
    LeaderboardOverlay* getOverlay() const;
    void closeOverlay();

    const std::string& getPath() const { return m_path; }

private:
    bool save() const;

    HostOptions m_options;
    std::string m_path;
    std::map<std::string, std::vector<int64_t>> m_boards;
    engine::RefPtr<LeaderboardOverlay> m_overlay;
};

} // namespace host
