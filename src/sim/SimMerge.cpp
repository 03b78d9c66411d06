// fusecell-sim merge.
#include "sim/SimMerge.h"

#include "engine/services/TerminalText.h"
#include "sim/ResultsFolder.h"
#include "sim/SimRun.h"
#include "sim/SimSummary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The whole text goes through the escape because it quotes folder names from the command line and
// reasons that come from reading shard files.
void complain(const std::string& text) {
    std::fprintf(stderr, "fusecell-sim: %s\n", engine::TerminalText::escape(text).c_str());
}

// The same K/N form that --shard takes, such as 2/3.
std::string shardName(int index, int count) {
    return std::to_string(index) + "/" + std::to_string(count);
}

// False with "cannot read PATH: REASON".
bool readWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
    // Binary mode matters because matchesItsResults compares byte by byte, and a text mode that
    // translates line ends would change what is compared.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    // An empty file counts as read: `bytes` comes back empty, and the caller's check of the
    // content has to refuse it.
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    bytes = text.str();
    return true;
}

} // namespace

// A word that does not start with '-' is a shard folder, so folders may stand before and after
// --out. A folder whose name starts with a dash can be given as ./-name. An error inside the loop
// wins over --help, while the checks for absent folders and --out are skipped when help is asked
// for.
bool SimMerge::parse(const std::vector<std::string>& arguments, MergeOptions& options,
                     std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--out" || argument.rfind("--out=", 0) == 0) {
            if (argument == "--out" && i + 1 >= arguments.size()) {
                error = "--out needs a value";
                return false;
            }
            // The 6 is the length of "--out=", so --out=all gives all. In the other form ++i steps
            // over the folder name, which would otherwise be added to the shards. A second --out
            // replaces the first.
            options.outDirectory = argument == "--out" ? arguments[++i] : argument.substr(6);
            if (options.outDirectory.empty()) {
                error = "--out needs a folder name, not an empty one";
                return false;
            }
        } else if (argument.rfind("-", 0) == 0) {
            error = "unknown option " + argument + " of merge";
            return false;
        } else {
            options.shardFolders.push_back(argument);
        }
    }
    if (options.showHelp) {
        return true;
    }
    if (options.shardFolders.empty()) {
        error = "merge needs the shards' folders";
        return false;
    }
    if (options.outDirectory.empty()) {
        error = "--out is required";
        return false;
    }
    return true;
}

// run returns only 0 or 1; the status 2 told here is left to the caller for when parse fails.
std::string SimMerge::helpText(const std::string& programName) {
    return "Usage: " + programName +
           " merge DIR... --out DIR\n"
           "Joins the results folders of the shards of one run (fusecell-sim --shard K/N,\n"
           "every K from 1 to N once) into the results the whole run gives: summary.json,\n"
           "games.csv, the pictures and the logs of failed games. Shards of different inputs,\n"
           "a missing or repeated shard and a damaged file are refused.\n"
           "\n"
           "The exit status is 0 when merged and every game reported, 1 when the shards are\n"
           "refused, a game failed or DIR cannot take the results, 2 for a bad command line.\n";
}

// The checks come before the first change on disk: each shard against its own results, the shards
// against each other, then --out against the shards. A merge refused by them leaves DIR as it was.
// A status of 1 can also come after the results were written, when some games of the run had
// failed.
int SimMerge::run(const MergeOptions& options) {
    // formWholeRun and the summary below use shards.front(), which needs at least one shard, so
    // this holds even for options that did not come from parse.
    if (options.shardFolders.empty()) {
        complain("merge needs the shards' folders");
        return 1;
    }
    std::vector<Shard> shards(options.shardFolders.size());
    std::string error;
    for (std::size_t i = 0; i < shards.size(); ++i) {
        // The order matters: matchesItsResults works on the contents that readShard fills in. The
        // first shard that fails ends the merge.
        if (!readShard(options.shardFolders[i], shards[i], error) ||
            !matchesItsResults(shards[i], error)) {
            complain(error);
            return 1;
        }
    }
    if (!formWholeRun(shards, error)) {
        complain(error);
        return 1;
    }
    // This has to come before the folder is prepared: the steps below remove the game logs and the
    // shard.json in DIR, which in a shard's folder would destroy the input of the merge.
    if (isAShardFolder(shards, options.outDirectory)) {
        complain("--out " + options.outDirectory +
                 " is one of the shards' folders; merge into a folder of its own");
        return 1;
    }
    std::vector<SimGamePlan> plans;
    std::vector<GameOutcome> outcomes;
    // formWholeRun has put the shards in order of their index, so appending them follows the order
    // of the run's shards. Both lists grow in step, so place i in each stays the same game.
    for (const Shard& shard : shards) {
        plans.insert(plans.end(), shard.contents.plans.begin(), shard.contents.plans.end());
        outcomes.insert(outcomes.end(), shard.contents.outcomes.begin(),
                        shard.contents.outcomes.end());
    }
    const std::string& out = options.outDirectory;
    if (!ResultsFolder::prepare(out, error)) {
        complain(error);
        return 1;
    }
    // Logs of an earlier run left here would pass for failed games of this one.
    SimRun::removeOldLogs((fs::path(out) / SimRun::kLogsName).string());
    std::error_code ignored;
    // The merged folder holds a whole run, so it must not keep a file that marks it as a shard. It
    // is usually absent, which is no error.
    fs::remove(fs::path(out) / ShardFile::kName, ignored);
    // The first shard's inputs serve for the run because formWholeRun has proved them equal in the
    // others. They go in without an index and count, unlike in matchesItsResults, since this
    // summary is the whole run's.
    const nlohmann::json summary =
        SimSummary::build(shards.front().contents.inputs, plans, outcomes);
    if (!SimRun::writeSummaryFiles(out, summary, plans, outcomes, error)) {
        complain(error);
        return 1;
    }
    for (const Shard& shard : shards) {
        copyFailedLogs(shard, out);
    }
    // Failed games do not stop the merge. Their results and logs are already in place here, and
    // only the exit status and the notice tell of them.
    const int failed = summary["games"]["failed"].get<int>();
    if (failed > 0) {
        complain(SimRun::failedNotice(failed, static_cast<int>(plans.size()), out));
        return 1;
    }
    std::fprintf(stderr, "fusecell-sim: merged %zu shards, %zu games\n", shards.size(),
                 plans.size());
    return 0;
}

