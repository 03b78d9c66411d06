// What a comparison of two balance files found.
#include "sim/CompareReport.h"

#include "sim/PairedBootstrap.h"
#include "sim/SimSummary.h"

#include <cmath>
#include <cstdio>

namespace {

using nlohmann::json;

// Keeps three decimals for the JSON figures: 12.34567 becomes 12345.67, then 12346, then 12.346.
// The verdict texts are printed from the unrounded values.
double rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// An undefined interval becomes JSON null, so a reader can tell "no interval" from one of zero
// width. The scale is applied before rounding: the share 0.123456 with scale 100 is written as
// 12.346, while rounding first would leave only 12.3.
json intervalJson(const Interval& interval, double scale = 1.0) {
    if (!interval.defined) {
        return nullptr;
    }
    return {{"value", rounded(interval.value * scale)},
            {"low", rounded(interval.low * scale)},
            {"high", rounded(interval.high * scale)}};
}

// How a verdict speaks of a measure: its name in "no clear difference in ...", and the words for
// B above and below A.
struct MeasureWords {
    // The key wordsFor searches by, so its spelling must match the entry in measureNames.
    const char* measure;
    const char* name;
    // Both patterns must hold exactly one %s, because phrase passes a single string to them.
    const char* higher;
    const char* lower;
};

// A new measure needs an entry here, a name in measureNames and a branch in measureOf; the three
// are tied together by the spelling alone. The score entry must stay first, since wordsFor falls
// back to it.
const MeasureWords kWords[] = {
    {"score", "score", "B scores %s higher", "B scores %s lower"},
    {"turns", "game length", "B's games are %s longer", "B's games are %s shorter"},
    {"highestNumber", "highest number", "B's highest numbers are %s higher",
     "B's highest numbers are %s lower"},
    {"mBlocks", "M blocks", "B makes %s more M blocks", "B makes %s fewer M blocks"},
    {"gifts", "gifts", "B opens %s more gifts", "B opens %s fewer gifts"},
    {"chances", "chances", "B takes %s more chances", "B takes %s fewer chances"},
    {"continues", "continues", "B takes %s more continues", "B takes %s fewer continues"},
};

// An unknown measure gets the words for score rather than an error. The returned reference stays
// valid because the table has static lifetime.
const MeasureWords& wordsFor(const std::string& measure) {
    for (const MeasureWords& words : kWords) {
        if (measure == words.measure) {
            return words;
        }
    }
    return kWords[0];
}

// Serves formats with one or two numbers: printf ignores surplus arguments, so "%.1f" simply
// leaves the second unused. A format must ask for doubles only and no more than two; text beyond
// 63 characters is cut off.
std::string printed(const char* format, double first, double second = 0.0) {
    char text[64];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

// The amount goes in as an argument and not as part of the format, so the percent sign in "12.4 %"
// is printed as it stands.
std::string phrase(const char* pattern, const std::string& amount) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, amount.c_str());
    return text;
}

// A clear difference in plain words: the size of the change and its interval, both as
// magnitudes ("12.4 % shorter, 95 % CI 10.1-14.8 %").
std::string clearDifference(const MeasureWords& words, const Interval& interval, double scale,
                            const char* unit) {
    // The caller has ruled out an interval that holds zero, so both ends share the sign of the
    // value. For a drop the ends are negated and swapped to keep the smaller magnitude first:
    // value -0.124 with ends -0.148 and -0.101 reads "12.4 %" and "10.1-14.8 %".
    const bool up = interval.value > 0.0;
    const double low = up ? interval.low : -interval.high;
    const double high = up ? interval.high : -interval.low;
    const double value = std::fabs(interval.value);
    const std::string amount = printed("%.1f", value * scale) + unit;
    return phrase(up ? words.higher : words.lower, amount) + ", 95 % CI " +
           printed("%.1f-%.1f", low * scale, high * scale) + unit;
}

} // namespace

