// The picture of a comparison.
#include "sim/CompareCharts.h"

#include "sim/ChartCanvas.h"
#include "sim/SimStatistics.h"

#include <algorithm>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace {

using nlohmann::json;

// Draws the two sides of a comparison into one picture: overlaid score histograms on the left, the
// mean score by turn on the right. The histograms are counted here from the paired scores, while
// the heading, the key texts and the curves come from the JSON report. drawBoth() puts it together
// and writes the file, and draw() clears the font caches after the canvas is gone.
constexpr int kWidth = 1500;
constexpr int kHeight = 620;
// The height kept free for the heading; both panels start below it.
constexpr double kHeadingRoom = 40.0;
constexpr int kMostBins = 30;

// The report must hold every key read here, because operator[] on a const json does not add a
// missing one.
std::string runName(const json& report) {
    const json& inputs = report["inputs"];
    std::string name = "A: " + inputs["a"]["path"].get<std::string>() +
                       "  B: " + inputs["b"]["path"].get<std::string>() + "  - " +
                       std::to_string(report["pairs"]["paired"].get<int>()) + " paired games, " +
                       inputs["strategy"].get<std::string>() + " bot, " +
                       inputs["generator"].get<std::string>() + " pieces, seed " +
                       std::to_string(inputs["seed"].get<unsigned long long>());
    if (inputs["runner"] == "fake") {
        name += " - MADE-UP GAMES (fake runner)";
    }
    return name;
}

// Both sides counted in the same bins, so that the bars stand over the same scores.
std::vector<ChartBin> binsOf(const std::vector<long long>& values, long long first, long long width,
                             std::size_t count) {
    std::vector<ChartBin> bins;
    for (std::size_t i = 0; i < count; ++i) {
        const double low = static_cast<double>(first + static_cast<long long>(i) * width);
        bins.push_back({low, low + static_cast<double>(width), 0.0});
    }
    for (long long value : values) {
        // Integer division finds the bin: with first 100 and width 20, a score of 145 gives 45 /
        // 20 = 2, the bin from 140 to 160. A score on an edge goes into the upper bin. Each value
        // must lie within the bins, as the index is used directly.
        bins[static_cast<std::size_t>((value - first) / width)].count += 1.0;
    }
    return bins;
}

// Returns side A at index 0 and B at index 1, without names, which drawBoth() fills in. Without
// scores both stay without bins and the panel shows its empty note.
std::vector<ChartSeries> scoreSeries(const PairedValues& scores) {
    std::vector<ChartSeries> series = {{"A", {}, {}, {}, {}, {}}, {"B", {}, {}, {}, {}, {}}};
    if (scores.a.empty()) {
        return series;
    }
    // The bins are laid out over the scores of both sides together, so that they cover the lower
    // and the higher side alike.
    std::vector<long long> both(scores.a);
    both.insert(both.end(), scores.b.begin(), scores.b.end());
    std::sort(both.begin(), both.end());
    // The same round widths as a run's own histograms.
    const std::vector<HistogramBin> pooled = SimStatistics::histogram(both, kMostBins);
    // The width of the first bin is used for all of them, so the pooled bins must be equally wide.
    const long long width = pooled.front().high - pooled.front().low;
    series[0].bins = binsOf(scores.a, pooled.front().low, width, pooled.size());
    series[1].bins = binsOf(scores.b, pooled.front().low, width, pooled.size());
    return series;
}

// get<double>() throws on an entry that is not a number, such as null.
std::vector<double> numbers(const json& list) {
    std::vector<double> values;
    for (const json& value : list) {
        values.push_back(value.get<double>());
    }
    return values;
}

ChartSeries byTurn(const std::string& name, const json& summary) {
    const json& turns = summary["scoreByTurn"];
    // Filled by position: name, bins, x, middle, low, high. Reordering the fields of ChartSeries
    // would break this. The empty low and high make lines() leave out the band.
    return {name, {}, numbers(turns["turn"]), numbers(turns["mean"]), {}, {}};
}

std::string meanText(const json& report, const char* side) {
    char text[64];
    // The side is made a std::string for the comparison, since comparing the bare pointer with "A"
    // would compare addresses.
    std::snprintf(
        text, sizeof text, "%s: mean %.1f, median %.1f", side,
        report["measures"]["score"][side == std::string("A") ? "a" : "b"]["mean"].get<double>(),
        report["measures"]["score"][side == std::string("A") ? "a" : "b"]["median"].get<double>());
    return text;
}

bool drawBoth(const json& report, const PairedValues& scores, const std::string& path,
              std::string& error) {
    // The canvas must be destroyed before draw() resets cairo's static data, which is why the
    // drawing has a function of its own.
    ChartCanvas canvas(kWidth, kHeight);
    canvas.heading(runName(report));
    const double half = kWidth / 2.0;
    std::vector<ChartSeries> distributions = scoreSeries(scores);
    distributions[0].name = meanText(report, "A");
    distributions[1].name = meanText(report, "B");
    canvas.overlaidHistograms({0.0, kHeadingRoom, half, kHeight - kHeadingRoom,
                               "Final score, both sides on the same bins", "score", "games"},
                              distributions);
    // Means only: two shaded bands over each other hide more than they show.
    canvas.lines({half, kHeadingRoom, half, kHeight - kHeadingRoom,
                  "Mean score against the turn, over the games still playing", "turn",
                  "score after the turn"},
                 {byTurn("A", report["summaryA"]), byTurn("B", report["summaryB"])});
    return canvas.writePng(path, error);
}

} // namespace

bool CompareCharts::draw(const nlohmann::json& report, const PairedValues& scores,
                         const std::string& path, std::string& error) {
    // The result is kept so that the clearing below also happens after a failed write.
    const bool written = drawBoth(report, scores, path, error);
    // As for a run's pictures: the fonts go, so a leak check sees the simulator's memory only.
    cairo_debug_reset_static_data();
    // After cairo's reset, because the fonts cairo caches hold on to fontconfig's data.
    FcFini();
    return written;
}
