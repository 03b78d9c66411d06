// Summary figures of one measure over the games of a run: mean, median, percentiles, extremes
// and a histogram with round bin widths.
#pragma once

#include <vector>

struct HistogramBin {
    // Values from `low` up to but not including `high`.
    long long low = 0;
    long long high = 0;
    int count = 0;
};

struct MeasureStatistics {
    int count = 0;
    double mean = 0.0;
    double median = 0.0;
    double p10 = 0.0;
    double p25 = 0.0;
    double p75 = 0.0;
    double p90 = 0.0;
    double p99 = 0.0;
    long long min = 0;
    long long max = 0;
    std::vector<HistogramBin> histogram;
};

class SimStatistics {
public:
    // Figures of the values; all zero and no bins for no values.
    static MeasureStatistics of(std::vector<long long> values, int mostBins = 20);
    // The percentile (0..100) of sorted values, between neighbouring values where it falls
    // between two of them; 0 for no values.
    static double percentile(const std::vector<long long>& sorted, double percent);
    // The smallest width of 1, 2 or 5 times a power of ten that covers min..max in `mostBins`.
    static long long binWidth(long long min, long long max, int mostBins);
    static std::vector<HistogramBin> histogram(const std::vector<long long>& sorted, int mostBins);
};