// The position of a name here is the index used throughout build: values[m], medians[m] and the
// m-th verdict all belong to measureNames()[m]. The list is built once, on the first call, and the
// reference stays valid afterwards.
const std::vector<std::string>& CompareReport::measureNames() {
    static const std::vector<std::string> names = {"score", "turns",   "highestNumber", "mBlocks",
                                                   "gifts", "chances", "continues"};
    return names;
}

long long CompareReport::measureOf(const BotGameReport& report, const std::string& measure) {
    if (measure == "score") {
        return report.score;
    }
    if (measure == "turns") {
        return report.turns;
    }
    if (measure == "highestNumber") {
        return report.highestNumber;
    }
    if (measure == "mBlocks") {
        return report.mBlocks;
    }
    if (measure == "gifts") {
        return report.gifts;
    }
    if (measure == "chances") {
        return report.chances;
    }
    // Reached for "continues" and equally for any name not tested above, so a new measure needs
    // its own branch before this line.
    return report.continues;
}

std::vector<PairedValues> CompareReport::pairedValues(const std::vector<GameOutcome>& a,
                                                      const std::vector<GameOutcome>& b) {
    std::vector<PairedValues> values(measureNames().size());
    // Stops at the shorter list, so a game without a counterpart is never read. Both lists must be
    // in plan order, because position is all that pairs two games here.
    for (std::size_t game = 0; game < a.size() && game < b.size(); ++game) {
        // A game that failed on one side has no partner: leaving the pair out keeps the
        // comparison paired.
        if (!a[game].ok || !b[game].ok) {
            continue;
        }
        // Each kept game adds one value to both sides of every measure. All the lists therefore
        // have the same length, which lets build take the pair count from the first measure.
        for (std::size_t m = 0; m < values.size(); ++m) {
            values[m].a.push_back(measureOf(a[game].report, measureNames()[m]));
            values[m].b.push_back(measureOf(b[game].report, measureNames()[m]));
        }
    }
    return values;
}

// Tries the relative difference first, then the plain one, and says there is no verdict when
// neither interval is defined. A difference counts as clear only when its interval leaves out
// zero.
std::string CompareReport::verdict(const std::string& measure, const Interval& relativeMean,
                                   const Interval& meanDifference) {
    const MeasureWords& words = wordsFor(measure);
    if (relativeMean.defined) {
        if (relativeMean.holdsZero()) {
            // Here the ends keep their signs and are joined by "to", since an interval around zero
            // can run from -1.2 to 0.8.
            return std::string("no clear difference in ") + words.name + " (95 % CI " +
                   printed("%.1f to %.1f %%)", relativeMean.low * 100.0, relativeMean.high * 100.0);
        }
        return clearDifference(words, relativeMean, 100.0, " %");
    }
    if (meanDifference.defined) {
        // A's mean is zero: no share of it to speak of, so the plain difference a game.
        if (meanDifference.holdsZero()) {
            return std::string("no clear difference in ") + words.name + " (95 % CI " +
                   printed("%.2f to %.2f a game; A's mean is 0)", meanDifference.low,
                           meanDifference.high);
        }
        // Same folding into magnitudes as in clearDifference, but in units a game: value -0.50
        // with ends -0.80 and -0.20 prints "0.50" and "0.20-0.80".
        const bool up = meanDifference.value > 0.0;
        const double low = up ? meanDifference.low : -meanDifference.high;
        const double high = up ? meanDifference.high : -meanDifference.low;
        return phrase(up ? words.higher : words.lower,
                      printed("%.2f", std::fabs(meanDifference.value))) +
               " a game, 95 % CI " + printed("%.2f-%.2f", low, high) + " (A's mean is 0)";
    }
    return std::string("no verdict on ") + words.name +
           ": fewer than two games reported on both sides";
}

