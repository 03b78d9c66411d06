// Routes the log's lines to the log file, the held lines and the terminal.
#include "engine/services/LogOutput.h"

#include "engine/services/TerminalText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Start-up logs a few dozen lines before the data folder is known; the bound only guards
// against a program that never opens a file.
constexpr std::size_t kMostHeldBytes = 256 * 1024;

} // namespace

LogOutput& LogOutput::shared() {
    static LogOutput output;
    return output;
}

LogOutput::LogOutput() : m_echo(debugRequested()) {}

bool LogOutput::debugRequested() {
    const char* level = std::getenv("FUSECELL_LOG");
    return level != nullptr && std::strcmp(level, "debug") == 0;
}

void LogOutput::setTerminalEcho(bool on) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_echo = on;
}

bool LogOutput::terminalEcho() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_echo;
}

void LogOutput::write(const std::string& line) {
    const std::string shown = TerminalText::escapeKeepingLines(line);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_echo) {
        std::fprintf(stderr, "%s\n", shown.c_str());
    }
    if (m_file.isOpen()) {
        m_file.write(shown);
    } else if (m_holding && m_heldBytes + shown.size() <= kMostHeldBytes) {
        m_heldBytes += shown.size();
        m_held.push_back(shown);
    }
}

void LogOutput::holdUntilFileOpens() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = true;
}

bool LogOutput::openFileIn(const std::string& folder, std::string& reason) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool opened = m_file.open(folder, reason);
    for (const std::string& line : m_held) {
        m_file.write(line);
    }
    m_held.clear();
    m_heldBytes = 0;
    m_holding = false;
    return opened;
}

void LogOutput::dropHeldLines() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_held.clear();
    m_heldBytes = 0;
    m_holding = false;
}

void LogOutput::closeFile() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_file.close();
    m_held.clear();
    m_heldBytes = 0;
    m_holding = false;
}

} // namespace engine
