// Numbers on a command line: plain decimal digits in a stated range.
#pragma once

#include <string>

class PlainNumber {
public:
    // Plain decimal digits only: strtoll alone would take " 5", "+5" and "5 " as 5, which hides
    // a mistake that meant something else.
    static bool isDigits(const std::string& text);
    // The number `text` writes when it is plain digits within [low, high]; false otherwise, with
    // `value` left as it was.
    static bool parse(const std::string& text, long long low, long long high, long long& value);
};