// A path that is no folder, a folder without shard.json and a file that does not decode each get
// their own message. The error_code forms keep a failed file system query from throwing; it then
// counts as no. decode's reason goes into `why` so that the file's path can be put before it.
bool SimMerge::readShard(const std::string& folder, Shard& shard, std::string& error) {
    shard.folder = folder;
    const fs::path file = fs::path(folder) / ShardFile::kName;
    std::error_code kind;
    if (!fs::is_directory(folder, kind)) {
        error = "the shard folder " + folder + " is not a folder";
        return false;
    }
    if (!fs::exists(file, kind)) {
        error = folder + " holds no " + ShardFile::kName +
                ": not the results of a --shard run that ended (a stopped run writes nothing)";
        return false;
    }
    std::string text;
    if (!readWholeFile(file, text, error)) {
        return false;
    }
    std::string why;
    if (!ShardFile::decode(text, shard.contents, why)) {
        error = file.string() + " is damaged: " + why;
        return false;
    }
    return true;
}

// Builds the shard's two result files again from shard.json and compares them with those on disk,
// so one changed digit in games.csv refuses the shard. This holds only while the texts built here
// are exactly what SimRun::writeSummaryFiles writes, down to the indent of 2 and the final
// newline; change both together.
bool SimMerge::matchesItsResults(const Shard& shard, std::string& error) {
    const ShardContents& contents = shard.contents;
    const nlohmann::json summary =
        SimSummary::build(SimSummary::shardInputs(contents.inputs, contents.index, contents.count),
                          contents.plans, contents.outcomes);
    const struct {
        const char* name;
        std::string expected;
    } files[] = {
        {SimRun::kSummaryName, summary.dump(2) + "\n"},
        {SimRun::kGamesName, SimSummary::gamesCsv(contents.plans, contents.outcomes)},
    };
    for (const auto& file : files) {
        std::string bytes;
        if (!readWholeFile(fs::path(shard.folder) / file.name, bytes, error)) {
            return false;
        }
        if (bytes != file.expected) {
            error = (fs::path(shard.folder) / file.name).string() + " does not match its " +
                    ShardFile::kName + ": one of them is damaged or from another run";
            return false;
        }
    }
    return true;
}

