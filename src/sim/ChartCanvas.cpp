// Charts drawn with cairo.
#include "sim/ChartCanvas.h"

#include "sim/ResultsFolder.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace {

// Draws charts into an in-memory cairo image and writes it out as a PNG. Each chart method finds
// the range of its data, has frame() turn panel and range into a plot area, lets drawPanel() put
// down titles, axes and the horizontal grid, and then draws its data through toX() and toY(). Data
// without points or bins gets a note in the empty axes instead. The methods share one cairo
// context, so colour, line width and dashes carry over from one call to the next. drawPanel() also
// keeps the last plot area for marker(), and writePng() comes last.
constexpr double kTitleSize = 17.0;
constexpr double kLabelSize = 13.0;
constexpr double kTickSize = 11.5;
constexpr const char* kFont = "DejaVu Sans";
// Half of pi: cairo_rotate takes radians.
constexpr double kQuarterTurn = 1.5707963267948966;

// Whole numbers print without decimals, others with three significant digits, so 0.25 stays
// "0.25". The ticks are summed step by step and drift a little; the tolerance lets
// 2.9999999999999996 print as "3".
std::string number(double value) {
    // A tick at zero reached from below would print as "-0".
    if (std::fabs(value) < 1e-9) {
        value = 0.0;
    }
    char text[32];
    if (std::fabs(value - std::round(value)) < 1e-9) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

// Only sets the source colour. text() replaces it with its own dark grey, so a loop that also
// writes labels has to call this again for each bar.
void barColour(cairo_t* cairo) {
    cairo_set_source_rgb(cairo, 0.27, 0.51, 0.71);
}

} // namespace

// The surface must be declared before the context in the class, because members are initialised in
// that order and the context is created on the surface.
ChartCanvas::ChartCanvas(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      m_cairo(cairo_create(m_surface)) {
    // A new RGB24 surface is black, and the near-black text would not show on it.
    cairo_set_source_rgb(m_cairo, 1.0, 1.0, 1.0);
    cairo_paint(m_cairo);
}

ChartCanvas::~ChartCanvas() {
    // The context holds a reference to the surface, so it goes first and the next call drops the
    // last one.
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

// Divides the range by the wanted ticks and rounds up to 1, 2, 5 or 10 times a power of ten, so
// the range holds at most `ticks` whole steps. Range 200 with 8 ticks: 25 is rough, 10 is the
// power, 2 * 10 is too small, so the step is 50.
double ChartCanvas::tickStep(double range, int ticks) {
    // Written as a negation so that NaN lands here too. The result is above zero, which the tick
    // loops need to come to an end.
    if (!(range > 0.0)) {
        return 1.0;
    }
    const double rough = range / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= rough) {
            return step * power;
        }
    }
    // Reached only if rounding in log10 or pow leaves the power slightly too small for the loop.
    return 10.0 * power;
}

// Divides by the width of the range, which frame() keeps above zero.
double ChartCanvas::Frame::toX(double value) const {
    return left + (value - xMin) / (xMax - xMin) * (right - left);
}

// Measured up from the bottom edge, as cairo's y grows downwards: yMin falls on `bottom` and yMax
// on `top`.
double ChartCanvas::Frame::toY(double value) const {
    return bottom - (value - yMin) / (yMax - yMin) * (bottom - top);
}

// Takes margins off the panel for what is written around the plot: the title above, tick labels
// and the y name at the left, tick labels and the x name below. A panel at x 0 and 750 wide has
// its plot from 78 to 726. Moving a label in drawPanel() or the tick methods may need a wider
// margin here.
ChartCanvas::Frame ChartCanvas::frame(const ChartPanel& panel, double xMin, double xMax,
                                      double yMax) const {
    Frame area{};
    area.left = panel.x + 78.0;
    area.right = panel.x + panel.width - 24.0;
    area.top = panel.y + 48.0;
    area.bottom = panel.y + panel.height - 62.0;
    area.xMin = xMin;
    // A single point or an empty range is widened by 1, or toX() would divide by zero.
    area.xMax = xMax > xMin ? xMax : xMin + 1.0;
    area.yMin = 0.0;
    // Room above the highest bar for its count.
    const double step = tickStep(yMax > 0.0 ? yMax * 1.08 : 1.0, 5);
    // Rounds the top up to a whole step. For a highest value of 10, 10.8 gives step 5 and the axis
    // ends at 15. With nothing above zero the step is 0.2 and the axis ends there, so toY() still
    // has a range to divide by.
    area.yMax = std::max(step, std::ceil(yMax * 1.08 / step) * step);
    return area;
}

