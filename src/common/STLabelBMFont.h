// The game's own bitmap-font label: the engine's label made through one factory, plus the
// letter-case rule the game applies to texts it shows in its own font.
#pragma once

#include "engine/nodes/Label.h"

#include <string>

class STLabelBMFont : public engine::Label {
public:
    STLabelBMFont();
    // A label of the font's glyphs; `maxLineWidth` 0 means no wrapping. Null, with the font
    // cache's log line, when the font cannot be loaded.
    static STLabelBMFont*
    createWithBMFont(const std::string& fntFile, const std::string& text,
                     engine::TextHAlignment alignment = engine::TextHAlignment::eLeft,
                     float maxLineWidth = 0.0f);

    // The text with its first character made a capital when it is a lower-case ASCII letter
    // ("score" -> "Score"); anything else, including an empty text, comes back unchanged.
    static std::string capitalizeFirstLetter(const std::string& text);

protected:
    ~STLabelBMFont() override;
};
