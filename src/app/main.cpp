// The fusecell program's entry point: flags, then the program.
#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/Program.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef FUSECELL_VERSION
// Used only when the build does not define the version itself.
#define FUSECELL_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    const std::string programName = argc > 0 ? argv[0] : "fusecell";
    std::vector<std::string> arguments(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    // Options are used only after a successful parse; a bad command line ends with status 2,
    // before any Program exists.
    if (!CommandLine::parse(arguments, options, error)) {
        Console::warn(error + " (try --help)");
        return 2;
    }
    // Tested before the version flag, so help wins when both are set.
    if (options.showHelp) {
        std::fputs(CommandLine::helpText(programName).c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("fusecell %s\n", FUSECELL_VERSION);
        return 0;
    }
    Program program(options);
    // The result of run becomes the exit status of the process.
    return program.run();
}
