// The fusecell-sim program's entry point: flags, the game runner, then the run; or the merge of
// a run's shards.
#include "engine/services/TerminalText.h"
#include "sim/CompareCommandLine.h"
#include "sim/CompareRun.h"
#include "sim/FakeGameRunner.h"
#include "sim/RealGameRunner.h"
#include "sim/SimCommandLine.h"
#include "sim/SimMerge.h"
#include "sim/SimRun.h"

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef FUSECELL_VERSION
// Used only when the build does not define the version itself.
#define FUSECELL_VERSION "0.0.0"
#endif

namespace {

// Exit code 2 stands for a command line that could not be read, apart from the 0 and 1 of a run.
// The error can quote the arguments, so it is escaped before it reaches the terminal.
int merge(const std::string& programName, const std::vector<std::string>& arguments) {
    MergeOptions options;
    std::string error;
    if (!SimMerge::parse(arguments, options, error)) {
        std::fprintf(stderr, "fusecell-sim: %s (try merge --help)\n",
                     engine::TerminalText::escape(error).c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(SimMerge::helpText(programName).c_str(), stdout);
        return 0;
    }
    return SimMerge::run(options);
}

// Every name other than "fake" gives the real runner, so an unknown name goes unnoticed here.
GameRunner runnerNamed(const std::string& name) {
    return name == "fake" ? GameRunner(&FakeGameRunner::play) : &RealGameRunner::play;
}

void badCommandLine(const std::string& error) {
    std::fprintf(stderr, "fusecell-sim: %s (try --help)\n",
                 engine::TerminalText::escape(error).c_str());
}

// fusecell-sim compare --a FILE --b FILE ...: the same games under two balance files.
int compare(const std::string& programName, const std::vector<std::string>& arguments, int cores) {
    CompareOptions options;
    std::string error;
    if (!CompareCommandLine::parse(arguments, cores, options, error)) {
        badCommandLine(error);
        return 2;
    }
    if (options.showHelp) {
        std::fputs(CompareCommandLine::helpText(programName).c_str(), stdout);
        return 0;
    }
    // The terminal check is made on stderr, so sending stdout to a file does not change its
    // result.
    return CompareRun::run(options, runnerNamed(options.run.runner), ::isatty(STDERR_FILENO) == 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::string programName = argc > 0 ? argv[0] : "fusecell-sim";
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // hardware_concurrency() may return 0 when the number of cores is unknown, and that 0 is
    // handed on to the parsers.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A subcommand counts only as the first argument. It has to be recognised before
    // SimCommandLine sees the arguments, and its own parser gets them without that word.
    if (!arguments.empty() && arguments.front() == "merge") {
        return merge(programName, {arguments.begin() + 1, arguments.end()});
    }
    if (!arguments.empty() && arguments.front() == CompareCommandLine::kCommand) {
        return compare(programName,
                       std::vector<std::string>(arguments.begin() + 1, arguments.end()), cores);
    }
    SimOptions options;
    std::string error;
    if (!SimCommandLine::parse(arguments, cores, options, error)) {
        badCommandLine(error);
        return 2;
    }
    // Help is looked at before the version, so with both flags set only the help is printed.
    if (options.showHelp) {
        std::fputs(SimCommandLine::helpText(programName).c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("fusecell-sim %s\n", FUSECELL_VERSION);
        return 0;
    }
    // The run's result becomes the exit code: 0 when every game reported, 1 otherwise.
    return SimRun::run(options, runnerNamed(options.runner), ::isatty(STDERR_FILENO) == 1);
}
