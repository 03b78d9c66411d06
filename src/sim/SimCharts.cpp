// The pictures of a run.
#include "sim/SimCharts.h"

#include "sim/ChartCanvas.h"

#include <cairo.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>

namespace {

using nlohmann::json;

constexpr int kWidth = 960;
constexpr int kHeight = 600;
// A strip at the top of each picture for the run's name; the panels start below it.
constexpr double kHeadingRoom = 40.0;

// The run's inputs, so a picture says what it shows when it is looked at alone.
std::string runName(const json& summary) {
    // Reading a missing key of a constant json object is undefined, so the summary must already
    // hold every key used in these functions.
    const json& inputs = summary["inputs"];
    std::string name = std::to_string(summary["games"]["reported"].get<int>()) + " games, " +
                       inputs["strategy"].get<std::string>() + " bot, " +
                       inputs["generator"].get<std::string>() + " pieces, seed " +
                       std::to_string(inputs["seed"].get<unsigned long long>());
    if (inputs["runner"] == "fake") {
        name += " - MADE-UP GAMES (fake runner)";
    }
    return name;
}

// Reads each bin's lower edge, upper edge and count, in the order of the summary. Counts become
// doubles because that is what the canvas draws.
std::vector<ChartBin> binsOf(const json& measure) {
    std::vector<ChartBin> bins;
    for (const json& bin : measure["histogram"]) {
        bins.push_back(
            {bin["from"].get<double>(), bin["to"].get<double>(), bin["count"].get<double>()});
    }
    return bins;
}

// One panel over the full width and all the height under the heading: 960 by 560, starting at 40.
ChartPanel wholePanel(const std::string& title, const std::string& xName) {
    return {0.0, kHeadingRoom, kWidth, kHeight - kHeadingRoom, title, xName, "games"};
}

std::string meanText(const json& measure) {
    char text[96];
    std::snprintf(text, sizeof text, " (mean %.1f, median %.1f)", measure["mean"].get<double>(),
                  measure["median"].get<double>());
    return text;
}

// Bins one value wide are drawn as one bar per value, named by it: "3" under a bar reads better
// than edges at 3 and 4.
void drawBins(ChartCanvas& canvas, const ChartPanel& panel, const json& figures) {
    const std::vector<ChartBin> bins = binsOf(figures);
    // The first bin stands for all of them, so the bins of a measure are expected to have equal
    // width. The bin from 3 to 4 passes; an empty list does not, and goes to the plain histogram.
    const bool unitBins = !bins.empty() && bins.front().high - bins.front().low == 1.0;
    if (!unitBins) {
        canvas.histogram(panel, bins);
        return;
    }
    std::vector<std::string> names;
    std::vector<double> counts;
    for (const ChartBin& bin : bins) {
        // The lower edge is the value itself in a bin one wide, and the cast drops the decimals:
        // 3.0 is labelled "3".
        names.push_back(std::to_string(static_cast<long long>(bin.low)));
        counts.push_back(bin.count);
    }
    canvas.categories(panel, names, counts);
}

// Draws one measure as a picture of its own: the run's name on top, then the bins with mean and
// median in the title. False comes from writing the file, with the reason in `error`.
bool drawHistogram(const json& summary, const std::string& measure, const std::string& title,
                   const std::string& xName, const std::string& path, std::string& error) {
    ChartCanvas canvas(kWidth, kHeight);
    canvas.heading(runName(summary));
    const json& figures = summary["measures"][measure];
    drawBins(canvas, wholePanel(title + meanText(figures), xName), figures);
    return canvas.writePng(path, error);
}

// Uses seven fixed bars instead of the summary's own bins, so a number that no game ended on still
// shows as an empty bar and pictures of different runs line up.
bool drawHighestNumber(const json& summary, const std::string& path, std::string& error) {
    ChartCanvas canvas(kWidth, kHeight);
    canvas.heading(runName(summary));
    std::vector<std::string> names;
    std::vector<double> counts(7, 0.0);
    for (int number = 1; number <= 7; ++number) {
        names.push_back(number == 7 ? "M (7)" : std::to_string(number));
    }
    for (const json& bin : summary["measures"]["highestNumber"]["histogram"]) {
        const long long number = bin["from"].get<long long>();
        // Width-one bins: the range 1..7 always fits the twenty allowed.
        if (number >= 1 && number <= 7) {
            // Bars count from 0 and numbers from 1, so number 7 goes into the last bar, at index
            // 6.
            counts[static_cast<std::size_t>(number - 1)] += bin["count"].get<double>();
        }
    }
    canvas.categories(wholePanel("Highest number reached per game", "highest number"), names,
                      counts);
    return canvas.writePng(path, error);
}

// Four small panels in a grid of two by two, on a taller picture so that each keeps a readable
// height.
bool drawCounts(const json& summary, const std::string& path, std::string& error) {
    constexpr int kTall = 820;
    ChartCanvas canvas(kWidth, kTall);
    canvas.heading(runName(summary));
    // These three lists are read by the same index, as are the four panels below: a new measure
    // needs an entry in each and a larger grid.
    const char* measures[] = {"mBlocks", "gifts", "chances", "continues"};
    const char* titles[] = {"M blocks made", "Gifts opened", "Chances taken", "Continues taken"};
    const char* xNames[] = {"M blocks in the game", "gifts in the game", "chances in the game",
                            "continues in the game"};
    const double cellWidth = kWidth / 2.0;
    // (820 - 40) / 2 gives cells 390 high, each 480 wide.
    const double cellHeight = (kTall - kHeadingRoom) / 2.0;
    for (int i = 0; i < 4; ++i) {
        const json& figures = summary["measures"][measures[i]];
        // The remainder picks the column and the whole-number division the row: i = 3 gives column
        // 1 and row 1, so its corner is at 480, 430.
        ChartPanel panel{(i % 2) * cellWidth,
                         kHeadingRoom + (i / 2) * cellHeight,
                         cellWidth,
                         cellHeight,
                         std::string(titles[i]) + meanText(figures),
                         xNames[i],
                         "games"};
        drawBins(canvas, panel, figures);
    }
    return canvas.writePng(path, error);
}

bool drawEndReasons(const json& summary, const std::string& path, std::string& error) {
    ChartCanvas canvas(kWidth, kHeight);
    canvas.heading(runName(summary));
    std::vector<std::string> names;
    std::vector<double> counts;
    // This json type keeps its keys sorted, so the bars stand in the order of the reasons' text,
    // not of their counts.
    for (const auto& [reason, count] : summary["endReasons"].items()) {
        names.push_back(reason.empty() ? "(none given)" : reason);
        counts.push_back(count.get<double>());
    }
    // A failed game has no report and so no end reason; its own bar keeps it from dropping out of
    // the picture unseen.
    const int failed = summary["games"]["failed"].get<int>();
    if (failed > 0) {
        names.push_back("failed (no report)");
        counts.push_back(failed);
    }
    canvas.categories(wholePanel("Why games ended", "end reason"), names, counts);
    return canvas.writePng(path, error);
}

// Keeps the order, since the lists of scoreByTurn are matched by position.
std::vector<double> numbers(const json& list) {
    std::vector<double> values;
    for (const json& value : list) {
        values.push_back(value.get<double>());
    }
    return values;
}

// The lists in scoreByTurn run side by side: entry i of each one speaks of the same turn. The band
// lies between the 10th and 90th percentiles, with the mean drawn as the line.
bool drawScoreByTurn(const json& summary, const std::string& path, std::string& error) {
    ChartCanvas canvas(kWidth, kHeight);
    canvas.heading(runName(summary));
    const json& byTurn = summary["scoreByTurn"];
    ChartPanel panel = wholePanel("Score against the turn, over the games still playing", "turn");
    panel.yName = "score after the turn";
    canvas.band(panel, numbers(byTurn["turn"]), numbers(byTurn["mean"]), numbers(byTurn["p10"]),
                numbers(byTurn["p90"]), "mean score", "10th to 90th percentile");
    // Late turns are the few longest games: mark where most games are over.
    const std::vector<double> turns = numbers(byTurn["turn"]);
    const std::vector<double> playing = numbers(byTurn["games"]);
    for (std::size_t i = 0; i < playing.size() && !playing.empty(); ++i) {
        // Compares with the number of games at the first listed turn. If 200 were playing then,
        // the marker goes to the first turn with 19 or fewer; exactly 20 is not yet below a tenth.
        if (playing[i] * 10.0 < playing.front()) {
            canvas.marker(panel, turns[i], "fewer than 10% of games still playing");
            // Only the first such turn is marked.
            break;
        }
    }
    return canvas.writePng(path, error);
}

} // namespace

