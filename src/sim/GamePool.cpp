// The pool of game processes.
#include "sim/GamePool.h"

#include "engine/services/LogFile.h"
#include "sim/ChildLeakCheck.h"
#include "sim/GameReportRecord.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The child's exit code when the runner said the game could not be played.
constexpr int kRunnerFailed = 3;
// ... when LeakSanitizer found memory the game lost.
constexpr int kLeaked = 4;
// Lies in the game's data folder. playInChild creates it and keepLog copies it out before finish
// deletes the folder.
constexpr const char* kLogName = "game.log";
// How long the pool waits for a game before it looks at the time and the stop request again.
constexpr int kWatchMilliseconds = 1000;

// A pipe may take only part of the text, so it goes on from the bytes already written. A count of
// zero is treated as failure, since retrying it could loop forever.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// $TMPDIR when set; otherwise memory-backed /dev/shm when there is one, since the game writes its
// save and settings at the end of every turn and on a disk those writes, not the games, would set
// the pace; /tmp last.
fs::path defaultTemporaryRoot() {
    // A TMPDIR that is set but empty counts as not set.
    const char* chosen = std::getenv("TMPDIR");
    if (chosen != nullptr && chosen[0] != '\0') {
        return chosen;
    }
    std::error_code error;
    // Making a folder inside a directory takes both write and search permission, so both are
    // tested.
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    const fs::path system = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : system;
}

// mkdtemp replaces the six X in place and creates the folder, so each game gets its own even when
// several pools share a root. An empty result means failure, already reported on standard error.
std::string makeDataFolder(const std::string& root) {
    const fs::path base = root.empty() ? defaultTemporaryRoot() : fs::path(root);
    std::string pattern = (base / "fusecell-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fusecell-sim: cannot make a data folder in %s: %s\n",
                     base.string().c_str(), std::strerror(errno));
        return {};
    }
    return pattern;
}

// Signals come first because a killed child has no exit code. For codes without a meaning of their
// own, the record decides the wording: exit 0 with undecodable bytes gives "exit status 0, bad
// report", exit 1 with nothing received gives "exit status 1, no report".
std::string describeEnd(int status, bool hadRecord) {
    if (WIFSIGNALED(status)) {
        const int number = WTERMSIG(status);
        return "killed by signal " + std::to_string(number) + " (" + ::strsignal(number) + ")";
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kRunnerFailed) {
        return "exit status " + std::to_string(code) + ", the game could not be played";
    }
    if (code == kLeaked) {
        return "exit status " + std::to_string(code) + ", memory leaked (see the game's log)";
    }
    return "exit status " + std::to_string(code) + (hadRecord ? ", bad report" : ", no report");
}

} // namespace

struct GamePool::Running {
    // Taken from the steady clock, so a change of the system time cannot make a game look overdue.
    std::chrono::steady_clock::time_point started;
    pid_t pid = -1;
    // The read end of the game's pipe, owned by this entry until finish closes it.
    int fd = -1;
    // Position in the plans passed to run, and so the game's slot in the outcomes.
    int index = 0;
    // The game's number in the whole run, which names its kept log; a shard's games do not
    // start at 0.
    int gameIndex = 0;
    std::string folder;
    // Gathers the child's report piece by piece; it is decoded only once the child has ended.
    std::string record;
};

// At least one job is forced: with none, run would never start a game and its loop would not end.
GamePool::GamePool(GameRunner runner, int jobs)
    : m_runner(std::move(runner)), m_jobs(std::max(1, jobs)) {}

