// The simulator's balance file: --balance is read and checked with the command line, passed
// on to every game, and its values are written into the summary.
#include "ScratchFolder.h"
#include "sim/SimCommandLine.h"
#include "sim/SimRun.h"
#include "sim/SimSummary.h"
#include "state/BalanceFile.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using simtests::ScratchFolder;

const std::vector<std::string> kRequired = {"--games", "3", "--strategy", "greedy",
                                            "--seed",  "7", "--out",      "results"};

// An empty path still becomes an argument of its own, which is how the test of wrong files reaches
// the error for an empty file name.
std::vector<std::string> withBalance(const std::string& path) {
    std::vector<std::string> arguments = kRequired;
    arguments.push_back("--balance");
    arguments.push_back(path);
    return arguments;
}

// Both weight lists are the same, and the bonus of 80 differs from the built-in 50, so a table
// that got lost on the way and was replaced by the built-in one would fail the comparisons.
BalanceTable singlesOnly() {
    BalanceTable table;
    table.lomir.shapeWeightsStart = {1, 0, 0, 0, 0};
    table.lomir.shapeWeightsEnd = {1, 0, 0, 0, 0};
    table.scoring.mBonus = 80;
    return table;
}

std::string writeFile(const ScratchFolder& folder, const std::string& name,
                      const std::string& text) {
    const std::string path = folder / name;
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the path is returned. Binary mode keeps line ends as they are.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(SimBalanceTest, TheFileIsReadWithTheCommandLineAndReachesEveryGame) {
    ScratchFolder folder;
    const std::string path = writeFile(folder, "singles.json", BalanceFile::toText(singlesOnly()));
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse(withBalance(path), 4, options, error)) << error;
    EXPECT_EQ(options.balancePath, path);
    // The file was written from the same table, so this checks the whole way from table to text to
    // file and back.
    EXPECT_TRUE(options.balance == singlesOnly());
    for (const SimGamePlan& plan : SimRun::gamePlans(options)) {
        EXPECT_EQ(plan.balancePath, path) << "game " << plan.index;
    }

    SimOptions plain;
    // Without the flag the path stays empty while the table is the built-in one, so an empty path
    // stands for the built-in values.
    ASSERT_TRUE(SimCommandLine::parse(kRequired, 4, plain, error)) << error;
    EXPECT_TRUE(plain.balancePath.empty());
    EXPECT_TRUE(plain.balance == BalanceTable::builtIn());
    EXPECT_TRUE(SimRun::gamePlans(plain).front().balancePath.empty());
    EXPECT_NE(SimCommandLine::helpText("fusecell-sim").find("--balance FILE"), std::string::npos);
}

TEST(SimBalanceTest, AWrongFileIsACommandLineErrorThatNamesIt) {
    ScratchFolder folder;
    // Swaps the opening brace for a brace and one more key, so the file stays valid JSON with
    // complete values and the unknown key is its one fault.
    const std::string extraKey =
        writeFile(folder, "extraKey.json",
                  BalanceFile::toText(BalanceTable::builtIn()).replace(0, 1, "{\"extra\": 1, "));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {withBalance(folder / "missing.json"), folder / "missing.json" + ": no such file"},
        {withBalance(extraKey), extraKey + ": extra is not a key of the balance file"},
        {withBalance(""), "--balance needs a file name, not an empty one"},
    };
    for (const auto& bad : cases) {
        // Fresh options and a fresh error per case, so that nothing left by an earlier case can
        // satisfy a later one.
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(bad.arguments, 4, options, error)) << bad.error;
        EXPECT_EQ(error, bad.error);
    }
}

TEST(SimBalanceTest, TheSummarysInputsHoldTheValuesPlayedByInAFixedOrder) {
    SimOptions options;
    // With no games, plans or reports the summary can be built without playing; its inputs come
    // from the options alone.
    options.games = 0;
    options.strategy = "greedy";
    const nlohmann::json builtIn = SimSummary::build(options, {}, {});
    EXPECT_EQ(builtIn["inputs"]["balance"],
              nlohmann::json::parse(BalanceFile::toText(BalanceTable::builtIn())));
    // The JSON library keeps object keys sorted by name, so the text is the same whatever order
    // the values were put in.
    EXPECT_EQ(builtIn["inputs"]["balance"]["scoring"].dump(),
              R"({"comboPercent":100,"giftCountToOpen":5,"mBonus":50})");

    options.balance = singlesOnly();
    const nlohmann::json changed = SimSummary::build(options, {}, {});
    EXPECT_EQ(changed["inputs"]["balance"]["lomir"]["shapeWeightsEnd"],
              nlohmann::json::parse("[1,0,0,0,0]"));
    EXPECT_EQ(changed["inputs"]["balance"]["scoring"]["mBonus"], 80);
    // Compares the complete table as well as the two changed values, so a summary that mixed given
    // and built-in values would fail.
    EXPECT_EQ(changed["inputs"]["balance"],
              nlohmann::json::parse(BalanceFile::toText(singlesOnly())));
}

} // namespace
