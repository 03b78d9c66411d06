// Running the program as a child process.
#include "app/ChildProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts the built program as a separate process with chosen arguments, a trimmed environment and
// its output in a file, then polls for its exit or for a condition it brings about. A positive
// m_pid means a child that has not been reaped yet: start sets it, waitForExit resets it to -1
// once the child is collected, and the destructor kills and reaps whatever is left. runToEnd
// chains these steps for a run that ends by itself.
extern char** environ;

#ifndef FUSECELL_PROGRAM
#define FUSECELL_PROGRAM ""
#endif
#ifndef FUSECELL_SOURCE_ROOT
#define FUSECELL_SOURCE_ROOT ""
#endif

namespace apptests {

namespace {

bool isUnset(const char* entry, const std::vector<std::string>& unset) {
    for (const std::string& name : unset) {
        // The '=' check demands a whole name: "HOME" drops "HOME=/x" but keeps "HOMEDIR=/x".
        if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') {
            return true;
        }
    }
    return false;
}

} // namespace

ChildProgram::~ChildProgram() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string ChildProgram::programPath() {
    return FUSECELL_PROGRAM;
}

std::string ChildProgram::repositoryRoot() {
    return FUSECELL_SOURCE_ROOT;
}

bool ChildProgram::start(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& unset, const std::string& outputFile) {
    std::vector<std::string> argumentStore{programPath()};
    argumentStore.insert(argumentStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into argumentStore's strings, so the store must not grow after this loop and
    // must outlive the spawn.
    for (std::string& argument : argumentStore) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!isUnset(*entry, unset)) {
            envp.push_back(*entry);
        }
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so stdout already goes to the file here and stderr
    // shares its offset; the two streams don't overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int result = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        // A failed spawn may leave the pid unspecified; -1 keeps the destructor and sendSignal
        // from signalling a process that isn't ours.
        m_pid = -1;
        return false;
    }
    return true;
}

bool ChildProgram::waitForExit(double guardSeconds, int& exitCode) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            // A child ended by a signal has no exit status and is reported as -1.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        // On timeout the child keeps running and m_pid stays set, so the caller can wait again or
        // signal it.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void ChildProgram::sendSignal(int signalNumber) const {
    if (m_pid > 0) {
        ::kill(m_pid, signalNumber);
    }
}

// Returns -3 when the spawn fails and -2 when no exit is seen in time; in the latter case child's
// destructor kills the process on return.
int runToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& unset,
             const std::string& outputFile, double guardSeconds) {
    ChildProgram child;
    if (!child.start(arguments, unset, outputFile)) {
        return -3;
    }
    int exitCode = 0;
    return child.waitForExit(guardSeconds, exitCode) ? exitCode : -2;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The folder must end with a separator, as the file name is appended directly. A lock file that
// doesn't exist yet counts as not locked, and polling goes on.
bool waitUntilFolderIsLocked(const std::string& folder) {
    return waitUntil([&folder] {
        const int fd = ::open((folder + "fusecell.lock").c_str(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        // The lock belongs to the open file description, so this fresh open conflicts with any
        // other holder; a lock gained here is dropped by the close.
        const bool heldElsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return heldElsewhere;
    });
}

} // namespace apptests