void ChartCanvas::heading(const std::string& words) {
    const double width = cairo_image_surface_get_width(m_surface);
    text(words, width / 2.0, 26.0, 0.5, kTitleSize + 2.0, true);
}

// `y` is the baseline. `alignX` is the share of the text's advance that lies left of `x`: 0 starts
// the text there, 0.5 centres it and 1 ends it there. The dark source colour stays set afterwards,
// so callers choose their colour anew before drawing on.
void ChartCanvas::text(const std::string& words, double x, double y, double alignX, double size,
                       bool bold) {
    cairo_select_font_face(m_cairo, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cairo, size);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cairo, words.c_str(), &extents);
    cairo_set_source_rgb(m_cairo, 0.1, 0.1, 0.1);
    cairo_move_to(m_cairo, x - extents.x_advance * alignX, y);
    cairo_show_text(m_cairo, words.c_str());
}

// Moves the origin to the point and turns the axes anticlockwise, so that the words read upwards
// and are centred on the point. The save and restore keep the turn from everything drawn later.
void ChartCanvas::verticalText(const std::string& words, double x, double y, double size) {
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    cairo_rotate(m_cairo, -kQuarterTurn);
    text(words, 0.0, 0.0, 0.5, size);
    cairo_restore(m_cairo);
}

// Every chart method calls this before drawing its data, so bars and lines lie over the grid.
// Titles are placed from the panel's edges and centred on the plot area.
void ChartCanvas::drawPanel(const ChartPanel& panel, const Frame& area) {
    // From here until the next panel, marker() draws on this area.
    m_lastFrame = area;
    text(panel.title, (area.left + area.right) / 2.0, panel.y + 28.0, 0.5, kTitleSize, true);
    text(panel.xName, (area.left + area.right) / 2.0, area.bottom + 46.0, 0.5, kLabelSize);
    verticalText(panel.yName, panel.x + 20.0, (area.top + area.bottom) / 2.0, kLabelSize);
    cairo_set_source_rgb(m_cairo, 0.2, 0.2, 0.2);
    // The grid and tick lines set no width themselves and rely on this one.
    cairo_set_line_width(m_cairo, 1.0);
    cairo_move_to(m_cairo, area.left, area.top);
    cairo_line_to(m_cairo, area.left, area.bottom);
    cairo_line_to(m_cairo, area.right, area.bottom);
    cairo_stroke(m_cairo);
    yTicks(area);
}

void ChartCanvas::yTicks(const Frame& area) {
    const double step = tickStep(area.yMax - area.yMin, 5);
    // The small allowance keeps the top tick when the summed value ends a hair above yMax.
    for (double value = area.yMin; value <= area.yMax + step * 1e-6; value += step) {
        const double y = area.toY(value);
        // Set again in each round, since text() at the end of the last one changed the colour.
        cairo_set_source_rgb(m_cairo, 0.88, 0.88, 0.88);
        // Starts one unit to the right so as not to paint over the upright axis.
        cairo_move_to(m_cairo, area.left + 1.0, y);
        cairo_line_to(m_cairo, area.right, y);
        cairo_stroke(m_cairo);
        text(number(value), area.left - 6.0, y + 4.0, 1.0, kTickSize);
    }
}

// `step` must be above zero, or the loop would not advance.
void ChartCanvas::xTicks(const Frame& area, double step) {
    // The first multiple of the step inside the range: xMin 12 with step 5 starts at 15. The 1e-9
    // stops a start that is already a multiple, but rounded slightly up, from being skipped.
    const double first = std::ceil(area.xMin / step - 1e-9) * step;
    for (double value = first; value <= area.xMax + step * 1e-6; value += step) {
        const double x = area.toX(value);
        cairo_set_source_rgb(m_cairo, 0.2, 0.2, 0.2);
        cairo_move_to(m_cairo, x, area.bottom);
        cairo_line_to(m_cairo, x, area.bottom + 5.0);
        cairo_stroke(m_cairo);
        text(number(value), x, area.bottom + 19.0, 0.5, kTickSize);
    }
}