// Needs at least one shard. Comparing each with the first is enough, since shards that equal the
// first equal each other. Then come the sort, the search for repeats and the search for gaps, each
// relying on the step before.
bool SimMerge::formWholeRun(std::vector<Shard>& shards, std::string& error) {
    // This refers to the front place, not to a fixed shard: after the sort it is the shard with
    // the lowest index. Reading the count from it then still works because the counts have been
    // proved equal.
    const Shard& first = shards.front();
    for (const Shard& shard : shards) {
        const std::string difference =
            firstDifference(first.contents.inputs, shard.contents.inputs);
        if (!difference.empty()) {
            error = first.folder + " and " + shard.folder +
                    " are shards of different runs: " + difference;
            return false;
        }
        // Shards 1/2 and 2/3 can have the same inputs, but they are cut from different splits and
        // do not fit together.
        if (shard.contents.count != first.contents.count) {
            error = first.folder + " is shard " +
                    shardName(first.contents.index, first.contents.count) + " and " + shard.folder +
                    " shard " + shardName(shard.contents.index, shard.contents.count) +
                    ": the run is split in different ways";
            return false;
        }
    }
    // A stable sort leaves two shards of the same index in the order they were given, so the
    // message below names their folders in that order.
    std::stable_sort(shards.begin(), shards.end(), [](const Shard& a, const Shard& b) {
        return a.contents.index < b.contents.index;
    });
    const int count = first.contents.count;
    for (std::size_t i = 1; i < shards.size(); ++i) {
        if (shards[i].contents.index == shards[i - 1].contents.index) {
            error = shards[i - 1].folder + " and " + shards[i].folder + " are both shard " +
                    shardName(shards[i].contents.index, count);
            return false;
        }
    }
    // `expected` is the lowest shard number not yet accounted for. With shards 2 and 4 of 5, it
    // adds 1/5 before shard 2, 3/5 before shard 4, and the loop after this one adds 5/5. This
    // needs the sorted order.
    std::string missing;
    int expected = 1;
    for (const Shard& shard : shards) {
        for (; expected < shard.contents.index; ++expected) {
            missing += (missing.empty() ? "" : ", ") + shardName(expected, count);
        }
        expected = shard.contents.index + 1;
    }
    for (; expected <= count; ++expected) {
        missing += (missing.empty() ? "" : ", ") + shardName(expected, count);
    }
    if (!missing.empty()) {
        error = "the run's shards are not all given: missing " + missing;
        return false;
    }
    return true;
}

// "their seed is 5 and 6"; empty when the inputs are the same.
std::string SimMerge::firstDifference(const nlohmann::json& a, const nlohmann::json& b) {
    // Keys are taken from both sides so that a field only one of them has is found too. A shared
    // key is listed twice, which does no harm: equal values are skipped twice, and a difference
    // returns at once. Sorting makes the field that is named independent of the order of the
    // folders.
    std::vector<std::string> keys;
    for (const auto& item : a.items()) {
        keys.push_back(item.key());
    }
    for (const auto& item : b.items()) {
        keys.push_back(item.key());
    }
    std::sort(keys.begin(), keys.end());
    constexpr std::size_t kLongestShown = 40;
    for (const std::string& key : keys) {
        // contains comes first because [] on a const json must not be given an absent key. The
        // word absent cannot be mistaken for a value, since a JSON string is dumped with its
        // quotes.
        const std::string left = a.contains(key) ? a[key].dump() : "absent";
        const std::string right = b.contains(key) ? b[key].dump() : "absent";
        // The written form is compared, so 5 and 5.0 differ here although they are equal as
        // numbers.
        if (left == right) {
            continue;
        }
        // One long value is enough to leave both out and name only the field.
        if (left.size() > kLongestShown || right.size() > kLongestShown) {
            return "their " + key + " differs";
        }
        return "their " + key + " is " + left + " and " + right;
    }
    return std::string();
}

// equivalent asks whether both paths lead to the same folder on disk, so a, ./a and a symbolic
// link to a are all recognised, which comparing the names would not do.
bool SimMerge::isAShardFolder(const std::vector<Shard>& shards, const std::string& out) {
    std::error_code error;
    // A folder that does not exist yet cannot be one of the shards, and equivalent needs existing
    // paths.
    if (!fs::exists(out, error)) {
        return false;
    }
    return std::any_of(shards.begin(), shards.end(), [&](const Shard& shard) {
        std::error_code same;
        return fs::equivalent(shard.folder, out, same);
    });
}

// The log names carry the game's index in the whole run, not its place in the shard, so logs of
// different shards do not overwrite each other in DIR.
void SimMerge::copyFailedLogs(const Shard& shard, const std::string& out) {
    const fs::path logs = fs::path(out) / SimRun::kLogsName;
    for (std::size_t i = 0; i < shard.contents.outcomes.size(); ++i) {
        if (shard.contents.outcomes[i].ok) {
            continue;
        }
        char name[32];
        // The index is padded to at least six digits: game 42 gives game-000042.log, and a longer
        // index is printed in full. 32 bytes hold the name for any int.
        std::snprintf(name, sizeof name, "game-%06d.log", shard.contents.plans[i].index);
        const fs::path from = fs::path(shard.folder) / SimRun::kLogsName / name;
        std::error_code error;
        // Reached only for a failed game, so a merge without failures makes no logs folder here.
        // The next call sets `error` anew, so a folder that could not be made shows up as a failed
        // copy.
        fs::create_directories(logs, error);
        fs::copy_file(from, logs / name, fs::copy_options::overwrite_existing, error);
        // A log that cannot be copied is reported and the others are still tried, as the merged
        // results are already written.
        if (error) {
            complain("cannot keep the log of game " +
                     std::to_string(shard.contents.plans[i].index) + " from " + from.string() +
                     ": " + error.message());
        }
    }
}
