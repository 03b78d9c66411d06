// The engine's log: printf-style lines to the log output, or to a sink tests and tools install.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Log {
public:
    // Receives every finished line, without a trailing newline.
    using Sink = std::function<void(const std::string& line)>;

    // Formats one line printf-style and hands it to the sink. The game's log texts are fixed
    // strings, so callers always pass a literal format.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Writes one line to the system log at debug priority under a tag, the way the video-network
    // bridge reports a missing Java method. Goes to the same sink, prefixed with "D/<tag>: ".
    static void debug(const char* tag, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // The sink installed now (empty: the default), so that a caller can put it back.
    static Sink sink();
    // Replaces the sink; an empty sink restores the default, engine::LogOutput: the log file,
    // and stderr with --verbose or FUSECELL_LOG=debug.
    static void setSink(Sink sink);
};

} // namespace engine
