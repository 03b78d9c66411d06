// Numbers on a command line and in game scripts: plain decimal digits in a stated range.
#pragma once

#include <string>

class PlainNumber {
public:
    // Plain decimal digits only: strtoll alone would take " 5", "+5" and "5 " as 5, which hides
    // a mistake that meant something else; and it stops at a NUL byte, so "5\0x" would be 5.
    static bool isDigits(const std::string& text);
    // The number `text` writes when it is plain digits within [low, high]; false otherwise, with
    // `value` left as it was.
    static bool parse(const std::string& text, long long low, long long high, long long& value);
    // The same into an int, for the many counts that are ints.
    static bool parse(const std::string& text, int low, int high, int& value);
    // A plain decimal: an optional '-', digits, and an optional '.' followed by digits ("320",
    // "-4", "0.25"). No '+', exponent, hexadecimal, "inf" or "nan"; false otherwise, with
    // `value` left as it was.
    static bool parseDecimal(const std::string& text, double& value);
};
