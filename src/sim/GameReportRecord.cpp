// The report record.
#include "sim/GameReportRecord.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Written by encode() and compared as a whole by decode(), so a record with any other first line
// is refused.
constexpr const char* kHeader = "fusecell-sim-report 1";

// A report's phrase must stay on its line.
std::string oneLine(const std::string& text) {
    std::string line = text;
    // Without this a reason such as "lost\nend" would close the record early; it is sent as "lost
    // end".
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

// Takes a decimal number only when the whole text is used and it lies within low to high, both
// included. `value` is left alone on failure.
bool readInteger(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise look like a bad number.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool readInt(const std::string& text, int& value) {
    long long parsed = 0;
    if (!readInteger(text, -2147483648LL, 2147483647LL, parsed)) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Splits at white space. Empty text is a valid empty list, which is what a game without a finished
// turn sends.
bool readScores(const std::string& text, std::vector<int>& scores) {
    scores.clear();
    std::istringstream items(text);
    std::string item;
    while (items >> item) {
        int value = 0;
        if (!readInt(item, value)) {
            return false;
        }
        scores.push_back(value);
    }
    return true;
}

} // namespace

std::string GameReportRecord::encode(const BotGameReport& report) {
    std::ostringstream out;
    out << kHeader << '\n';
    out << "seed " << report.seed << '\n';
    out << "finished " << (report.finished ? 1 : 0) << '\n';
    out << "endReason " << oneLine(report.endReason) << '\n';
    out << "score " << report.score << '\n';
    out << "turns " << report.turns << '\n';
    out << "highestNumber " << report.highestNumber << '\n';
    out << "mBlocks " << report.mBlocks << '\n';
    out << "gifts " << report.gifts << '\n';
    out << "chances " << report.chances << '\n';
    out << "continues " << report.continues << '\n';
    out << "frames " << report.frames << '\n';
    // No space after the key: each score brings its own in front, so an empty list leaves the bare
    // key, which decode() accepts.
    out << "scoreAfterTurn";
    for (int score : report.scoreAfterTurn) {
        out << ' ' << score;
    }
    out << "\nend\n";
    return out.str();
}

// Fills a local report and copies it out only once the whole record has passed, so the caller's
// report is unchanged on false. The fields may come in any order.
bool GameReportRecord::decode(const std::string& text, BotGameReport& report) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        return false;
    }
    BotGameReport read;
    std::set<std::string> seen;
    bool ended = false;
    while (std::getline(lines, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        // Only the first space splits the line, so an end reason keeps its own spaces. A line
        // without one is all key with an empty value.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        long long number = 0;
        bool good = true;
        if (key == "seed") {
            good = readInteger(value, 0, 4294967295LL, number);
            read.seed = static_cast<std::uint32_t>(number);
        } else if (key == "finished") {
            good = readInteger(value, 0, 1, number);
            read.finished = number == 1;
        } else if (key == "endReason") {
            read.endReason = value;
        } else if (key == "score") {
            good = readInt(value, read.score);
        } else if (key == "turns") {
            good = readInt(value, read.turns);
        } else if (key == "highestNumber") {
            good = readInt(value, read.highestNumber);
        } else if (key == "mBlocks") {
            good = readInt(value, read.mBlocks);
        } else if (key == "gifts") {
            good = readInt(value, read.gifts);
        } else if (key == "chances") {
            good = readInt(value, read.chances);
        } else if (key == "continues") {
            good = readInt(value, read.continues);
        } else if (key == "frames") {
            good = readInteger(value, 0, 9223372036854775807LL, number);
            read.frames = number;
        } else if (key == "scoreAfterTurn") {
            good = readScores(value, read.scoreAfterTurn);
        } else {
            // An unknown key refuses the whole record, so a field added to encode() needs a branch
            // here as well.
            good = false;
        }
        if (!good) {
            return false;
        }
        // Refusing repeats means that the size of `seen` is the number of different fields read.
        if (!seen.insert(key).second) {
            return false;
        }
    }
    // The number of keys known above. It has to change together with encode() and the branches, or
    // every record would be refused.
    constexpr std::size_t kFields = 12;
    if (!ended || seen.size() != kFields) {
        return false;
    }
    report = read;
    return true;
}
