// The merge of a run's shards: the merged folder holds exactly the files the whole run writes in
// one go, with any --jobs per shard, for made-up and real games and with failed games; shards
// that do not form one whole run, or a damaged one, are refused before anything is written.
#include "sim/SimMerge.h"

#include "ScratchFolder.h"
#include "sim/FakeGameRunner.h"
#include "sim/RealGameRunner.h"
#include "sim/SimRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
using simtests::ScratchFolder;

namespace {

// The runner's name is set here, but the function that plays the games is handed to SimRun::run
// separately; a test that plays real games has to change both.
SimOptions runOptions(const std::string& out, int games, int jobs) {
    SimOptions options;
    options.games = games;
    options.strategy = "greedy";
    options.seed = 5;
    options.jobs = jobs;
    options.runner = "fake";
    options.outDirectory = out;
    return options;
}

// Works on its own copy, so the whole run's options stay as they were. The number of games remains
// that of the whole run: a shard is told the total and its place in it, not its own share. Shard 2
// of a run into "whole" writes to "whole-2".
SimOptions shardOptions(SimOptions options, int index, int count, int jobs) {
    options.outDirectory += "-" + std::to_string(index);
    options.shardIndex = index;
    options.shardCount = count;
    options.jobs = jobs;
    return options;
}

struct Ran {
    // Neither of the statuses the tests expect, 0 and 1, so a run that set nothing cannot pass for
    // a result.
    int status = -1;
    std::string error;
};

Ran runQuietly(const SimOptions& options, const GameRunner& runner) {
    // Google Test allows one capture of stderr at a time, so it must be ended by GetCapturedStderr
    // before the next run or merge starts its own.
    testing::internal::CaptureStderr();
    Ran ran;
    ran.status = SimRun::run(options, runner, false);
    ran.error = testing::internal::GetCapturedStderr();
    return ran;
}

Ran mergeQuietly(const std::vector<std::string>& folders, const std::string& out) {
    MergeOptions options;
    options.shardFolders = folders;
    options.outDirectory = out;
    testing::internal::CaptureStderr();
    Ran ran;
    ran.status = SimMerge::run(options);
    ran.error = testing::internal::GetCapturedStderr();
    return ran;
}

// Every file under `folder` by its path there, with its bytes.
std::map<std::string, std::string> filesOf(const std::string& folder) {
    // The keys are relative to the folder, so two folders with different names can be compared
    // directly, and the map sorts them. A log appears as "logs/game-000001.log"; folders get no
    // entry of their own.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] =
                ScratchFolder::readWholeFile(entry.path().string());
        }
    }
    return files;
}

std::vector<std::string> namesOf(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.first);
    }
    return names;
}

// In alphabetical order, because namesOf returns the sorted keys of a map and the two are compared
// element by element. A new result file has to be inserted at its sorted place. There is no
// shard.json, since a whole run does not write one.
const std::vector<std::string> kResultFiles = {
    "counts.png",        "end-reasons.png", "games.csv",    "highest-number.png",
    "score-by-turn.png", "score.png",       "summary.json", "turns.png"};

// Plays the whole run at `wholeJobs`, then its shards at the jobs given, one per shard; merges
// them in the reverse order and returns the merge's status. `merged` and `whole` are the folders.
struct ShardedRun {
    std::string whole;
    std::string merged;
    std::vector<std::string> shards;
    Ran merge;
};

// The expected status holds for the whole run and for every shard alike, so with status 1 each
// shard must contain a game that fails.
ShardedRun playWholeAndShards(const ScratchFolder& scratch, SimOptions whole,
                              const std::vector<int>& shardJobs, const GameRunner& runner,
                              int expectedStatus) {
    ShardedRun run;
    run.whole = whole.outDirectory;
    run.merged = scratch / "merged";
    const Ran ranWhole = runQuietly(whole, runner);
    // EXPECT and not ASSERT, because Google Test's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_EQ(ranWhole.status, expectedStatus) << ranWhole.error;
    const int count = static_cast<int>(shardJobs.size());
    // Counting down puts the last shard first in the list, so the merge has to take the order from
    // the shards themselves and not from its arguments. Shards count from 1 and the list of jobs
    // from 0, hence k - 1.
    for (int k = count; k >= 1; --k) {
        const SimOptions shard = shardOptions(whole, k, count, shardJobs[k - 1]);
        const Ran ran = runQuietly(shard, runner);
        EXPECT_EQ(ran.status, expectedStatus) << "shard " << k << ": " << ran.error;
        run.shards.push_back(shard.outDirectory);
    }
    run.merge = mergeQuietly(run.shards, run.merged);
    return run;
}

} // namespace

