// The layout of "leaderboard.json": reading with the reason for what cannot be used, and writing.
#include "host/LeaderboardFile.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

namespace host {
namespace {

using Json = nlohmann::json;

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Where the parser stopped, as a person finds it in an editor. `byte` counts from 1 and is one
// past the end when the text ran out before its value was complete.
std::string whyNotJson(const std::string& text, std::size_t byte) {
    if (byte > text.size()) {
        const auto lines = std::count(text.begin(), text.end() - 1, '\n');
        return "not valid JSON: it ends too early, at line " + std::to_string(lines + 1);
    }
    const std::size_t at = byte == 0 ? 0 : byte - 1;
    const auto lines =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    const std::size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
    return "not valid JSON at line " + std::to_string(lines + 1) + ", column " +
           std::to_string(column);
}

const char* kindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::null:
        return "null";
    default:
        return "a number";
    }
}

// An entry as a person reads it: its JSON, cut short so that a huge value stays one short line.
std::string shortText(const Json& entry) {
    constexpr std::size_t kLongest = 40;
    std::string text = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

// Why an entry is not a score, or null when it is one. A number past the signed 64-bit range
// is parsed as unsigned or as a floating-point number; reading it as a score would wrap it.
const char* whyNotAScore(const Json& entry) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (entry.is_number_unsigned()) {
        return entry.get<std::uint64_t>() >
                       static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max())
                   ? "beyond the 64-bit range"
                   : nullptr;
    }
    if (entry.is_number_integer()) {
        return nullptr;
    }
    if (entry.is_number_float()) {
        const double value = entry.get<double>();
        return value >= kTwoTo63 || value < -kTwoTo63 ? "beyond the 64-bit range"
                                                      : "not an integer";
    }
    return "not an integer";
}

void noteDropped(LeaderboardFile::Reading& reading, const std::string& what) {
    if (reading.droppedCount++ == 0) {
        reading.firstDropped = what;
    }
}

void readBoard(const std::string& leaderboardId, const Json& value, std::size_t maxEntries,
               LeaderboardFile::Reading& reading) {
    std::vector<int64_t>& scores = reading.boards[leaderboardId];
    for (const Json& entry : value) {
        if (const char* why = whyNotAScore(entry)) {
            noteDropped(reading, "the board " + leaderboardId + "'s entry " + shortText(entry) +
                                     " (" + why + ")");
            continue;
        }
        scores.push_back(entry.get<int64_t>());
    }
    std::stable_sort(scores.begin(), scores.end(), std::greater<int64_t>());
    if (scores.size() > maxEntries) {
        scores.resize(maxEntries);
    }
}

} // namespace

LeaderboardFile::Reading LeaderboardFile::read(const std::string& text, std::size_t maxEntries) {
    Reading reading;
    if (isBlank(text)) {
        reading.unusable = "empty";
        return reading;
    }
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        reading.unusable = whyNotJson(text, error.byte);
        return reading;
    } catch (const Json::exception&) {
        reading.unusable = "not valid JSON";
        return reading;
    }
    if (!document.is_object()) {
        reading.unusable =
            std::string("valid JSON but not an object of boards (") + kindOf(document) + ")";
        return reading;
    }
    for (const auto& [leaderboardId, value] : document.items()) {
        if (!value.is_array()) {
            noteDropped(reading, "the board " + leaderboardId + " (not a list of scores)");
            continue;
        }
        readBoard(leaderboardId, value, maxEntries, reading);
    }
    return reading;
}

std::string LeaderboardFile::write(const Boards& boards) {
    Json document = Json::object();
    for (const auto& [leaderboardId, scores] : boards) {
        document[leaderboardId] = scores;
    }
    // An id that is not valid UTF-8 is written with replacement characters, not refused.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace host