void ChartCanvas::emptyNote(const Frame& area) {
    text("no games to show", (area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0, 0.5,
         kLabelSize);
}

// Bins must be in ascending order, as the axis runs from the first bin's low edge to the last
// one's high edge.
void ChartCanvas::histogram(const ChartPanel& panel, const std::vector<ChartBin>& bins) {
    double highest = 0.0;
    for (const ChartBin& bin : bins) {
        highest = std::max(highest, bin.count);
    }
    const double low = bins.empty() ? 0.0 : bins.front().low;
    const double high = bins.empty() ? 1.0 : bins.back().high;
    const Frame area = frame(panel, low, high, highest);
    drawPanel(panel, area);
    if (bins.empty()) {
        emptyNote(area);
        return;
    }
    for (const ChartBin& bin : bins) {
        const double left = area.toX(bin.low);
        const double right = area.toX(bin.high);
        barColour(m_cairo);
        // Half a unit is left free at both sides, which makes a gap of one unit between
        // neighbouring bars.
        cairo_rectangle(m_cairo, left + 0.5, area.toY(bin.count), right - left - 1.0,
                        area.bottom - area.toY(bin.count));
        cairo_fill(m_cairo);
    }
    // Ticks on bin edges, thinned to about ten labels.
    const double width = bins.front().high - bins.front().low;
    const double edges = static_cast<double>(bins.size());
    // How many bins share a label. With 20 bins of width 5 it is 2, so tickStep() gets 10 and
    // returns 10: a label at every second edge.
    const double every = std::max(1.0, std::ceil(edges / 10.0));
    const double step = tickStep(width * every, 1);
    xTicks(area, std::max(step, width));
}

// Category i takes the axis from i to i + 1, and its bar the middle 70 % of that. The names stand
// where other charts have numbers, so xTicks() is not called.
void ChartCanvas::categories(const ChartPanel& panel, const std::vector<std::string>& names,
                             const std::vector<double>& counts) {
    double highest = 0.0;
    for (double count : counts) {
        highest = std::max(highest, count);
    }
    // At least one slot, so that the axes have a width even without names.
    const double slots = static_cast<double>(std::max<std::size_t>(1, names.size()));
    const Frame area = frame(panel, 0.0, slots, highest);
    drawPanel(panel, area);
    if (names.empty()) {
        emptyNote(area);
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name without a count gets a bar of height zero, labelled "0".
        const double count = i < counts.size() ? counts[i] : 0.0;
        const double left = area.toX(static_cast<double>(i) + 0.15);
        const double right = area.toX(static_cast<double>(i) + 0.85);
        barColour(m_cairo);
        cairo_rectangle(m_cairo, left, area.toY(count), right - left,
                        area.bottom - area.toY(count));
        cairo_fill(m_cairo);
        const double middle = (left + right) / 2.0;
        text(number(count), middle, area.toY(count) - 5.0, 0.5, kTickSize);
        text(names[i], middle, area.bottom + 19.0, 0.5, kTickSize);
    }
}

void ChartCanvas::band(const ChartPanel& panel, const std::vector<double>& x,
                       const std::vector<double>& middle, const std::vector<double>& low,
                       const std::vector<double>& high, const std::string& middleName,
                       const std::string& bandName) {
    // The shortest list decides, so no index below runs past the end of another.
    const std::size_t points = std::min({x.size(), middle.size(), low.size(), high.size()});
    double highest = 0.0;
    for (std::size_t i = 0; i < points; ++i) {
        highest = std::max({highest, high[i], middle[i]});
    }
    // The ends of the axis come from the first and last point, so x must ascend.
    const double xMin = points > 0 ? x.front() : 0.0;
    const double xMax = points > 0 ? x[points - 1] : 1.0;
    const Frame area = frame(panel, xMin, xMax, highest);
    drawPanel(panel, area);
    if (points == 0) {
        emptyNote(area);
        return;
    }
    xTicks(area, tickStep(area.xMax - area.xMin, 8));
    cairo_set_source_rgba(m_cairo, 0.27, 0.51, 0.71, 0.25);
    // The band is one closed shape: along the high edge from left to right, then back along the
    // low edge.
    cairo_move_to(m_cairo, area.toX(x[0]), area.toY(high[0]));
    for (std::size_t i = 1; i < points; ++i) {
        cairo_line_to(m_cairo, area.toX(x[i]), area.toY(high[i]));
    }
    // The test comes before the decrement, so the unsigned index runs from points - 1 down to 0
    // and stops without wrapping.
    for (std::size_t i = points; i-- > 0;) {
        cairo_line_to(m_cairo, area.toX(x[i]), area.toY(low[i]));
    }
    cairo_close_path(m_cairo);
    cairo_fill(m_cairo);
    // The line follows the band so that it lies on top of it.
    cairo_set_source_rgb(m_cairo, 0.12, 0.3, 0.55);
    cairo_set_line_width(m_cairo, 2.0);
    cairo_move_to(m_cairo, area.toX(x[0]), area.toY(middle[0]));
    for (std::size_t i = 1; i < points; ++i) {
        cairo_line_to(m_cairo, area.toX(x[i]), area.toY(middle[i]));
    }
    cairo_stroke(m_cairo);
    cairo_set_line_width(m_cairo, 1.0);
    // The key, in the top left corner of the plot.
    const double keyX = area.left + 14.0;
    const double keyY = area.top + 12.0;
    cairo_set_source_rgb(m_cairo, 0.12, 0.3, 0.55);
    cairo_set_line_width(m_cairo, 2.0);
    cairo_move_to(m_cairo, keyX, keyY);
    cairo_line_to(m_cairo, keyX + 24.0, keyY);
    cairo_stroke(m_cairo);
    // marker() sets no width, so the one left here is the width of its line.
    cairo_set_line_width(m_cairo, 1.0);
    text(middleName, keyX + 32.0, keyY + 4.0, 0.0, kTickSize);
    cairo_set_source_rgba(m_cairo, 0.27, 0.51, 0.71, 0.25);
    cairo_rectangle(m_cairo, keyX, keyY + 12.0, 24.0, 12.0);
    cairo_fill(m_cairo);
    text(bandName, keyX + 32.0, keyY + 22.0, 0.0, kTickSize);
}

void ChartCanvas::seriesColour(std::size_t series, double alpha) {
    // Blue and orange stay apart for most kinds of colour blindness.
    static const double kColours[][3] = {{0.12, 0.35, 0.65}, {0.88, 0.45, 0.08}, {0.3, 0.6, 0.3}};
    // Colours repeat from the fourth series on.
    const double* colour = kColours[series % 3];
    cairo_set_source_rgba(m_cairo, colour[0], colour[1], colour[2], alpha);
}

// Uses the same index for the colour as the chart methods, so a row matches its series. A series
// without data keeps its row too.
void ChartCanvas::seriesKey(const Frame& area, const std::vector<ChartSeries>& series) {
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double y = area.top + 12.0 + 18.0 * static_cast<double>(i);
        seriesColour(i, 0.8);
        cairo_rectangle(m_cairo, area.left + 14.0, y - 6.0, 24.0, 12.0);
        cairo_fill(m_cairo);
        text(series[i].name, area.left + 46.0, y + 4.0, 0.0, kTickSize);
    }
}

