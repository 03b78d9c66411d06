// Where the log's lines go when no sink is installed: the log file, and the terminal on request.
#pragma once

#include "engine/services/LogFile.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The log is for whoever debugs the game, so by default it goes to the log file in the data
// folder and the terminal shows only the program's notices. --verbose or FUSECELL_LOG=debug
// shows the log lines on stderr as well. Lines logged before the data folder is known are held
// (a few hundred kilobytes at most) and go into the file first when it opens; when no file
// opens (a folder that takes no files, a folder held by another program) they are dropped.
class LogOutput {
public:
    static LogOutput& shared();

    // FUSECELL_LOG=debug is set in the environment.
    static bool debugRequested();

    // Whether each line also goes to stderr. Starts as debugRequested() says.
    void setTerminalEcho(bool on);
    bool terminalEcho() const;

    // One finished line, without its line break; its control bytes are shown escaped, as on
    // the terminal, so that reading the file cannot send the terminal commands.
    void write(const std::string& line);

    // Holds the lines from now on until openFileIn() or dropHeldLines().
    void holdUntilFileOpens();
    // Lines from now on go into `folder` (ending with '/') + LogFile::kFileName, the held ones
    // first. False with `reason` when the file cannot be used; the held lines are then dropped.
    bool openFileIn(const std::string& folder, std::string& reason);
    // No file will come: the held lines are forgotten and later lines go only where echo says.
    void dropHeldLines();
    // Writes out the buffered lines and closes the file; later lines are not kept.
    void closeFile();

private:
    LogOutput();

    mutable std::mutex m_mutex;
    bool m_echo = false;
    bool m_holding = false;
    std::vector<std::string> m_held;
    std::size_t m_heldBytes = 0;
    LogFile m_file;
};

} // namespace engine
