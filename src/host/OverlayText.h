// Text on the host's overlays: the game's bitmap font when it can be loaded, nothing otherwise.
#pragma once

#include "engine/nodes/Label.h"

#include <string>

namespace host {

class OverlayText {
public:
    static constexpr const char* kFontFile = "EurostileBold.fnt";

    OverlayText() = delete;

    // A label anchored at its centre, or null when the font is not on the search paths (the
    // engine logs why). Every overlay must look complete without its text, so callers pair each
    // label with shapes that carry the same information.
    static engine::Label* create(const std::string& text, float scale = 1.0f);
    // The same, made smaller than `scale` when needed so that it is at most `maxWidth` wide: a
    // long path or link still fits on its panel.
    static engine::Label* createFitting(const std::string& text, float scale, float maxWidth);
};

} // namespace host
