// The point, size and rectangle strings of sprite-sheet property lists: "{x,y}", "{w,h}",
// "{{x,y},{w,h}}".
//
// Accepted: braces and commas exactly as shown, spaces and tabs around any token, each number a
// finite decimal with optional '-', fraction and exponent ("{{2, 3}, {40.5, 5e1}}"). Anything
// else (missing or extra components, trailing text, "nan", '+') is refused.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <optional>
#include <string>

namespace engine {

class GeometryString {
public:
    static std::optional<Vec2> parsePoint(const std::string& text);
    static std::optional<Size> parseSize(const std::string& text);
    static std::optional<Rect> parseRect(const std::string& text);
};

} // namespace engine
