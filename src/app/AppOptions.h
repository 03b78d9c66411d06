// What the command line asks of the program.
#pragma once

#include <optional>
#include <string>

struct AppOptions {
    // Frames to run without a window; 0 opens the window and runs until it is closed.
    int headlessFrames = 0;
    bool headless = false;
    // --headless came with a frame count.
    bool headlessFramesGiven = false;
    std::string screenshotPath;
    // A game script to play headless (docs/scripts.md); empty for none.
    std::string scriptPath;
    // A recorded run to play back headless and check (docs/replays.md); empty for none.
    std::string replayPath;
    // Empty: the per-user data directory.
    std::string dataDirectory;
    // Empty: found beside the program, then in the source tree it was built from.
    std::string resourceDirectory;
    std::optional<unsigned> seed;
    // ready, slow, failing or offline.
    std::string adsBehaviour = "ready";
    // Overrides of the saved preferences for this run only.
    std::optional<bool> soundOn;
    std::optional<bool> musicOn;
    // Window size in screen points.
    int windowWidth = 450;
    int windowHeight = 800;
    // --window gave the size: this run's window takes it, and the remembered window stays.
    bool windowSizeGiven = false;
    // "random" or "greedy": the bot plays (src/bot); empty for a person at the controls.
    std::string autoplay;
    // The piece generator after the tutorial: "lomir" (the game's) or "varek".
    std::string generator = "lomir";
    // A balance file (docs/balance.md) the games play by; empty for the built-in values.
    std::string balancePath;
    // A game of the balancing simulator (set by fusecell-sim, no command-line flag): nothing is
    // ever drawn, so textures hold only their sizes, and its throwaway data folder is written
    // without syncing to disk.
    bool simulation = false;
    // --verbose: the game's log lines on stderr as well as in the log file.
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;
};