void ChartCanvas::overlaidHistograms(const ChartPanel& panel,
                                     const std::vector<ChartSeries>& series) {
    double highest = 0.0;
    double low = 0.0;
    double high = 1.0;
    bool anyBins = false;
    for (const ChartSeries& one : series) {
        for (const ChartBin& bin : one.bins) {
            highest = std::max(highest, bin.count);
            // The first bin replaces the starting range of 0 to 1; otherwise scores from 500 up
            // would get an axis beginning at 0.
            low = anyBins ? std::min(low, bin.low) : bin.low;
            high = anyBins ? std::max(high, bin.high) : bin.high;
            anyBins = true;
        }
    }
    const Frame area = frame(panel, low, high, highest);
    drawPanel(panel, area);
    if (!anyBins) {
        emptyNote(area);
        return;
    }
    double width = 1.0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        for (const ChartBin& bin : series[i].bins) {
            seriesColour(i, 0.45);
            const double left = area.toX(bin.low);
            const double right = area.toX(bin.high);
            cairo_rectangle(m_cairo, left + 0.5, area.toY(bin.count), right - left - 1.0,
                            area.bottom - area.toY(bin.count));
            cairo_fill(m_cairo);
            // The last bin's width serves for the tick step, which relies on the series sharing
            // their edges.
            width = bin.high - bin.low;
        }
        most = std::max(most, series[i].bins.size());
    }
    seriesKey(area, series);
    const double every = std::max(1.0, std::ceil(static_cast<double>(most) / 10.0));
    xTicks(area, std::max(tickStep(width * every, 1), width));
}

