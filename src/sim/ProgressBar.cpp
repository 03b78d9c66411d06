// The progress bar.
#include "sim/ProgressBar.h"

#include <algorithm>

namespace {
constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.1;
} // namespace

ProgressBar::ProgressBar(int total, bool onTerminal, std::FILE* out)
    : m_total(total), m_onTerminal(onTerminal), m_out(out) {}

void ProgressBar::update(int done, int failed, double seconds) {
    // The starting value of -1 lets the first draw through, and the last game skips the time test
    // so the bar ends full. After a draw at 5.00 s, a call at 5.05 s is dropped and one at 5.12 s
    // draws.
    if (!m_onTerminal ||
        (done < m_total && m_lastDrawn >= 0.0 && seconds - m_lastDrawn < kRedrawSeconds)) {
        return;
    }
    m_lastDrawn = seconds;
    // Clear to the end of the line: the bar can get shorter when the rate drops a digit.
    std::fprintf(m_out, "\r%s\033[K", line(done, m_total, failed, seconds, kBarWidth).c_str());
    std::fflush(m_out);
}

void ProgressBar::finish(int done, int failed, double seconds) {
    if (m_onTerminal) {
        update(done, failed, seconds);
        std::fputc('\n', m_out);
    } else {
        // Width 0 leaves out the bar and keeps only the figures.
        std::fprintf(m_out, "fusecell-sim: %s\n", line(done, m_total, failed, seconds, 0).c_str());
    }
    std::fflush(m_out);
}

std::string ProgressBar::line(int done, int total, int failed, double seconds, int width) {
    std::string text;
    if (width > 0) {
        // Widened before multiplying so that a large count cannot overflow: 50 of 100 games at
        // width 30 gives 15 marks. A run of no games shows a full bar.
        const int filled =
            total > 0 ? static_cast<int>(static_cast<long long>(done) * width / total) : width;
        // Clamped because a negative length would turn into a huge unsigned one.
        text = "[" + std::string(static_cast<std::size_t>(std::clamp(filled, 0, width)), '#') +
               std::string(static_cast<std::size_t>(width - std::clamp(filled, 0, width)), '.') +
               "] ";
    }
    char figures[128];
    std::snprintf(figures, sizeof figures, "%d/%d games  %.0f games/min", done, total,
                  gamesPerMinute(done, seconds));
    text += figures;
    if (failed > 0) {
        text += "  " + std::to_string(failed) + " failed";
    }
    return text;
}

double ProgressBar::gamesPerMinute(int done, double seconds) {
    // 50 games in 2.5 s give 1200 a minute; before any time has passed the rate is 0, not a
    // division by zero.
    return seconds > 0.0 ? done * 60.0 / seconds : 0.0;
}
