// Whole comparisons with made-up and real games: identical balance files hold zero, a change
// that reaches each game through its plan shows with its sign, the bytes written do not depend
// on the jobs, and a balance file that cannot be read stops everything before the first game.
#include "sim/CompareRun.h"

#include "ScratchFolder.h"
#include "sim/FakeGameRunner.h"
#include "sim/RealGameRunner.h"
#include "state/BalanceFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using simtests::ScratchFolder;

namespace {

// Both sides play the built-in table unless a test says otherwise.
const std::string kBalanceText = BalanceFile::toText(BalanceTable::builtIn());

// What one comparison returned and printed. The status starts at -1, a value that no test here
// expects, so a result that was never filled in cannot pass for success.
struct Output {
    int status = -1;
    std::string verdicts;
    std::string error;
};

// The test framework builds a new fixture for each test, so every test starts with two identical
// balance files and may overwrite them without affecting the others.
class CompareRunTest : public testing::Test {
protected:
    CompareRunTest() {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a comparison reads it.
        std::ofstream(scratch / "a.json") << kBalanceText;
        std::ofstream(scratch / "b.json") << kBalanceText;
    }

    // The output name is taken relative to the scratch folder. An empty name is passed on empty
    // instead of being joined to that folder, because empty means that no files are written.
    CompareOptions options(int games, int jobs, const std::string& out) const {
        CompareOptions options;
        options.run.games = games;
        options.run.strategy = "greedy";
        options.run.seed = 12;
        options.run.jobs = jobs;
        options.run.runner = "fake";
        options.run.outDirectory = out.empty() ? "" : scratch / out;
        options.balanceA = scratch / "a.json";
        options.balanceB = scratch / "b.json";
        return options;
    }

    // Runs a comparison and keeps its two output streams apart. Both captures have to be collected
    // before the next call, since the framework allows only one active capture per stream. No
    // assertion stands in between that could leave early and keep a capture open.
    static Output compare(const CompareOptions& options, const GameRunner& runner) {
        Output output;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        output.status = CompareRun::run(options, runner, false);
        output.error = testing::internal::GetCapturedStderr();
        output.verdicts = testing::internal::GetCapturedStdout();
        return output;
    }

    // Parses the report from the named output folder, so it can be called only after a comparison
    // that was given that folder.
    nlohmann::json report(const std::string& out) const {
        return nlohmann::json::parse(ScratchFolder::readWholeFile(scratch / out + "/compare.json"));
    }

    ScratchFolder scratch;
};

// A final line break adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
// The number of lines can therefore be compared with the number of measures.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every figure of every measure holds zero, and the verdicts say there is no difference.
void expectNoDifference(const nlohmann::json& report, const std::string& verdicts) {
    for (const auto& [measure, figures] : report["measures"].items()) {
        SCOPED_TRACE(measure);
        for (const char* figure : {"meanDifference", "medianDifference"}) {
            // A figure that could not be computed is not an object, and reading its ends would
            // fail. The assertion leaves only this helper; the calling test goes on.
            ASSERT_TRUE(figures[figure].is_object()) << figure;
            EXPECT_LE(figures[figure]["low"].get<double>(), 0.0) << figure;
            EXPECT_GE(figures[figure]["high"].get<double>(), 0.0) << figure;
        }
    }
    const std::vector<std::string> lines = linesOf(verdicts);
    // One verdict for each measure, so a measure that was silently left out is noticed even though
    // every printed line reads well.
    EXPECT_EQ(lines.size(), report["measures"].size());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("no clear difference in ", 0), 0u) << line;
    }
}

