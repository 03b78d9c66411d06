// A --replay run: the recording read and its options taken, the playback folder filled with
// its starting files, its ticks and events played back and the result compared.
#pragma once

#include "model/BalanceTable.h"
#include "replay/ReplayLog.h"

#include <cstdint>
#include <functional>
#include <string>

struct AppOptions;

class ReplayPlayback {
public:
    using TickFunction = std::function<void(int frames)>;

    // Reads the --replay file of `options` before anything starts and puts the recording's
    // seed and options into them; false (with a message) when it cannot be played.
    bool load(AppOptions& options);
    // Empties the playback folder of its own files (under --data-dir only the two game files
    // are replaced) and writes the recorded starting files into it, never through a link and
    // never over the file being played.
    bool fillFolder(const std::string& folder) const;
    // The balance the run was recorded with (the built-in one when the file names none).
    const BalanceTable& balance() const { return m_balance; }
    // The drawable size the run was recorded at.
    int frameWidth() const { return m_log.frameWidth; }
    int frameHeight() const { return m_log.frameHeight; }

    // Runs the recorded ticks through `tick` with the recorded events between them; false when
    // a stop signal ended it early.
    bool play(const TickFunction& tick);
    // Prints where the playback ended and how its data.sav compares with the recording's; the
    // exit status.
    int report(bool finished, bool screenshotWritten) const;

private:
    bool readLog(const std::string& path);
    void takeOptions(AppOptions& options);
    static void deliver(const ReplayEvent& event);
    static void deliverInput(const engine::InputEvent& input);
    static int runningScore();

    std::string m_path;
    BalanceTable m_balance;
    ReplayLog m_log;
    // The folder is the playback's own, not one --data-dir named: all of it may go.
    bool m_clearFolder = false;
    std::uint64_t m_ticks = 0;
};
