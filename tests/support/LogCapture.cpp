// Collects the engine's log lines for assertions.
#include "support/LogCapture.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace testsupport {

// Takes the engine's log sink while it lives and keeps the lines in order; contains and count
// match whole lines, never parts, and the destructor removes the sink, which holds `this`.
LogCapture::LogCapture() {
    engine::Log::setSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::setSink(nullptr);
}

bool LogCapture::contains(const std::string& line) const {
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

int LogCapture::count(const std::string& line) const {
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

} // namespace testsupport