void ChartCanvas::lines(const ChartPanel& panel, const std::vector<ChartSeries>& series) {
    double highest = 0.0;
    double xMin = 0.0;
    double xMax = 1.0;
    bool anyPoints = false;
    for (const ChartSeries& one : series) {
        for (std::size_t i = 0; i < one.x.size() && i < one.middle.size(); ++i) {
            // The upper edge of the band counts as well, so that it stays inside the plot.
            highest = std::max({highest, one.middle[i], i < one.high.size() ? one.high[i] : 0.0});
            xMin = anyPoints ? std::min(xMin, one.x[i]) : one.x[i];
            xMax = anyPoints ? std::max(xMax, one.x[i]) : one.x[i];
            anyPoints = true;
        }
    }
    const Frame area = frame(panel, xMin, xMax, highest);
    drawPanel(panel, area);
    if (!anyPoints) {
        emptyNote(area);
        return;
    }
    xTicks(area, tickStep(area.xMax - area.xMin, 8));
    for (std::size_t s = 0; s < series.size(); ++s) {
        const ChartSeries& one = series[s];
        const std::size_t points = std::min(one.x.size(), one.middle.size());
        if (points == 0) {
            continue;
        }
        // Shaded only when both edges reach every point; a series may leave them empty to get a
        // plain line.
        if (one.low.size() >= points && one.high.size() >= points) {
            seriesColour(s, 0.15);
            cairo_move_to(m_cairo, area.toX(one.x[0]), area.toY(one.high[0]));
            for (std::size_t i = 1; i < points; ++i) {
                cairo_line_to(m_cairo, area.toX(one.x[i]), area.toY(one.high[i]));
            }
            for (std::size_t i = points; i-- > 0;) {
                cairo_line_to(m_cairo, area.toX(one.x[i]), area.toY(one.low[i]));
            }
            cairo_close_path(m_cairo);
            cairo_fill(m_cairo);
        }
        seriesColour(s, 1.0);
        cairo_set_line_width(m_cairo, 2.0);
        // Every line after the first is dashed, so one drawn over another still shows.
        const double dashes[] = {7.0, 5.0};
        // A dash count of 0 means a solid line.
        cairo_set_dash(m_cairo, dashes, s == 0 ? 0 : 2, 0.0);
        cairo_move_to(m_cairo, area.toX(one.x[0]), area.toY(one.middle[0]));
        for (std::size_t i = 1; i < points; ++i) {
            cairo_line_to(m_cairo, area.toX(one.x[i]), area.toY(one.middle[i]));
        }
        cairo_stroke(m_cairo);
        // Dashes would otherwise carry over to the axes of the next panel.
        cairo_set_dash(m_cairo, nullptr, 0, 0.0);
        cairo_set_line_width(m_cairo, 1.0);
    }
    seriesKey(area, series);
}

// Works on the area kept by the last drawPanel(), whatever panel is passed, so call it right after
// the chart it belongs to and before the next one. An x outside the axis draws nothing.
void ChartCanvas::marker(const ChartPanel& /*panel*/, double x, const std::string& name) {
    const Frame& area = m_lastFrame;
    if (x < area.xMin || x > area.xMax) {
        return;
    }
    const double at = area.toX(x);
    const double dashes[] = {5.0, 4.0};
    cairo_set_source_rgb(m_cairo, 0.55, 0.2, 0.2);
    cairo_set_dash(m_cairo, dashes, 2, 0.0);
    cairo_move_to(m_cairo, at, area.top);
    cairo_line_to(m_cairo, at, area.bottom);
    cairo_stroke(m_cairo);
    cairo_set_dash(m_cairo, nullptr, 0, 0.0);
    // Ends just left of the line, so the name does not cross it.
    text(name, at - 6.0, area.top + 14.0, 1.0, kTickSize);
}

bool ChartCanvas::writePng(const std::string& path, std::string& error) {
    cairo_surface_flush(m_surface);
    // Encoded in memory and written by the results folder, so that a failed write says the
    // system's reason rather than cairo's "error while writing to output stream".
    std::string bytes;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        m_surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // cairo hands over the PNG in pieces, so each is appended to the string behind
            // `closure`.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot draw " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return ResultsFolder::writeFile(path, bytes, error);
}
