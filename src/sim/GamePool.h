// Plays a list of games, each in a forked child process of its own with a fresh data folder, at
// most `jobs` at once; the engine is made of process-wide singletons, so games cannot share one.
#pragma once

#include "bot/BotGameReport.h"
#include "sim/SimGamePlan.h"

#include <functional>
#include <string>
#include <vector>

// Plays one game in the calling process; false when the game could not be played.
using GameRunner = std::function<bool(const SimGamePlan&, BotGameReport&)>;

struct GameOutcome {
    bool ok = false;
    BotGameReport report;
    // When not ok: how the child ended, such as "killed by signal 6 (Aborted)".
    std::string failure;
    // The child's exit code, or -1 when a signal ended it or it never started.
    int exitCode = -1;
    int signal = 0;
};

class GamePool {
public:
    GamePool(GameRunner runner, int jobs);

    // Where the output of a failed game is kept, as game-INDEX.log; empty discards it.
    void setLogFolder(const std::string& folder) { m_logFolder = folder; }
    // Where the games' data folders are made; empty: $TMPDIR, else /dev/shm, else /tmp.
    void setTemporaryRoot(const std::string& folder) { m_temporaryRoot = folder; }
    // Called in this process each time a game ends, with the games ended and failed so far.
    void setProgress(std::function<void(int done, int failed)> progress) {
        m_progress = std::move(progress);
    }
    // Asked between games and at least once a second: true ends the run, the running games
    // killed (their folders removed) and the rest not played.
    void setStopRequest(std::function<bool()> stopRequested) {
        m_stopRequested = std::move(stopRequested);
    }
    // A game still running after this many seconds of wall time is killed and counted as
    // failed, so a game that hangs cannot hold its slot for ever.
    void setGameTimeLimit(double seconds) { m_gameSeconds = seconds; }
    // The last run was ended by the stop request.
    bool wasStopped() const { return m_stopped; }

    // One outcome per plan, in the plans' order whatever order the games end in. Each plan's
    // data folder is replaced by the game's own fresh one.
    std::vector<GameOutcome> run(const std::vector<SimGamePlan>& plans);

private:
    struct Running;

    bool start(const SimGamePlan& plan, Running& running, GameOutcome& outcome);
    [[noreturn]] void playInChild(const SimGamePlan& plan, int reportFd) const;
    void finish(Running& running, GameOutcome& outcome) const;
    // The game's terminal output, then its own log file, as DIR/logs/game-INDEX.log.
    void keepLog(const Running& running) const;
    static void appendGameLog(const Running& running, const std::string& kept);
    // Ends the games still running, each a failure; for when the pool cannot watch them.
    void stopAll(std::vector<Running>& running, std::vector<GameOutcome>& outcomes) const;
    // Kills the games past the time limit; those still within it are kept in `running`.
    void endOverdue(std::vector<Running>& running, std::vector<GameOutcome>& outcomes,
                    const std::function<void(const GameOutcome&)>& ended) const;

    GameRunner m_runner;
    int m_jobs;
    std::string m_logFolder;
    std::string m_temporaryRoot;
    std::function<void(int, int)> m_progress;
    std::function<bool()> m_stopRequested;
    double m_gameSeconds = 600.0;
    bool m_stopped = false;
};
