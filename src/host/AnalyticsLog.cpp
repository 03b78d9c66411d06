// The desktop analytics service: one JSON line per event in "analytics.jsonl".
#include "host/AnalyticsLog.h"

#include "engine/java/JavaValue.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/Log.h"
#include "platform/NativeUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

int openForAppending(const std::string& path) {
    // O_NOFOLLOW: a link in place of the file, dangling or not, is never followed out of the data
    // folder. O_NONBLOCK: a FIFO in place of the file must not hold the game up; it is refused
    // once it is open. Read access too, to look at the file's last byte.
    int fd = -1;
    do {
        fd = ::open(path.c_str(),
                    O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Why the open of `path` failed with `error`, and whether that is a refusal (something that is
// not the game's own plain file is in its place) rather than a failing folder or disk.
std::string whyNotOpened(const std::string& path, int error, bool& refused) {
    struct stat info {};
    const bool somethingInPlace =
        (error == ELOOP || error == EISDIR) && ::lstat(path.c_str(), &info) == 0;
    refused = somethingInPlace && (S_ISLNK(info.st_mode) || !S_ISREG(info.st_mode));
    if (!refused) {
        return std::strerror(error);
    }
    return S_ISLNK(info.st_mode) ? "is a symbolic link"
                                 : "is " + engine::BoundedFileReader::whyNotRegular(info.st_mode);
}

// True when the file ends in a line that was cut off (a crash or a full disk in the middle of an
// append, an edit by hand): the next line must not be glued onto it. An unreadable last byte
// counts as a whole line.
bool endsInTornLine(int fd, off_t size) {
    if (size <= 0) {
        return false;
    }
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

bool writeAll(int fd, const std::string& text, std::string& whyNot) {
    const char* data = text.data();
    size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd, data, remaining);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            whyNot = written < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    return true;
}

// Appends `line` and a line break in one write, after a line break of its own when the file
// ends in a torn line. Only a plain file with no other name is written: another name (a hard
// link) may be a file outside the data folder.
bool appendTo(int fd, const std::string& line, std::string& whyNot, bool& refused) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        whyNot = std::strerror(errno);
        return false;
    }
    refused = !S_ISREG(info.st_mode) || info.st_nlink > 1;
    if (!S_ISREG(info.st_mode)) {
        whyNot = "is " + engine::BoundedFileReader::whyNotRegular(info.st_mode);
        return false;
    }
    if (info.st_nlink > 1) {
        whyNot = "has other names (hard links) that may lie outside the data folder";
        return false;
    }
    std::string text = endsInTornLine(fd, info.st_size) ? "\n" : "";
    text += line;
    text += '\n';
    return writeAll(fd, text, whyNot);
}

} // namespace

AnalyticsLog::AnalyticsLog(const HostOptions& options)
    : m_options(options), m_path(options.dataPath(kFileName)) {}

void AnalyticsLog::registerMethods(HostMethodTable& table) {
    table.add(
        NativeUtils::kJavaClassPath, "googleTracking", "(Ljava/lang/String;Ljava/lang/String;DD)V",
        [this](const std::vector<engine::JavaValue>& args) {
            record(args[0].asString(), args[1].asString(), args[2].asDouble(), args[3].asDouble());
            return engine::JavaValue();
        });
}

std::string AnalyticsLog::formatLine(const std::string& category, const std::string& label,
                                     double value1, double value2) const {
    // Ordered, so that every line reads in the same order as the call.
    nlohmann::ordered_json line;
    if (m_options.clock) {
        line["time"] = m_options.clock();
    }
    line["category"] = category;
    line["label"] = label;
    line["value1"] = value1;
    line["value2"] = value2;
    // Replacing invalid UTF-8 keeps a stray byte from a label from throwing out of the dump.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsLog::record(const std::string& category, const std::string& label, double value1,
                          double value2) {
    const std::string line = formatLine(category, label, value1, value2);
    std::string whyNot;
    bool refused = false;
    const int fd = openForAppending(m_path);
    bool ok = false;
    if (fd < 0) {
        whyNot = whyNotOpened(m_path, errno, refused);
    } else {
        ok = appendTo(fd, line, whyNot, refused);
        ::close(fd);
    }
    if (!ok) {
        reportFailure(whyNot, refused);
    }
    return ok;
}

void AnalyticsLog::reportFailure(const std::string& whyNot, bool refused) {
    // Once per run: a folder that cannot be written fails every event, and the program tells
    // the player about the folder once at start. The appends go on being tried, silently: events
    // are few and cheap to try, and a folder that comes back (a disk with room again, a drive
    // mounted again, a link taken away) then gets the later events.
    if (m_failureReported) {
        return;
    }
    m_failureReported = true;
    if (refused) {
        // Something a person put in the file's place: they are told, and it is left alone.
        m_options.warn("not recording analytics in " + m_path + ": it " + whyNot +
                       "; leaving it as it is");
        return;
    }
    engine::Log::print(
        "AnalyticsLog cannot write %s: %s; later failures in this run are not logged",
        m_path.c_str(), whyNot.c_str());
}

} // namespace host
