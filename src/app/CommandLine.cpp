// Command-line parsing.
#include "app/CommandLine.h"

#include "app/PlainNumber.h"
#include "bot/BotStrategy.h"
#include "replay/ReplayFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Used when --headless comes without a count. headlessFramesGiven then stays as it was, which is
// how AutoplayRun::start tells this default from a chosen limit: a bot game with a bare --headless
// gets its own far larger limit instead of 120 frames.
constexpr int kDefaultHeadlessFrames = 120;

// Upper end of an explicit frame count. It fits an int, so parse can narrow the checked number
// without losing anything; raising it has to respect both that cast and the assertion below.
constexpr long long kMostHeadlessFrames = 10000000;
// Every headless run's recording can be played back.
static_assert(kMostHeadlessFrames <= static_cast<long long>(ReplayFormat::kMostFrames));

// Whether an argument after --headless was meant as its frame count rather than the next flag:
// digits, possibly signed ("0", "-5", "+3"), or any word that is not a flag ("abc"), since the
// program takes no other words; a count that is no number is then refused as one.
bool looksLikeCount(const std::string& text) {
    // Steps over one leading sign, so "-5" is tested as "5" and taken as a count, while "-h"
    // leaves "h" and falls to the second test, where its dash marks it as a flag. An empty text
    // gives 0, which keeps the indexing and the substr in range.
    const std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return PlainNumber::isDigits(text.substr(first)) || (!text.empty() && text[0] != '-');
}

// "shot.png" or "SHOT.PNG": the name says the file is a PNG picture.
bool endsWithPng(const std::string& name) {
    const std::string suffix = ".png";
    // The "<=" refuses a bare ".png", which has no name before its ending, and guarantees that the
    // iterator arithmetic below starts inside the name.
    if (name.size() <= suffix.size()) {
        return false;
    }
    // Only the name's characters are lowered, since the suffix is already lower case. The cast
    // matters because std::tolower is undefined for a negative char, which a byte of a non-ASCII
    // file name can be.
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// Matches exactly, so "ON" or "1" is refused. On false, value keeps what it held.
bool parseSwitch(const std::string& text, bool& value) {
    if (text == "on") {
        value = true;
        return true;
    }
    if (text == "off") {
        value = false;
        return true;
    }
    return false;
}

// Splits "--name=value" into its parts; a flag without '=' takes the next argument when the
// flag needs a value.
struct Flag {
    // Keeps its leading dashes, as the comparisons in parse expect.
    std::string name;
    std::string value;
    // Tells "--data-dir=" (a value was given and it is empty) from "--data-dir" (the value is the
    // next argument); an empty value alone could not.
    bool hasInlineValue = false;
};

Flag splitFlag(const std::string& argument) {
    // The first '=' splits, so a value may hold more of them: "--data-dir=a=b" gives the value
    // "a=b".
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        return {argument, {}, false};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1), true};
}

} // namespace

