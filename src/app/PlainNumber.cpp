// Plain decimal numbers of the command lines.
#include "app/PlainNumber.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Nineteen digits still fit in a long long.
constexpr std::size_t kMostDigits = 19;

} // namespace

bool PlainNumber::isDigits(const std::string& text) {
    return !text.empty() && text.size() <= kMostDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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