TEST(SimMergeTest, MergedShardsAreTheWholeRunByteForByteWhateverTheirJobs) {
    ScratchFolder scratch;
    // Ten games in three shards are split into games 0 to 2, 3 to 5 and 6 to 9, so the shards
    // differ in size as well as in jobs.
    const ShardedRun run = playWholeAndShards(scratch, runOptions(scratch / "whole", 10, 3),
                                              {1, 2, 4}, &FakeGameRunner::play, 0);
    ASSERT_EQ(run.merge.status, 0) << run.merge.error;
    // The closing message of a good merge goes to stderr too, so this text is not empty even with
    // status 0.
    EXPECT_EQ(run.merge.error, "fusecell-sim: merged 3 shards, 10 games\n");
    const std::map<std::string, std::string> whole = filesOf(run.whole);
    EXPECT_EQ(namesOf(whole), kResultFiles);
    // Compared with == inside EXPECT_TRUE, so that a difference does not print the bytes of the
    // images.
    EXPECT_TRUE(filesOf(run.merged) == whole) << "the merged folder differs from the whole run";

    // Each shard sums up its own games and says which shard it is.
    const std::string summary =
        ScratchFolder::readWholeFile(scratch / "whole-2/" + SimRun::kSummaryName);
    EXPECT_NE(summary.find("\"shard\": \"2/3\""), std::string::npos) << summary;
    // Shard 2/3 holds games 3, 4 and 5, so it counts 3 played and not the run's 10.
    EXPECT_NE(summary.find("\"played\": 3,"), std::string::npos) << summary;
    const std::string rows = ScratchFolder::readWholeFile(scratch / "whole-3/games.csv");
    EXPECT_EQ(rows.find("\n5,"), std::string::npos) << "game 5 belongs to shard 2/3";
    // Looks backwards from position 200 for a row that starts with 6 and requires it to begin at
    // the first line end, which is the one after the header. Game 6 is therefore the first row of
    // the shard.
    EXPECT_EQ(rows.rfind("\n6,", 200), rows.find('\n')) << "shard 3/3 starts at game 6: " << rows;
}

TEST(SimMergeTest, MergedShardsOfRealGamesAreTheWholeRunByteForByte) {
    ScratchFolder scratch;
    const ShardedRun run = playWholeAndShards(
        scratch,
        [&] {
            // The options are built by a lambda called on the spot, so that the name "real" goes
            // with the real runner passed below.
            SimOptions options = runOptions(scratch / "whole", 4, 2);
            options.runner = "real";
            return options;
        }(),
        {2, 1, 3}, &RealGameRunner::play, 0);
    ASSERT_EQ(run.merge.status, 0) << run.merge.error;
    const std::map<std::string, std::string> whole = filesOf(run.whole);
    EXPECT_EQ(namesOf(whole), kResultFiles);
    EXPECT_TRUE(filesOf(run.merged) == whole) << "the merged folder differs from the whole run";
}

// A failed game is listed in the merged summary as in the whole run's, and its log is kept.
TEST(SimMergeTest, FailedGamesAndTheirLogsMergeToo) {
    ScratchFolder scratch;
    // Covers two ways to fail: game 1 returns false after printing a line, and game 5 dies without
    // returning. The other games play as usual, so the merge has to combine results with failures.
    const GameRunner failing = [](const SimGamePlan& plan, BotGameReport& report) {
        if (plan.index == 1) {
            std::printf("game 1 gives up\n");
            // Output that goes to a file is buffered, so the flush gets the line into the log
            // without relying on how the game's process ends.
            std::fflush(stdout);
            return false;
        }
        if (plan.index == 5) {
            // SIGKILL cannot be caught, so the process ends at once with no report. This needs
            // each game to run in a process of its own; in the test's process it would end the
            // whole test program.
            std::raise(SIGKILL);
        }
        return FakeGameRunner::play(plan, report);
    };
    // Of the seven games, 1 falls into the first shard and 5 into the second, so both shards end
    // with status 1, as the helper expects.
    const ShardedRun run =
        playWholeAndShards(scratch, runOptions(scratch / "whole", 7, 2), {3, 1}, failing, 1);
    // Status 1 here does not mean that the merge was refused: the folder is written, and the
    // status passes on that games failed, as the whole run's does.
    EXPECT_EQ(run.merge.status, 1);
    EXPECT_EQ(run.merge.error,
              "fusecell-sim: 2 of 7 games failed; their logs are in " + run.merged + "/logs\n");
    const std::map<std::string, std::string> whole = filesOf(run.whole);
    // Checked first with ASSERT, because at() below throws for a file that is not there.
    ASSERT_EQ(whole.count("logs/game-000001.log"), 1u);
    ASSERT_EQ(whole.count("logs/game-000005.log"), 1u);
    EXPECT_NE(whole.at("logs/game-000001.log").find("game 1 gives up"), std::string::npos);
    EXPECT_NE(whole.at(SimRun::kSummaryName).find("killed by signal 9"), std::string::npos);
    EXPECT_TRUE(filesOf(run.merged) == whole) << "the merged folder differs from the whole run";
}