// Made-up games where the balance file B scores a fifth more: the change reaches a game only
// through the path in its plan.
bool richerUnderB(const SimGamePlan& plan, BotGameReport& report) {
    // The ordinary made-up game is played first and then changed, so sides A and B start from the
    // same report for the same plan.
    FakeGameRunner::play(plan, report);
    // The length is checked first because a path shorter than the six characters of "b.json" would
    // make the unsigned subtraction wrap around and compare() throw.
    if (plan.balancePath.size() >= 6 &&
        plan.balancePath.compare(plan.balancePath.size() - 6, 6, "b.json") == 0) {
        // Multiplied before dividing, since 6 / 5 alone is 1 in integers. 100 becomes 120, and 7
        // becomes 8 after rounding down.
        report.score = report.score * 6 / 5;
        // The entries get the same rounding as the score, so an entry that equalled the score
        // still does.
        for (int& score : report.scoreAfterTurn) {
            score = score * 6 / 5;
        }
    }
    return true;
}

} // namespace

TEST_F(CompareRunTest, IdenticalFilesHoldZeroAndTheResultsSayWhatWasCompared) {
    const Output output = compare(options(60, 3, "ab"), &FakeGameRunner::play);
    ASSERT_EQ(output.status, 0) << output.error;
    const nlohmann::json written = report("ab");
    expectNoDifference(written, output.verdicts);
    EXPECT_EQ(written["inputs"]["a"]["path"], scratch / "a.json");
    // The report holds the text of the balance file itself, byte for byte, and not only its path.
    EXPECT_EQ(written["inputs"]["b"]["contents"], kBalanceText);
    EXPECT_EQ(written["pairs"]["paired"], 60);
    // The two sides differ only in the path of their balance file. Equal tables therefore need
    // equal game lists, which also means that the lists cannot contain that path.
    EXPECT_EQ(ScratchFolder::readWholeFile(scratch / "ab/games-a.csv"),
              ScratchFolder::readWholeFile(scratch / "ab/games-b.csv"));
    EXPECT_GT(fs::file_size(scratch / "ab/compare.png"), 0u);
}

TEST_F(CompareRunTest, IdenticalFilesWithRealGamesPlayTheSameGames) {
    const Output output = compare(options(3, 3, "real"), &RealGameRunner::play);
    ASSERT_EQ(output.status, 0) << output.error;
    const nlohmann::json written = report("real");
    expectNoDifference(written, output.verdicts);
    // The same seed under the same table is the same game, to the last point.
    for (const auto& [measure, figures] : written["measures"].items()) {
        // An exact comparison is possible here: when every pair differs by zero, the mean is zero
        // without any rounding.
        EXPECT_EQ(figures["meanDifference"]["value"], 0.0) << measure;
    }
    // Games that ended before their first turn would also show no difference, so some turns must
    // have been played.
    EXPECT_GT(written["measures"]["turns"]["a"]["mean"].get<double>(), 0.0);
}

TEST_F(CompareRunTest, AChangeThatReachesTheGamesShowsWithItsSign) {
    const Output output = compare(options(80, 4, ""), &richerUnderB);
    ASSERT_EQ(output.status, 0) << output.error;
    const std::vector<std::string> lines = linesOf(output.verdicts);
    // Stops the test here if lines are missing, because the next checks index into the list.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("B scores ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" % higher, 95 % CI "), std::string::npos) << lines[0];
    // richerUnderB changes scores and leaves the turns alone, so the second verdict must stay
    // neutral while the first one reports the rise.
    EXPECT_EQ(lines[1].rfind("no clear difference in game length", 0), 0u) << lines[1];
    // Without --out nothing is written, neither beside the balance files nor here.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
        names.push_back(entry.path().filename().string());
    }
    // A folder is listed in no particular order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.json"}));
    // A relative name, so this looks in the working directory of the test.
    EXPECT_FALSE(fs::exists(CompareRun::kReportName));
}

TEST_F(CompareRunTest, TheSameBytesWithAnyNumberOfJobs) {
    // The runs differ in job count and output folder. For the files to be equal byte for byte,
    // neither of these may appear in them, and results must be put in game order before they are
    // written.
    ASSERT_EQ(compare(options(40, 1, "one"), &richerUnderB).status, 0);
    ASSERT_EQ(compare(options(40, 4, "four"), &richerUnderB).status, 0);
    for (const char* name : {"compare.json", "compare.png", "games-a.csv", "games-b.csv"}) {
        SCOPED_TRACE(name);
        const std::string one = ScratchFolder::readWholeFile(scratch / "one/" + name);
        // Two empty texts would also be equal, so the first one must hold something.
        EXPECT_FALSE(one.empty());
        EXPECT_EQ(one, ScratchFolder::readWholeFile(scratch / "four/" + name));
    }
}