// One list of plans serves both sides, so the outcomes of A and of B must both follow its order.
// The verdicts are stored in the report as well as under each measure, and verdictLines later
// reads them back from there.
nlohmann::json CompareReport::build(const CompareOptions& options,
                                    const std::vector<SimGamePlan>& plans, const CompareSide& a,
                                    const CompareSide& b) {
    const SimOptions& run = options.run;
    json report;
    report["inputs"] = {{"games", run.games},
                        {"strategy", run.strategy},
                        {"seed", run.seed},
                        {"generator", run.generator},
                        {"ads", run.ads},
                        {"runner", run.runner},
                        {"a", {{"path", a.path}, {"contents", a.contents}}},
                        {"b", {{"path", b.path}, {"contents", b.contents}}}};
    // These texts describe the calculations for whoever reads the JSON. Only the confidence and
    // the number of resamples follow the code by themselves; the wording has to be changed
    // together with the statistics.
    report["method"] = {
        {"pairing", "game i of A and game i of B have the same seed; a game that failed on "
                    "either side leaves its pair out"},
        {"confidence", PairedStatistics::kConfidence},
        {"meanDifference", "paired t interval over the differences B - A"},
        {"relativeMeanDifference",
         "(mean B - mean A) / mean A in percent, delta-method interval of the ratio of paired "
         "means with the same t"},
        {"medianDifference", "percentile bootstrap over the pairs, " +
                                 std::to_string(PairedBootstrap::kResamples) +
                                 " resamples, seeded from the run's seed"},
        {"relativeMedianDifference",
         "(median B - median A) / median A in percent, from the same bootstrap"}};
    const std::vector<PairedValues> values = pairedValues(a.outcomes, b.outcomes);
    // Seeding from the run's seed ties the resampling to the inputs recorded above. The result is
    // indexed by measure, like values.
    const std::vector<MedianDifference> medians = PairedBootstrap(run.seed).medians(values);
    auto failedOf = [](const std::vector<GameOutcome>& outcomes) {
        int failed = 0;
        for (const GameOutcome& outcome : outcomes) {
            failed += outcome.ok ? 0 : 1;
        }
        return failed;
    };
    // The failures are counted for each side, so they need not add up to the missing pairs. With
    // 100 games, 3 failed on A and 2 on B, one of them the same game, 96 pairs remain.
    report["pairs"] = {{"games", run.games},
                       {"paired", values.front().a.size()},
                       {"failedA", failedOf(a.outcomes)},
                       {"failedB", failedOf(b.outcomes)}};
    json measures;
    json verdicts = json::array();
    for (std::size_t m = 0; m < values.size(); ++m) {
        // Both intervals are computed whether or not the verdict uses them, because both are
        // written to the report.
        const Interval meanDifference = PairedStatistics::meanDifference(values[m]);
        const Interval relativeMean = PairedStatistics::relativeMeanDifference(values[m]);
        const std::string line = verdict(measureNames()[m], relativeMean, meanDifference);
        measures[measureNames()[m]] = {
            {"a",
             {{"mean", rounded(PairedStatistics::mean(values[m].a))},
              {"median", rounded(medians[m].medianA)}}},
            {"b",
             {{"mean", rounded(PairedStatistics::mean(values[m].b))},
              {"median", rounded(medians[m].medianB)}}},
            {"meanDifference", intervalJson(meanDifference)},
            {"relativeMeanDifferencePercent", intervalJson(relativeMean, 100.0)},
            {"medianDifference", intervalJson(medians[m].difference)},
            {"relativeMedianDifferencePercent", intervalJson(medians[m].relative, 100.0)},
            {"verdict", line}};
        verdicts.push_back(line);
    }
    report["measures"] = measures;
    report["verdicts"] = verdicts;
    // Each side's own summary, as a run of it alone would write (its inputs are above).
    json sideA = SimSummary::build(run, plans, a.outcomes);
    json sideB = SimSummary::build(run, plans, b.outcomes);
    sideA.erase("inputs");
    sideB.erase("inputs");
    report["summaryA"] = sideA;
    report["summaryB"] = sideB;
    return report;
}

// Expects a report made by build: looking up a missing key in a const json object is undefined
// behaviour. Taking the lines from the report keeps the printed verdicts identical to the written
// ones.
std::vector<std::string> CompareReport::verdictLines(const nlohmann::json& report) {
    std::vector<std::string> lines;
    for (const json& line : report["verdicts"]) {
        lines.push_back(line.get<std::string>());
    }
    return lines;
}
