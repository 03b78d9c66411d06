// The run's progress on stderr: a bar redrawn in place on a terminal, one closing line otherwise.
#pragma once

#include <cstdio>
#include <string>

class ProgressBar {
public:
    ProgressBar(int total, bool onTerminal, std::FILE* out);

    // Redraws the bar on a terminal, at most ten times a second and always for the last game.
    void update(int done, int failed, double seconds);
    // Ends the bar's line on a terminal; elsewhere writes the one line there is.
    void finish(int done, int failed, double seconds);

    // "[#####.....]  50/100 games  1200 games/min  1 failed", `width` characters of bar.
    static std::string line(int done, int total, int failed, double seconds, int width);
    static double gamesPerMinute(int done, double seconds);

private:
    int m_total;
    bool m_onTerminal;
    std::FILE* m_out;
    double m_lastDrawn = -1.0;
};