TEST_F(CompareRunTest, ABalanceFileThatCannotBeReadStopsBeforeAnyGame) {
    // A folder with a file's name exists but has no text to read, so checking that the path exists
    // is not enough to accept it.
    fs::create_directories(scratch / "folder.json");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{scratch / "missing.json", "No such file or directory"},
                 {scratch / "folder.json", "Is a directory"}};
    for (const auto& bad : cases) {
        // Both files have to be read before the games of either side start; otherwise a bad B
        // would be noticed only after A had been played.
        for (const bool asA : {true, false}) {
            SCOPED_TRACE(bad.path + (asA ? " as A" : " as B"));
            CompareOptions broken = options(4, 2, "never");
            (asA ? broken.balanceA : broken.balanceB) = bad.path;
            bool played = false;
            const Output output =
                compare(broken, [&played](const SimGamePlan& plan, BotGameReport& report) {
                    played = true;
                    return FakeGameRunner::play(plan, report);
                });
            // Status 2 stands for input that was refused, as opposed to 0 for a finished
            // comparison.
            EXPECT_EQ(output.status, 2);
            EXPECT_NE(
                output.error.find("cannot read the balance file " + bad.path + ": " + bad.reason),
                std::string::npos)
                << output.error;
            EXPECT_FALSE(played);
            // The output folder may be created only once both balance files have been accepted, so
            // a refused run leaves no trace.
            EXPECT_FALSE(fs::exists(scratch / "never"));
            // The reason goes to the error stream, and nothing that could be taken for a verdict
            // reaches the normal output.
            EXPECT_EQ(output.verdicts, "");
        }
    }
}

TEST_F(CompareRunTest, ABalanceFileThatIsNotATableStopsBeforeAnyGame) {
    // Replaces the good file B with valid JSON that the run does not accept as a balance table. A
    // stays good, so accepting A must not be enough to start.
    std::ofstream(scratch / "b.json") << "{\"comboFactor\": 2}\n";
    bool played = false;
    const Output output =
        compare(options(4, 2, "never"), [&played](const SimGamePlan& plan, BotGameReport& report) {
            played = true;
            return FakeGameRunner::play(plan, report);
        });
    EXPECT_EQ(output.status, 2);
    EXPECT_NE(output.error.find((scratch / "b.json") + ": "), std::string::npos) << output.error;
    EXPECT_FALSE(played);
    EXPECT_FALSE(fs::exists(scratch / "never"));
}

// A table that deals only small pieces (singles, dominoes and diagonals) must make the games
// longer.
TEST_F(CompareRunTest, OnlySmallPiecesMakeLongerGames) {
    const fs::path root = FUSECELL_SOURCE_ROOT;
    const fs::path defaults = root / "res/balance.json";
    const fs::path smallPieces = root / "tests/sim/balance/small-pieces.json";
    // These tables come from the source tree. Where the tests run without it, the test is skipped
    // instead of failing.
    if (!fs::exists(defaults) || !fs::exists(smallPieces)) {
        GTEST_SKIP() << "needs " << defaults << " and " << smallPieces;
    }
    CompareOptions smaller = options(8, 4, "small");
    smaller.run.runner = "real";
    // Both paths are replaced, since options() points them at the two identical scratch files.
    smaller.balanceA = defaults.string();
    smaller.balanceB = smallPieces.string();
    const Output output = compare(smaller, &RealGameRunner::play);
    ASSERT_EQ(output.status, 0) << output.error;
    const nlohmann::json turns = report("small")["measures"]["turns"];
    // The difference is B minus A, so longer games under the small pieces are positive. Asking
    // this of the low end is stricter than asking it of the mean: the whole interval must lie
    // above zero.
    EXPECT_GT(turns["meanDifference"]["low"].get<double>(), 0.0) << turns.dump();
}
