// Plain decimal numbers of the command lines and the game scripts.
#include "app/PlainNumber.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Nineteen digits still fit in a long long.
constexpr std::size_t kMostDigits = 19;
// Far beyond any point or time a script names; a longer text is a mistake.
constexpr std::size_t kMostDecimalCharacters = 32;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `at` on; where they end.
std::size_t skipDigits(const std::string& text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

} // namespace

bool PlainNumber::isDigits(const std::string& text) {
    return !text.empty() && text.size() <= kMostDigits &&
           std::all_of(text.begin(), text.end(), isDigit);
}

bool PlainNumber::parse(const std::string& text, long long low, long long high, long long& value) {
    if (!isDigits(text)) {
        return false;
    }
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool PlainNumber::parse(const std::string& text, int low, int high, int& value) {
    long long parsed = 0;
    if (!parse(text, static_cast<long long>(low), static_cast<long long>(high), parsed)) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool PlainNumber::parseDecimal(const std::string& text, double& value) {
    if (text.empty() || text.size() > kMostDecimalCharacters) {
        return false;
    }
    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t wholeEnd = skipDigits(text, start);
    if (wholeEnd == start) {
        return false;
    }
    std::size_t end = wholeEnd;
    if (end < text.size() && text[end] == '.') {
        end = skipDigits(text, end + 1);
        if (end == wholeEnd + 1) {
            return false;
        }
    }
    // Every byte was looked at, a NUL among them: strtod sees exactly what was checked.
    if (end != text.size()) {
        return false;
    }
    value = std::strtod(text.c_str(), nullptr);
    return true;
}