const std::vector<std::string>& SimCharts::fileNames() {
    // The order matters: drawAll() picks each picture's name by its position here. The list is
    // built once and lives until the program ends, so the returned reference stays valid.
    static const std::vector<std::string> names = {"score.png",          "turns.png",
                                                   "highest-number.png", "counts.png",
                                                   "end-reasons.png",    "score-by-turn.png"};
    return names;
}

bool SimCharts::drawAll(const nlohmann::json& summary, const std::string& folder,
                        std::string& error) {
    const std::vector<std::string>& names = fileNames();
    auto in = [&](std::size_t i) { return (std::filesystem::path(folder) / names[i]).string(); };
    // The chain stops at the first picture that fails, so `error` still tells about that one;
    // pictures written before it stay in the folder. The result is held in a variable so that the
    // font cleanup below also runs after a failure.
    const bool drawn =
        drawHistogram(summary, "score", "Final score", "score", in(0), error) &&
        drawHistogram(summary, "turns", "Turns per game", "turns (pieces dropped)", in(1), error) &&
        drawHighestNumber(summary, in(2), error) && drawCounts(summary, in(3), error) &&
        drawEndReasons(summary, in(4), error) && drawScoreByTurn(summary, in(5), error);
    // Cairo and fontconfig keep their fonts for the life of the process; with every picture drawn
    // and freed they can go (both start again on the next use), so a leak check of the simulator
    // sees its own memory only.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, because cairo's font cache can still hold fontconfig objects
    // until then.
    FcFini();
    return drawn;
}