// Keeps up to m_jobs children going from a single thread. Each pass checks for a stop, fills free
// places, waits on the pipes, collects what arrived and kills games over the time limit. Outcomes
// come back in plan order, whatever order the games end in.
std::vector<GameOutcome> GamePool::run(const std::vector<SimGamePlan>& plans) {
    std::vector<GameOutcome> outcomes(plans.size());
    std::vector<Running> running;
    m_stopped = false;
    std::size_t next = 0;
    int done = 0;
    int failed = 0;
    // Called once for each game that ends on its own, fails to start or runs over time. Games
    // killed by stopAll do not pass through here, so the progress does not count them.
    auto ended = [&](const GameOutcome& outcome) {
        ++done;
        failed += outcome.ok ? 0 : 1;
        if (m_progress) {
            m_progress(done, failed);
        }
    };
    while (next < plans.size() || !running.empty()) {
        if (m_stopRequested && m_stopRequested()) {
            m_stopped = true;
            stopAll(running, outcomes);
            break;
        }
        while (static_cast<int>(running.size()) < m_jobs && next < plans.size()) {
            Running game;
            game.index = static_cast<int>(next);
            game.gameIndex = plans[next].index;
            // A game that cannot start is a failed outcome at once and takes no place among the
            // running ones; the loop goes on to the next plan.
            if (start(plans[next], game, outcomes[next])) {
                running.push_back(std::move(game));
            } else {
                ended(outcomes[next]);
            }
            ++next;
        }
        // Every start in this pass failed. Since next has moved on, going round again either tries
        // the following plans or ends the loop.
        if (running.empty()) {
            continue;
        }
        std::vector<pollfd> watched;
        // watched[i] belongs to running[i], so running must keep its order until the loop below
        // has gone through both.
        for (const Running& game : running) {
            watched.push_back({game.fd, POLLIN, 0});
        }
        // The timeout bounds how long a silent game can delay the next check of the stop request
        // and the time limit. A signal ends the wait early, and the continue leads straight back
        // to the stop check.
        if (::poll(watched.data(), watched.size(), kWatchMilliseconds) < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "fusecell-sim: poll failed: %s\n", std::strerror(errno));
            stopAll(running, outcomes);
            break;
        }
        std::vector<Running> stillRunning;
        for (std::size_t i = 0; i < running.size(); ++i) {
            Running& game = running[i];
            // Tests for any event rather than POLLIN alone, because a closed pipe can be reported
            // as POLLHUP, and that is how the end of a child shows.
            if (watched[i].revents == 0) {
                stillRunning.push_back(std::move(game));
                continue;
            }
            char buffer[4096];
            // One read a pass for each game, so none holds up the others; a record longer than
            // 4096 bytes is completed over several passes.
            const ssize_t count = ::read(game.fd, buffer, sizeof buffer);
            // An interrupted read returns -1, which the max turns into zero bytes to append; the
            // game then stays in the list for the next pass.
            if (count > 0 || (count < 0 && errno == EINTR)) {
                game.record.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
                stillRunning.push_back(std::move(game));
                continue;
            }
            // The end of the pipe: the child has closed it by ending.
            finish(game, outcomes[static_cast<std::size_t>(game.index)]);
            ended(outcomes[static_cast<std::size_t>(game.index)]);
        }
        running = std::move(stillRunning);
        endOverdue(running, outcomes, ended);
    }
    // Games never started because the pool had to stop.
    for (std::size_t i = next; i < plans.size(); ++i) {
        outcomes[i].failure = "not played";
    }
    return outcomes;
}

// On true the caller's entry owns the child, the pipe's read end and the folder, until finish
// releases them. On false whatever had been created is released again and outcome.failure says
// why.
bool GamePool::start(const SimGamePlan& plan, Running& running, GameOutcome& outcome) {
    running.folder = makeDataFolder(m_temporaryRoot);
    if (running.folder.empty()) {
        outcome.failure = "no data folder";
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.failure = std::string("no pipe: ") + std::strerror(errno);
        std::error_code error;
        fs::remove_all(running.folder, error);
        return false;
    }
    // The child works on a copy with its own data folder, leaving the caller's plan unchanged.
    SimGamePlan childPlan = plan;
    childPlan.dataDirectory = running.folder;
    // Whatever this process has buffered would otherwise be written twice, once by the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // playInChild ends in _exit on every path, so the child never comes back into the pool's loop.
    if (pid == 0) {
        ::close(fds[0]);
        playInChild(childPlan, fds[1]);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now. If it stayed open, the pipe would never reach
    // its end and a finished game would look as if it were still running; later children would
    // inherit it too.
    if (pid < 0) {
        outcome.failure = std::string("no child process: ") + std::strerror(errno);
        ::close(fds[0]);
        std::error_code error;
        fs::remove_all(running.folder, error);
        return false;
    }
    running.pid = pid;
    running.started = std::chrono::steady_clock::now();
    running.fd = fds[0];
    return true;
}

// Runs in the forked child and reports through two channels: the exit code and, on success alone,
// the encoded report on the pipe. It leaves by _exit, so destructors and exit handlers copied from
// the parent do not run.
void GamePool::playInChild(const SimGamePlan& plan, int reportFd) const {
    // The game's own output stays out of the terminal: it goes to the game's log.
    const std::string logPath = (fs::path(plan.dataDirectory) / kLogName).string();
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
    }
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
    }
    BotGameReport report;
    const bool played = m_runner(plan, report);
    // _exit does not flush stdio, so the game's buffered output has to be pushed into the log
    // here.
    std::fflush(nullptr);
    if (!played) {
        ::_exit(kRunnerFailed);
    }
    // Checked before the report is sent, so a game that leaked exits with its own code and
    // delivers no record.
    if (!ChildLeakCheck::passes()) {
        std::fflush(nullptr);
        ::_exit(kLeaked);
    }
    ::_exit(writeAll(reportFd, GameReportRecord::encode(report)) ? 0 : kRunnerFailed);
}