// Walks the arguments once, writing each accepted flag straight into options, then checks
// combinations. When it returns false, options may already hold the flags read before the bad one,
// so a caller should not run with them. --help and --version only set their switches, and a wrong
// flag after them still fails the whole line.
bool CommandLine::parse(const std::vector<std::string>& arguments, AppOptions& options,
                        std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Flag flag = splitFlag(arguments[i]);
        // Fetches a required value, inline or from the next argument. It captures the loop's i by
        // reference and advances it, so a value taken from the next argument is not read again as
        // a flag. That argument is taken whatever it looks like, even with a leading dash. On
        // failure it has already set error, so callers just return false.
        auto takeValue = [&](std::string& value) {
            if (flag.hasInlineValue) {
                value = flag.value;
                return true;
            }
            if (i + 1 < arguments.size()) {
                value = arguments[++i];
                return true;
            }
            error = flag.name + " needs a value";
            return false;
        };
        std::string value;
        long long number = 0;
        if (flag.name == "--help" || flag.name == "-h") {
            options.showHelp = true;
        } else if (flag.name == "--version") {
            options.showVersion = true;
        } else if (flag.name == "--verbose") {
            options.verbose = true;
        } else if (flag.name == "--headless") {
            options.headless = true;
            // Set before a count is looked for, so the bare form can leave the branch early; a
            // valid count overwrites it.
            options.headlessFrames = kDefaultHeadlessFrames;
            // The frame count is optional: "--headless" alone runs the default number.
            std::string count;
            if (flag.hasInlineValue) {
                // An inline value was surely meant as the count, so it skips looksLikeCount and
                // goes straight to the range check.
                count = flag.value;
            } else if (i + 1 < arguments.size() && looksLikeCount(arguments[i + 1])) {
                count = arguments[++i];
            } else {
                // Leaves the next argument unconsumed, so in "--headless --verbose" the following
                // round reads --verbose as a flag.
                continue;
            }
            if (!PlainNumber::parse(count, 1, kMostHeadlessFrames, number)) {
                error = "--headless takes a number of frames from 1 to " +
                        std::to_string(kMostHeadlessFrames) + ", not \"" + count + "\"";
                return false;
            }
            options.headlessFrames = static_cast<int>(number);
            options.headlessFramesGiven = true;
        } else if (flag.name == "--screenshot") {
            if (!takeValue(options.screenshotPath)) {
                return false;
            }
            if (options.screenshotPath.empty()) {
                error = "--screenshot needs a file name, not an empty one";
                return false;
            }
            // The picture is always a PNG: a name saying otherwise would mislead whoever
            // opens it.
            if (!endsWithPng(options.screenshotPath)) {
                error = "--screenshot writes a PNG: its file name ends in .png, not \"" +
                        options.screenshotPath + "\"";
                return false;
            }
        } else if (flag.name == "--script") {
            if (!takeValue(options.scriptPath)) {
                return false;
            }
            if (options.scriptPath.empty()) {
                error = "--script needs a file name, not an empty one";
                return false;
            }
        } else if (flag.name == "--replay") {
            if (!takeValue(options.replayPath)) {
                return false;
            }
            if (options.replayPath.empty()) {
                error = "--replay needs a file name, not an empty one";
                return false;
            }
        } else if (flag.name == "--data-dir") {
            if (!takeValue(options.dataDirectory)) {
                return false;
            }
            // An empty name would quietly fall back to the default folder: the game the
            // user meant to keep apart would mix with the everyday one.
            if (options.dataDirectory.empty()) {
                error = "--data-dir needs a folder name, not an empty one";
                return false;
            }
        } else if (flag.name == "--resources") {
            if (!takeValue(options.resourceDirectory)) {
                return false;
            }
            if (options.resourceDirectory.empty()) {
                error = "--resources needs a folder name, not an empty one";
                return false;
            }
        } else if (flag.name == "--seed") {
            if (!takeValue(value)) {
                return false;
            }
            // The range is that of a 32-bit unsigned number. Parsing into a long long lets the top
            // value be checked before it is narrowed. Seed 0 is a real choice, distinct from no
            // seed, because the option is a std::optional.
            if (!PlainNumber::parse(value, 0, 4294967295LL, number)) {
                error = "--seed takes a number from 0 to 4294967295";
                return false;
            }
            options.seed = static_cast<unsigned>(number);
        } else if (flag.name == "--ads") {
            if (!takeValue(value)) {
                return false;
            }
            if (value != "ready" && value != "slow" && value != "failing" && value != "offline") {
                error = "--ads takes ready, slow, failing or offline";
                return false;
            }
            options.adsBehaviour = value;
        } else if (flag.name == "--autoplay") {
            if (!takeValue(value)) {
                return false;
            }
            // Only proves the name is known; the text itself is stored. AutoplayRun::start parses
            // it again and ignores the result, so it relies on this check having refused unknown
            // names.
            BotStrategy::Kind bot;
            if (!BotStrategy::parse(value, bot)) {
                error = std::string("--autoplay takes ") + BotStrategy::namesText();
                return false;
            }
            options.autoplay = value;
        } else if (flag.name == "--generator") {
            if (!takeValue(value)) {
                return false;
            }
            if (value != "lomir" && value != "varek") {
                error = "--generator takes lomir or varek";
                return false;
            }
            options.generator = value;
        } else if (flag.name == "--balance") {
            if (!takeValue(value)) {
                return false;
            }
            if (value.empty()) {
                error = "--balance needs a file name, not an empty one";
                return false;
            }
            options.balancePath = value;
        } else if (flag.name == "--sound" || flag.name == "--music") {
            // Both flags share this branch, and the name picks which option is filled. Even "off"
            // fills it, which differs from leaving it unset: an unset option overrides nothing.
            bool on = false;
            if (!takeValue(value)) {
                return false;
            }
            if (!parseSwitch(value, on)) {
                error = flag.name + " takes on or off";
                return false;
            }
            (flag.name == "--sound" ? options.soundOn : options.musicOn) = on;
        } else if (flag.name == "--window") {
            if (!takeValue(value)) {
                return false;
            }
            // Splits at the first lower-case x: "450x800" gives 450 and 800, while "450x800x2"
            // leaves "800x2" as the height text.
            const std::size_t x = value.find('x');
            long long width = 0;
            long long height = 0;
            // The missing x has to be tested first: npos + 1 wraps to 0, and the height would be
            // read from the whole text.
            if (x == std::string::npos ||
                !PlainNumber::parse(value.substr(0, x), 160, 8192, width) ||
                !PlainNumber::parse(value.substr(x + 1), 160, 8192, height)) {
                error = "--window takes WIDTHxHEIGHT, each 160 to 8192";
                return false;
            }
            // Both sides are stored only after both have passed, so a bad height cannot leave a
            // new width behind.
            options.windowWidth = static_cast<int>(width);
            options.windowHeight = static_cast<int>(height);
            options.windowSizeGiven = true;
        } else {
            // Stray words without a dash end here too. The message quotes the whole argument, with
            // any "=value" part.
            error = "unknown option " + arguments[i];
            return false;
        }
    }
    // Checked after the loop so that the order of the flags does not matter. An empty path means
    // the flag was not given, which holds because the branches above refuse empty names.
    if (!options.scriptPath.empty() && !options.replayPath.empty()) {
        error = "--script and --replay do not go together: each plays a whole run";
        return false;
    }
    if (!options.balancePath.empty() && !options.replayPath.empty()) {
        error = "--balance and --replay do not go together: a replay plays by the balance it "
                "was recorded with";
        return false;
    }
    return true;
}