TEST(SimMergeTest, ShardsThatAreNotOneWholeRunOrAreDamagedAreRefused) {
    ScratchFolder scratch;
    const SimOptions run = runOptions(scratch / "run", 6, 2);
    // Plays into the folder named in the options and returns it. A shard that failed here would
    // make the refusals below meaningless, so its status is checked at once.
    const auto play = [&](const SimOptions& options) {
        const Ran ran = runQuietly(options, &FakeGameRunner::play);
        EXPECT_EQ(ran.status, 0) << ran.error;
        return options.outDirectory;
    };
    const std::string one = play(shardOptions(run, 1, 3, 1));
    const std::string two = play(shardOptions(run, 2, 3, 2));
    const std::string three = play(shardOptions(run, 3, 3, 1));
    // The three variants differ from the run in one thing each, the seed, the generator or the
    // number of shards, and are otherwise healthy results. Each can therefore be refused just for
    // not belonging with the others.
    SimOptions otherSeed = run;
    otherSeed.seed = 6;
    otherSeed.outDirectory = scratch / "seed";
    const std::string seedTwo = play(shardOptions(otherSeed, 2, 3, 1));
    SimOptions otherGenerator = run;
    otherGenerator.generator = "varek";
    otherGenerator.outDirectory = scratch / "varek";
    const std::string varekTwo = play(shardOptions(otherGenerator, 2, 3, 1));
    SimOptions halves = run;
    halves.outDirectory = scratch / "halves";
    const std::string halfTwo = play(shardOptions(halves, 2, 2, 1));
    const std::string wholeRun = play(run);

    // Damage is done to copies, because the healthy shards are used again in the other cases and
    // in the merge at the end.
    const auto copyOf = [&](const std::string& folder, const std::string& name) {
        const std::string copy = scratch / name;
        fs::copy(folder, copy, fs::copy_options::recursive);
        return copy;
    };
    const std::string cut = copyOf(three, "cut");
    // The text must be read before the next statement opens the file, since opening it with trunc
    // empties it. Half of the text leaves the JSON without its closing brackets.
    const std::string shardText = ScratchFolder::readWholeFile(cut + "/shard.json");
    std::ofstream(cut + "/shard.json", std::ios::trunc)
        << shardText.substr(0, shardText.size() / 2);
    const std::string editedRows = copyOf(three, "edited-rows");
    // The added row is well formed but shard.json is left as it was, so the fault shows up just by
    // comparing the two files.
    std::ofstream(editedRows + "/games.csv", std::ios::app) << "9,1,1,1,no move left\n";
    const std::string otherSummary = copyOf(three, "other-summary");
    // Puts the healthy summary of shard 2 into a copy of shard 3. Without overwrite_existing the
    // copy would fail, since the target is already there.
    fs::copy_file(two + "/summary.json", otherSummary + "/summary.json",
                  fs::copy_options::overwrite_existing);
    const std::string movedGame = copyOf(three, "moved-game");
    std::string moved = ScratchFolder::readWholeFile(movedGame + "/shard.json");
    // Replaces the 8 characters of "game":4 by as many, so the JSON stays valid and the fault is
    // in its meaning. Shard 3/3 of six games holds games 4 and 5, so the changed entry is its
    // first one, which the message calls "game 1" of the shard.
    moved.replace(moved.find("\"game\":4"), 8, "\"game\":3");
    std::ofstream(movedGame + "/shard.json", std::ios::trunc) << moved;

    // The expected errors hold the actual folder names, and the folders' order matters: a message
    // about two shards names the one given first before the other. The label in what picks out a
    // failing case and also selects the output folder in the loop.
    const struct {
        const char* what;
        std::vector<std::string> folders;
        std::string error;
    } cases[] = {
        {"a shard missing", {one, three}, "the run's shards are not all given: missing 2/3"},
        {"two shards missing", {two}, "the run's shards are not all given: missing 1/3, 3/3"},
        {"a shard twice", {one, two, two, three}, two + " and " + two + " are both shard 2/3"},
        {"another seed",
         {one, seedTwo, three},
         one + " and " + seedTwo + " are shards of different runs: their seed is 5 and 6"},
        {"another generator",
         {one, varekTwo, three},
         one + " and " + varekTwo +
             " are shards of different runs: their generator is \"lomir\" and \"varek\""},
        {"split another way",
         {one, halfTwo, three},
         one + " is shard 1/3 and " + halfTwo + " shard 2/2: the run is split in different ways"},
        {"a whole run",
         {one, two, wholeRun},
         wholeRun + " holds no shard.json: not the results of a --shard run that ended (a "
                    "stopped run writes nothing)"},
        {"no folder",
         {one, two, scratch / "nothing"},
         "the shard folder " + (scratch / "nothing") + " is not a folder"},
        {"a shard file cut short",
         {one, two, cut},
         cut + "/shard.json is damaged: it is not whole JSON"},
        {"a game moved",
         {one, two, movedGame},
         movedGame + "/shard.json is damaged: its game 1 is not game 4 of the run with its seed"},
        {"rows added",
         {one, two, editedRows},
         editedRows +
             "/games.csv does not match its shard.json: one of them is damaged or from another "
             "run"},
        {"another shard's summary",
         {one, two, otherSummary},
         otherSummary +
             "/summary.json does not match its shard.json: one of them is damaged or from "
             "another run"},
        {"into a shard's folder",
         {one, two, three},
         "--out " + two + " is one of the shards' folders; merge into a folder of its own"},
    };
    for (const auto& c : cases) {
        // The last case merges into a folder that exists and holds a shard; the other cases use a
        // folder that must still be absent afterwards.
        const std::string out =
            std::string(c.what) == "into a shard's folder" ? two : scratch / "merged";
        const std::string summaryBefore = ScratchFolder::readWholeFile(two + "/summary.json");
        const Ran ran = mergeQuietly(c.folders, out);
        EXPECT_EQ(ran.status, 1) << c.what;
        EXPECT_EQ(ran.error, "fusecell-sim: " + c.error + "\n") << c.what;
        // Besides proving that nothing was written, this keeps the cases independent, since they
        // share the same output name.
        EXPECT_FALSE(fs::exists(scratch / "merged")) << c.what << ": written anyway";
        // Matters most for the merge into shard 2's own folder, where a late refusal could already
        // have replaced the summary.
        EXPECT_EQ(ScratchFolder::readWholeFile(two + "/summary.json"), summaryBefore) << c.what;
    }
    // The same shards given whole merge.
    EXPECT_EQ(mergeQuietly({three, one, two}, scratch / "merged").status, 0);
}

