// The command line of `fusecell-sim compare`.
#include "sim/CompareCommandLine.h"

#include "sim/SimCommandLine.h"

namespace {

// The flags of a run that take a value, so that a value is never taken for a flag.
bool takesValue(const std::string& name) {
    // A flag missing here would have its value read as the next argument: in "--out --a", the
    // "--a" is the folder name and must not start side A. The names are compared whole, as parse()
    // has already cut off "=value".
    for (const char* flag : {"--games", "--strategy", "--seed", "--jobs", "--generator", "--ads",
                             "--runner", "--out"}) {
        if (name == flag) {
            return true;
        }
    }
    return false;
}

} // namespace

// Takes out what belongs to the comparison, --a and --b, and collects everything else for
// SimCommandLine::parse(), which fills options.run. Defaults are added before that call for flags
// that were not given. On false, `options` may already be partly filled.
bool CompareCommandLine::parse(const std::vector<std::string>& arguments, int cores,
                               CompareOptions& options, std::string& error) {
    std::vector<std::string> runArguments;
    bool strategyGiven = false;
    bool seedGiven = false;
    bool outGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Without a "=" the find gives npos and the name is the whole argument; "--seed=7" gives
        // "--seed".
        const std::string name = argument.substr(0, equals);
        if (name == "--help" || name == "-h") {
            // Returns at once, so help is shown even when required flags are missing or a later
            // argument is wrong.
            options.showHelp = true;
            return true;
        }
        if (name == "--balance") {
            error = "compare takes the two balance files as --a and --b, not --balance";
            return false;
        }
        if (name == "--a" || name == "--b") {
            std::string value;
            if (equals != std::string::npos) {
                // Everything after the first "=" is the value, so a file name may contain another
                // one.
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Moves the index on, so that the file name is not read as an argument of its own.
                value = arguments[++i];
            } else {
                error = name + " needs a balance file";
                return false;
            }
            if (value.empty()) {
                error = name + " needs a balance file name, not an empty one";
                return false;
            }
            (name == "--a" ? options.balanceA : options.balanceB) = value;
            // Neither flag nor value reaches the run's arguments. If a side is given twice, the
            // later file wins.
            continue;
        }
        // Noted by name, so "--seed 7" and "--seed=7" both count as given.
        strategyGiven = strategyGiven || name == "--strategy";
        seedGiven = seedGiven || name == "--seed";
        outGiven = outGiven || name == "--out";
        runArguments.push_back(argument);
        // The value is copied along without being looked at. A flag at the very end has none to
        // copy and goes on alone, for the run's parser to judge.
        if (takesValue(name) && equals == std::string::npos && i + 1 < arguments.size()) {
            runArguments.push_back(arguments[++i]);
        }
    }
    if (options.balanceA.empty() || options.balanceB.empty()) {
        // Side A is named first when both are missing; B is asked for once A is there.
        error = std::string(options.balanceA.empty() ? "--a" : "--b") +
                " is required: the balance file of side " + (options.balanceA.empty() ? "A" : "B");
        return false;
    }
    if (!strategyGiven) {
        // Added only when the flag is absent, so a value from the user never competes with the
        // default.
        runArguments.insert(runArguments.end(), {"--strategy", kDefaultStrategy});
    }
    if (!seedGiven) {
        runArguments.insert(runArguments.end(), {"--seed", kDefaultSeed});
    }
    // A run must have a results folder; a comparison may print its verdicts only, so a
    // stand-in is given and dropped again.
    if (!outGiven) {
        runArguments.insert(runArguments.end(), {"--out", "."});
    }
    if (!SimCommandLine::parse(runArguments, cores, options.run, error)) {
        return false;
    }
    if (options.run.showHelp || options.run.showVersion) {
        error = "compare does not take --version";
        return false;
    }
    if (!outGiven) {
        // Must follow the parse, which needs the folder given above. An empty outDirectory then
        // stands for a comparison without files.
        options.run.outDirectory.clear();
    }
    return true;
}

// The defaults, the limit on games and the number of resamples are written out in the text, so it
// has to be changed along with them. The program name appears in the usage line and again in the
// pointer to the run's own help.
std::string CompareCommandLine::helpText(const std::string& programName) {
    return "Usage: " + programName +
           " compare --a FILE --b FILE --games N [options]\n"
           "Plays the same N seeds under the balance files A and B (game i of each side has the\n"
           "same seed) and says for each measure whether B differs from A, with 95 % intervals:\n"
           "a paired t interval for the difference of the means, a percentile bootstrap (10000\n"
           "resamples of the pairs, seeded from --seed) for the difference of the medians.\n"
           "\n"
           "  --a FILE              the balance file of side A, the reference\n"
           "  --b FILE              the balance file of side B\n"
           "  --games N             games per side, 1 to 10000000\n"
           "  --strategy NAME       how the bot plays (default: greedy)\n"
           "  --seed S              the seed of both sides and of the bootstrap (default: 1)\n"
           "  --out DIR             writes DIR/compare.json, DIR/compare.png and\n"
           "                        DIR/games-a.csv, DIR/games-b.csv; without it only the\n"
           "                        verdicts are printed\n"
           "  --jobs K, --generator NAME, --ads MODE, --runner real|fake\n"
           "                        as for a run (see " +
           programName +
           " --help)\n"
           "\n"
           "The verdicts go to standard output, one line per measure. The exit status is 0\n"
           "when every game reported, 1 when a game failed or DIR cannot take the results,\n"
           "2 for a bad command line or a balance file that cannot be read.\n";
}