// Needs a child that has closed its pipe or been killed, since waitpid blocks until it ends.
// Waiting also reaps the child, which would otherwise remain as a zombie.
void GamePool::finish(Running& running, GameOutcome& outcome) const {
    ::close(running.fd);
    int status = 0;
    while (::waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Takes both a clean exit and a record that decodes; either alone is a failure.
    outcome.ok = outcome.exitCode == 0 && GameReportRecord::decode(running.record, outcome.report);
    if (!outcome.ok) {
        // Drops whatever a failed decode may have filled in, so a failed game carries an empty
        // report.
        outcome.report = BotGameReport();
        outcome.failure = describeEnd(status, !running.record.empty());
        // A game killed because the run was stopped did nothing wrong.
        if (!m_stopped) {
            keepLog(running);
        }
    }
    std::error_code error;
    // Must come after keepLog, which copies from this folder. The error code keeps a failed
    // removal from throwing.
    fs::remove_all(running.folder, error);
}

// SIGKILL cannot be caught or ignored, so the wait inside finish is sure to end. run sets
// m_stopped before calling this for a stop request, and finish then keeps no logs.
void GamePool::stopAll(std::vector<Running>& running, std::vector<GameOutcome>& outcomes) const {
    for (Running& game : running) {
        ::kill(game.pid, SIGKILL);
        finish(game, outcomes[static_cast<std::size_t>(game.index)]);
    }
    running.clear();
}

// Rebuilds the list from the games still within the limit. It runs after the pipes were read, so a
// game whose end was seen in the same pass is already gone and is not counted as overdue.
void GamePool::endOverdue(std::vector<Running>& running, std::vector<GameOutcome>& outcomes,
                          const std::function<void(const GameOutcome&)>& ended) const {
    const auto now = std::chrono::steady_clock::now();
    std::vector<Running> withinLimit;
    for (Running& game : running) {
        if (std::chrono::duration<double>(now - game.started).count() <= m_gameSeconds) {
            withinLimit.push_back(std::move(game));
            continue;
        }
        ::kill(game.pid, SIGKILL);
        GameOutcome& outcome = outcomes[static_cast<std::size_t>(game.index)];
        finish(game, outcome);
        // Replaces the text finish has just set, which would only say that the game was killed by
        // a signal.
        outcome.failure =
            "still running after " + std::to_string(static_cast<int>(m_gameSeconds)) + " s, killed";
        ended(outcome);
    }
    running = std::move(withinLimit);
}

// Adds to the copy keepLog has made, so it must come after the copying. symlink_status does not
// follow links: a link under that name is passed over, as is a missing file.
void GamePool::appendGameLog(const Running& running, const std::string& kept) {
    // The game writes its own log lines into its data folder, not to the terminal.
    const fs::path gameLog = fs::path(running.folder) / engine::LogFile::kFileName;
    std::error_code error;
    if (fs::symlink_status(gameLog, error).type() != fs::file_type::regular) {
        return;
    }
    std::ifstream in(gameLog, std::ios::binary);
    std::ofstream out(kept, std::ios::binary | std::ios::app);
    out << "fusecell-sim: the game's log, " << engine::LogFile::kFileName << ":\n" << in.rdbuf();
}

void GamePool::keepLog(const Running& running) const {
    if (m_logFolder.empty()) {
        return;
    }
    std::error_code error;
    fs::create_directories(m_logFolder, error);
    // Six digits with leading zeros keep the files in game order: game 12 gives "game-000012.log".
    // removeOldLogs in CompareRun.cpp looks for this prefix and extension, so the two must change
    // together.
    char name[32];
    std::snprintf(name, sizeof name, "game-%06d.log", running.gameIndex);
    const fs::path kept = fs::path(m_logFolder) / name;
    // Its result overwrites the error from creating the folder, but a folder that could not be
    // made shows up here as a failed copy.
    fs::copy_file(fs::path(running.folder) / kLogName, kept, fs::copy_options::overwrite_existing,
                  error);
    if (!error) {
        appendGameLog(running, kept.string());
    }
    // A log that cannot be kept is only reported; the game's outcome stays as finish set it.
    if (error) {
        std::fprintf(stderr, "fusecell-sim: cannot keep the log of game %d: %s\n",
                     running.gameIndex, error.message().c_str());
    }
}