TEST(SimMergeTest, TheMergeCommandLine) {
    MergeOptions options;
    std::string error;
    // Folder c comes after --out and its value, so folders may stand on both sides of a flag, and
    // they are kept in the order given.
    ASSERT_TRUE(SimMerge::parse({"a", "b", "--out", "m", "c"}, options, error)) << error;
    EXPECT_EQ(options.shardFolders, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(options.outDirectory, "m");
    MergeOptions joined;
    ASSERT_TRUE(SimMerge::parse({"--out=m", "a"}, joined, error)) << error;
    EXPECT_EQ(joined.outDirectory, "m");
    MergeOptions help;
    // Asking for help succeeds without folders or --out, so a caller has to look at showHelp
    // first.
    ASSERT_TRUE(SimMerge::parse({"--help"}, help, error));
    EXPECT_TRUE(help.showHelp);

    // Each line lacks or spoils one thing. The flag --jobs of a run is unknown to merge, and the
    // message says so by naming merge.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } bad[] = {
        {{"--out", "m"}, "merge needs the shards' folders"},
        {{"a", "b"}, "--out is required"},
        {{"a", "--out"}, "--out needs a value"},
        {{"a", "--out="}, "--out needs a folder name, not an empty one"},
        {{"a", "--jobs", "2", "--out", "m"}, "unknown option --jobs of merge"},
    };
    for (const auto& c : bad) {
        MergeOptions parsed;
        std::string why;
        EXPECT_FALSE(SimMerge::parse(c.arguments, parsed, why)) << c.error;
        EXPECT_EQ(why, c.error);
    }
}
