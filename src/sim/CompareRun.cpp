// One comparison of two balance files.
#include "sim/CompareRun.h"

#include "app/StopSignals.h"
#include "engine/services/TerminalText.h"
#include "sim/CompareCharts.h"
#include "sim/CompareReport.h"
#include "sim/ProgressBar.h"
#include "sim/ResultsFolder.h"
#include "sim/SimRun.h"
#include "sim/SimSummary.h"
#include "state/BalanceFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Messages can contain paths and text from the balance files' parser, so they go through the
// escaping before they reach the terminal.
void complain(const std::string& text) {
    std::fprintf(stderr, "fusecell-sim: %s\n", engine::TerminalText::escape(text).c_str());
}

// Logs of an earlier comparison in the same folder would pass for failures of this one.
void removeOldLogs(const fs::path& logs) {
    // With an error code, a folder that does not exist yet yields an empty iteration instead of an
    // exception, as on the first run into a results folder.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(logs, error)) {
        const std::string name = entry.path().filename().string();
        // Matches the names GamePool::keepLog gives: "game-000012.log" goes, while
        // "game-notes.txt" and other files stay.
        if (name.rfind("game-", 0) == 0 && entry.path().extension() == ".log") {
            fs::remove(entry.path(), error);
        }
    }
}

// The defaults also describe a side that was never begun, which is what run holds for B when A was
// stopped.
struct SidePlay {
    std::vector<GameOutcome> outcomes;
    bool stopped = false;
    int failed = 0;
};

// One side's games, its failed games' logs in `logs` (none kept when empty).
SidePlay playSide(const CompareOptions& options, const std::vector<SimGamePlan>& plans,
                  const GameRunner& runner, const std::string& logs, bool progressOnTerminal) {
    // The pool and both callbacks refer to locals of this function. That holds because pool.run
    // does not return until the games are over, and the callbacks are called only from inside it.
    GamePool pool(runner, options.run.jobs);
    pool.setLogFolder(logs);
    ProgressBar bar(options.run.games, progressOnTerminal, stderr);
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    pool.setProgress([&](int ended, int failed) { bar.update(ended, failed, seconds()); });
    pool.setStopRequest([] { return StopSignals::stopRequested(); });
    SidePlay side;
    side.outcomes = pool.run(plans);
    side.stopped = pool.wasStopped();
    for (const GameOutcome& outcome : side.outcomes) {
        side.failed += outcome.ok ? 0 : 1;
    }
    // A stopped side leaves its bar unfinished; run starts its stop message with a newline to get
    // off that line.
    if (!side.stopped) {
        bar.finish(static_cast<int>(side.outcomes.size()), side.failed, seconds());
    }
    return side;
}

// The plans of both sides come from the same run options and are changed here only in the balance
// path, so that game i of A can be paired with game i of B.
std::vector<SimGamePlan> plansWith(const CompareOptions& options, const std::string& balance) {
    std::vector<SimGamePlan> plans = SimRun::gamePlans(options.run);
    for (SimGamePlan& plan : plans) {
        plan.balancePath = balance;
    }
    return plans;
}

// Writes in sequence and gives up at the first failure, with the reason in error; files already
// written stay in the folder. A's plans label the games of both sides.
bool writeResults(const CompareOptions& options, const nlohmann::json& report,
                  const std::vector<SimGamePlan>& plans, const CompareSide& a, const CompareSide& b,
                  std::string& error) {
    const fs::path out(options.run.outDirectory);
    // The chart gets the first measure's pairs, which is the score as long as measureNames begins
    // with it.
    const std::vector<PairedValues> values = CompareReport::pairedValues(a.outcomes, b.outcomes);
    return ResultsFolder::writeFile((out / CompareRun::kReportName).string(), report.dump(2) + "\n",
                                    error) &&
           ResultsFolder::writeFile((out / CompareRun::kGamesAName).string(),
                                    SimSummary::gamesCsv(plans, a.outcomes), error) &&
           ResultsFolder::writeFile((out / CompareRun::kGamesBName).string(),
                                    SimSummary::gamesCsv(plans, b.outcomes), error) &&
           CompareCharts::draw(report, values.front(), (out / CompareCharts::kFileName).string(),
                               error);
}

} // namespace