// Only the program name is filled in. The defaults here (120, 1000000, 450x800) and the bot names
// are typed out, so they must be changed by hand along with kDefaultHeadlessFrames, AutoplayRun's
// frame limit, AppOptions and BotStrategy.
std::string CommandLine::helpText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "FuseCell: drag pieces onto the 6 x 6 board; three touching equal numbers merge.\n"
           "\n"
           "  --headless [FRAMES]   run FRAMES frames (default 120) without a window or sound\n"
           "  --screenshot FILE     write the last frame to FILE as PNG (FILE ends in .png)\n"
           "  --script FILE         play the game script FILE headless and check it\n"
           "                        (docs/scripts.md); its shots go beside --screenshot\n"
           "  --replay FILE         play the recorded run FILE headless and check that it\n"
           "                        ends with the recorded data.sav (docs/replays.md); every\n"
           "                        run records itself in DATA/replays/, the newest five kept\n"
           "  --data-dir DIR        keep the saved game and settings in DIR\n"
           "                        (default: $FUSECELL_DATA_DIR, else $XDG_DATA_HOME/fusecell,\n"
           "                        else ~/.local/share/fusecell)\n"
           "  --resources DIR       the folder holding res/ (default: found automatically)\n"
           "  --seed N              seed the random generators for a reproducible run\n"
           "  --autoplay BOT        a bot plays: random, greedy, lookahead or casual; in the\n"
           "                        window game after game, headless one game to its end (or\n"
           "                        FRAMES frames, default 1000000) with a one-line result\n"
           "  --generator NAME      pieces after the tutorial: lomir (default) or varek\n"
           "  --balance FILE        play by the weights and scores of a balance file\n"
           "  --ads MODE            rewarded videos: ready, slow, failing or offline\n"
           "  --sound on|off        sound effects for this run (the saved choice stays)\n"
           "  --music on|off        music for this run (the saved choice stays)\n"
           "  --window WxH          window size in screen points for this run (the remembered\n"
           "                        window stays; without it: that window, else 450x800)\n"
           "  --verbose             show the game's log lines on stderr as well (they go to\n"
           "                        fusecell.log in the data folder; so does FUSECELL_LOG=debug)\n"
           "  --version             print the version\n"
           "  --help                print this help\n";
}
