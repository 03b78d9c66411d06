// The simulator's command line.
#include "sim/SimCommandLine.h"

#include "app/PlainNumber.h"
#include "sim/SimShard.h"
#include "state/BalanceFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both limits also stand as plain numbers in helpText, so a change here has to be made there too.
// This one keeps the game count well inside an int, which parse relies on when it narrows the
// parsed long long.
constexpr long long kMostGames = 10000000;
constexpr long long kMostJobs = 1024;

// Whole words are compared, case included: "greedy" matches and "Greedy" does not. An empty value
// matches none of the lists used below.
bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const char* choice) { return value == choice; });
}

} // namespace

// One pass from left to right, writing into `options` as it goes, so after false they may hold
// part of the line. A flag given twice keeps its last value: --games 5 --games 7 plays 7. Checks
// that need the whole line (required flags, the shard, the default for jobs) wait until after the
// loop.
bool SimCommandLine::parse(const std::vector<std::string>& arguments, int cores,
                           SimOptions& options, std::string& error) {
    // Separate marks are needed because a value cannot always show that it was given: --seed 0 is
    // a valid seed and also the default.
    bool gamesGiven = false;
    bool strategyGiven = false;
    bool seedGiven = false;
    std::string shard;
    bool shardGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first '=' splits, so --out=a=b names the folder a=b. Without one, find gives
        // npos and substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::string value;
        // No value is read here and the loop goes on, so a wrong flag elsewhere on the line still
        // makes parse fail.
        if (name == "--help" || name == "-h") {
            options.showHelp = true;
            continue;
        }
        if (name == "--version") {
            options.showVersion = true;
            continue;
        }
        // The name is checked before a value is fetched, so an unknown flag is not reported as one
        // lacking a value. It also means the last branch below can only be --out: a new flag needs
        // an entry here and a branch of its own, or its value would become the results folder.
        if (!oneOf(name, {"--games", "--strategy", "--seed", "--jobs", "--generator", "--ads",
                          "--runner", "--out", "--shard", "--balance"})) {
            error = "unknown option " + argument;
            return false;
        }
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next word is the value whatever it looks like, and ++i keeps the loop from
            // reading it again as a flag.
            value = arguments[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
        long long number = 0;
        if (name == "--games") {
            if (!PlainNumber::parse(value, 1, kMostGames, number)) {
                error = "--games takes a number from 1 to " + std::to_string(kMostGames);
                return false;
            }
            options.games = static_cast<int>(number);
            gamesGiven = true;
        } else if (name == "--seed") {
            // The upper end is the largest 32-bit unsigned number, so the cast below loses
            // nothing.
            if (!PlainNumber::parse(value, 0, 4294967295LL, number)) {
                error = "--seed takes a number from 0 to 4294967295";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
            seedGiven = true;
        } else if (name == "--jobs") {
            // Starting at 1 leaves 0 free to mean that --jobs was not given, which the default
            // after the loop relies on.
            if (!PlainNumber::parse(value, 1, kMostJobs, number)) {
                error = "--jobs takes a number from 1 to " + std::to_string(kMostJobs);
                return false;
            }
            options.jobs = static_cast<int>(number);
        } else if (name == "--strategy") {
            if (!oneOf(value, {"greedy", "random", "lookahead", "casual"})) {
                error = "--strategy takes greedy, random, lookahead or casual";
                return false;
            }
            options.strategy = value;
            strategyGiven = true;
        } else if (name == "--generator") {
            if (!oneOf(value, {"lomir", "varek"})) {
                error = "--generator takes lomir or varek";
                return false;
            }
            options.generator = value;
        } else if (name == "--ads") {
            if (!oneOf(value, {"ready", "slow", "failing", "offline"})) {
                error = "--ads takes ready, slow, failing or offline";
                return false;
            }
            options.ads = value;
        } else if (name == "--balance") {
            // Read and checked now, so a wrong file stops the run before any game.
            if (value.empty()) {
                error = "--balance needs a file name, not an empty one";
                return false;
            }
            // `error` is handed down instead of being set here, and balancePath is stored only
            // once the load has succeeded.
            if (!BalanceFile::load(value, options.balance, error)) {
                return false;
            }
            options.balancePath = value;
        } else if (name == "--runner") {
            if (!oneOf(value, {"real", "fake"})) {
                error = "--runner takes real or fake";
                return false;
            }
            options.runner = value;
        } else if (name == "--shard") {
            // Checked once --games is known, wherever it stands on the line.
            shard = value;
            shardGiven = true;
        } else {
            // An empty folder name has to be refused here, because the check for required flags
            // takes an empty outDirectory as --out not given.
            if (value.empty()) {
                error = "--out needs a folder name, not an empty one";
                return false;
            }
            options.outDirectory = value;
        }
    }
    // Asking for help or the version lifts the need for the required flags. True can therefore
    // come back with games still 0 and no folder, so a caller must look at these two before it
    // uses the rest.
    if (options.showHelp || options.showVersion) {
        return true;
    }
    // One flag is reported at a time, the first absent one in this order.
    const char* missing = !gamesGiven                    ? "--games"
                          : !strategyGiven               ? "--strategy"
                          : !seedGiven                   ? "--seed"
                          : options.outDirectory.empty() ? "--out"
                                                         : nullptr;
    if (missing != nullptr) {
        error = std::string(missing) + " is required";
        return false;
    }
    // K/N is checked against the number of games, so it has to wait for --games. Without --shard
    // both fields keep their defaults of 0, which SimRun takes as the whole run. --shard= with
    // nothing behind it still gets here, since shardGiven is set apart from the text.
    if (shardGiven &&
        !SimShard::parse(shard, options.games, options.shardIndex, options.shardCount, error)) {
        return false;
    }
    // max gives one job even when the caller's core count is 0.
    if (options.jobs == 0) {
        options.jobs = std::max(1, cores);
    }
    return true;
}

// The choices, ranges and defaults are written out by hand, so they must be kept in step with
// parse and SimOptions. parse itself knows neither compare nor merge and would refuse either word
// as an unknown option, so such a line has to be told apart before parse sees it.
std::string SimCommandLine::helpText(const std::string& programName) {
    return "Usage: " + programName +
           " --games N --strategy greedy|random|lookahead|casual --seed S --out DIR [options]\n"
           "Plays N whole FuseCell games headless with the bot, each in a process of its own,\n"
           "and writes DIR/summary.json, DIR/games.csv and pictures (DIR/*.png).\n"
           "\n"
           "  --games N             games to play, 1 to 10000000\n"
           "  --strategy NAME       how the bot plays: greedy, random, lookahead (searches the\n"
           "                        three held pieces) or casual (a new player)\n"
           "  --seed S              the run's seed, 0 to 4294967295; each game's seed comes\n"
           "                        from S and the game's number alone\n"
           "  --out DIR             the results folder, made when missing\n"
           "  --jobs K              games at once, 1 to 1024 (default: the number of cores);\n"
           "                        the results do not depend on it\n"
           "  --generator NAME      the piece generator after the tutorial: lomir (default)\n"
           "                        or varek\n"
           "  --ads MODE            the rewarded videos: ready (default), slow, failing or\n"
           "                        offline\n"
           "  --balance FILE        the games play by this balance file (docs/balance.md);\n"
           "                        default: the built-in values, res/balance.json\n"
           "  --runner real|fake    real (default) plays the game; fake makes up games from\n"
           "                        the seed, to try the simulator without the bot\n"
           "  --shard K/N           play only shard K of N (1 <= K <= N <= games): a range\n"
           "                        of the games, with DIR/shard.json for the merge\n"
           "  --version             print the version\n"
           "  --help                print this help\n"
           "\n"
           "  " +
           programName +
           " compare --a FILE --b FILE --games N ... plays the same games\n"
           "  under two balance files and says how B differs (see compare --help).\n"
           "\n"
           "The exit status is 0 when every game reported, 1 when a game failed (see\n"
           "DIR/logs) or DIR cannot take the results, 2 for a bad command line.\n"
           "\n"
           "Or: " +
           programName +
           " merge DIR... --out DIR\n"
           "joins the results folders of a run's shards (see merge --help).\n";
}