// Reads until end of file, since one read may return less than was asked for. An empty file is a
// success with empty contents; on a read error, contents may hold the part read so far.
bool CompareRun::readBalanceFile(const std::string& path, std::string& contents,
                                 std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the balance file " + path + ": " + std::strerror(errno);
        return false;
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // A folder opens but does not read: "Is a directory".
            error = "cannot read the balance file " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Checks come before play: both files must read and parse, and the results folder must be ready,
// before the first game starts. Side A is then played to its end before side B. Exit code 2 is
// kept for balance files that cannot be used.
int CompareRun::run(const CompareOptions& options, const GameRunner& runner,
                    bool progressOnTerminal) {
    CompareSide a{options.balanceA, {}, {}};
    CompareSide b{options.balanceB, {}, {}};
    std::string error;
    // Only shows whether the files parse; the table itself is never used. The games get the path
    // of the file, while the report gets the contents read here.
    BalanceTable checked;
    if (!readBalanceFile(a.path, a.contents, error) ||
        !readBalanceFile(b.path, b.contents, error) ||
        !BalanceFile::parse(a.contents, a.path, checked, error) ||
        !BalanceFile::parse(b.contents, b.path, checked, error)) {
        complain(error);
        return 2;
    }
    // An empty output folder means verdicts only: no preparation, no clearing of logs, and an
    // empty log folder for the pool, which then keeps none.
    const bool writing = !options.run.outDirectory.empty();
    const fs::path out(options.run.outDirectory);
    if (writing && !ResultsFolder::prepare(out.string(), error)) {
        complain(error);
        return 1;
    }
    const fs::path logs = out / SimRun::kLogsName;
    if (writing) {
        removeOldLogs(logs / "a");
        removeOldLogs(logs / "b");
    }
    // Ctrl+C or a SIGTERM ends the comparison; half of one says nothing, so nothing is written.
    const StopSignals stopSignals;
    // Two lists are needed for playing because the balance path differs. The report and the result
    // files below take plansA for both sides.
    const std::vector<SimGamePlan> plansA = plansWith(options, a.path);
    const std::vector<SimGamePlan> plansB = plansWith(options, b.path);
    SidePlay sideA =
        playSide(options, plansA, runner, writing ? (logs / "a").string() : "", progressOnTerminal);
    SidePlay sideB;
    if (!sideA.stopped) {
        sideB = playSide(options, plansB, runner, writing ? (logs / "b").string() : "",
                         progressOnTerminal);
    }
    // Checked before any outcome is used, so a partly played comparison never reaches the report.
    if (sideA.stopped || sideB.stopped) {
        std::fprintf(stderr, "\nfusecell-sim: stopped on %s; nothing written\n",
                     strsignal(StopSignals::receivedSignal()));
        return 1;
    }
    // Moves only the outcomes; the failure counts stay behind in sideA and sideB and are added up
    // below.
    a.outcomes = std::move(sideA.outcomes);
    b.outcomes = std::move(sideB.outcomes);
    const nlohmann::json report = CompareReport::build(options, plansA, a, b);
    for (const std::string& line : CompareReport::verdictLines(report)) {
        std::printf("%s\n", line.c_str());
    }
    // Puts the verdicts out before any complaint follows on standard error, which would otherwise
    // overtake them when standard output is buffered.
    std::fflush(stdout);
    if (writing && !writeResults(options, report, plansA, a, b, error)) {
        complain(error);
        return 1;
    }
    // Each game is played twice, so with 100 games, 3 failures on A and 1 on B the message says "4
    // of 200". Failed games do not hold back the results, but they do make the exit code 1.
    const int failed = sideA.failed + sideB.failed;
    if (failed > 0) {
        complain(std::to_string(failed) + " of " + std::to_string(2 * options.run.games) +
                 " games failed" +
                 (writing ? "; their logs are in " + logs.string() : std::string()));
        return 1;
    }
    return 0;
}
