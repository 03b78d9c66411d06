// The real fusecell program run as a child process, for tests of what only a whole process
// shows: the environment it starts in, signals, two programs on one folder.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace apptests {

class ChildProgram {
public:
    ChildProgram() = default;
    // A child still running is killed.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // The program binary this test build belongs to, and the repository holding res/.
    static std::string programPath();
    static std::string repositoryRoot();

    // Starts the program with `arguments`, in this process's environment less the variables
    // named in `unset`; standard output and error both go to `outputFile`.
    bool start(const std::vector<std::string>& arguments, const std::vector<std::string>& unset,
               const std::string& outputFile);
    // Waits for the end; false when the child is still running after `guardSeconds` (a guard
    // against a hang, not a measure of speed). `exitCode` is -1 when a signal ended it.
    bool waitForExit(double guardSeconds, int& exitCode);
    void sendSignal(int signalNumber) const;

private:
    pid_t m_pid = -1;
};

// Starts `arguments` and waits for the end; the exit code, or -2 when it did not end in time.
int runToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& unset,
             const std::string& outputFile, double guardSeconds = 120.0);
std::string readWholeFile(const std::string& path);
// The environment variables to unset so that a child finds no display.
inline const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY"};

// True once `condition` holds; polls every 20 ms, within a guard of 60 s against a hang.
bool waitUntil(const std::function<bool()>& condition);
// True once some process holds the lock of `folder` (ending with '/').
bool waitUntilFolderIsLocked(const std::string& folder);

} // namespace apptests
