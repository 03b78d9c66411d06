// The game's log file in the data folder: appended through a buffer, renamed aside at a cap.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

// A game writes thousands of log lines; one write per line would cost more than the lines are
// worth, so they gather in a buffer that goes out when it fills, when its oldest line has
// waited a second, and on flush() or close(). When the file passes its cap it is renamed to
// "fusecell.log.1" (replacing the older one) and a new file starts, so the log never grows
// without end.
//
// Nothing is written through a link: the file is opened without following one, and a link,
// a FIFO, any other special file or a file with other names (hard links) in its place is left
// as it is and the log is not kept.
class LogFile {
public:
    static constexpr const char* kFileName = "fusecell.log";
    static constexpr const char* kOlderFileName = "fusecell.log.1";
    static constexpr std::size_t kDefaultCap = 4 * 1024 * 1024;

    explicit LogFile(std::size_t capBytes = kDefaultCap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens `folder` (ending with '/') + kFileName for appending; false with `reason` when it
    // cannot be used.
    bool open(const std::string& folder, std::string& reason);
    bool isOpen() const { return m_fd >= 0; }
    // Appends `line` and a line break.
    void write(const std::string& line);
    void flush();
    void close();

private:
    // Starts a new file once the current one holds `capBytes`.
    void rotate();
    bool openCurrent(std::string& reason);
    void writeOut(const char* bytes, std::size_t size);

    std::size_t m_cap;
    std::string m_folder;
    int m_fd = -1;
    // Bytes in the file now, not counting the buffer.
    std::size_t m_fileBytes = 0;
    std::string m_buffer;
    std::chrono::steady_clock::time_point m_bufferedSince;
};

} // namespace engine
