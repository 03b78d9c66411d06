// The engine's log: formats lines and forwards them to the installed sink.
#include "engine/services/Log.h"

#include "engine/services/LogOutput.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

std::string formatLine(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(const std::string& line) {
    const Log::Sink& sink = currentSink();
    if (sink) {
        sink(line);
        return;
    }
    LogOutput::shared().write(line);
}

} // namespace

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line);
}

void Log::debug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatLine(format, args);
    va_end(args);
    // A null tag is an empty one rather than a crash in the middle of reporting a failure.
    emit("D/" + std::string(tag != nullptr ? tag : "") + ": " + text);
}

Log::Sink Log::sink() {
    return currentSink();
}

void Log::setSink(Sink sink) {
    currentSink() = std::move(sink);
}

} // namespace engine
