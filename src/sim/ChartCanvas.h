// A PNG picture of one or more charts drawn with cairo: histograms, bars by category and a line
// with a shaded band, each in its own panel with a title, axes, ticks and axis names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

struct ChartPanel {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::string title;
    std::string xName;
    std::string yName;
};

struct ChartBin {
    double low = 0.0;
    double high = 0.0;
    double count = 0.0;
};

// One of several series drawn together, told apart by colour and named in the key.
struct ChartSeries {
    std::string name;
    // For overlaid histograms: the bins, the same edges in every series.
    std::vector<ChartBin> bins;
    // For lines: the points, with the band between `low` and `high` shaded when given.
    std::vector<double> x;
    std::vector<double> middle;
    std::vector<double> low;
    std::vector<double> high;
};

class ChartCanvas {
public:
    ChartCanvas(int width, int height);
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    // A line of text across the top of the picture, above the panels.
    void heading(const std::string& text);
    // Bars over a numeric axis, each bin from its low to its high edge.
    void histogram(const ChartPanel& panel, const std::vector<ChartBin>& bins);
    // One bar per named category, its count written above it.
    void categories(const ChartPanel& panel, const std::vector<std::string>& names,
                    const std::vector<double>& counts);
    // A line of `middle` over x with the band between `low` and `high` shaded.
    void band(const ChartPanel& panel, const std::vector<double>& x,
              const std::vector<double>& middle, const std::vector<double>& low,
              const std::vector<double>& high, const std::string& middleName,
              const std::string& bandName);
    // The bars of every series over one numeric axis, see-through so that all stay visible,
    // with a key naming them.
    void overlaidHistograms(const ChartPanel& panel, const std::vector<ChartSeries>& series);
    // One line (and band) per series over one pair of axes, with a key naming them.
    void lines(const ChartPanel& panel, const std::vector<ChartSeries>& series);
    // A dashed upright line across the last panel drawn, at x, named at its top.
    void marker(const ChartPanel& panel, double x, const std::string& name);
    // False with `error` set when the file cannot be written.
    bool writePng(const std::string& path, std::string& error);

    // A round step (1, 2 or 5 times a power of ten) giving about `ticks` ticks over `range`.
    static double tickStep(double range, int ticks);

private:
    struct Frame {
        double left, top, right, bottom;
        double xMin, xMax, yMin, yMax;
        double toX(double value) const;
        double toY(double value) const;
    };

    Frame frame(const ChartPanel& panel, double xMin, double xMax, double yMax) const;
    void drawPanel(const ChartPanel& panel, const Frame& area);
    void yTicks(const Frame& area);
    void xTicks(const Frame& area, double step);
    void text(const std::string& words, double x, double y, double alignX, double size,
              bool bold = false);
    void verticalText(const std::string& words, double x, double y, double size);
    void emptyNote(const Frame& area);
    void seriesColour(std::size_t series, double alpha);
    void seriesKey(const Frame& area, const std::vector<ChartSeries>& series);

    // The plot area of the last panel drawn, for a marker over it.
    Frame m_lastFrame{};
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};
