// The game's bitmap-font label.
#include "common/STLabelBMFont.h"

#include "engine/base/CreateObject.h"

STLabelBMFont::STLabelBMFont() = default;

STLabelBMFont::~STLabelBMFont() = default;

STLabelBMFont* STLabelBMFont::createWithBMFont(const std::string& fntFile, const std::string& text,
                                               engine::TextHAlignment alignment,
                                               float maxLineWidth) {
    return engine::createObject<STLabelBMFont>(fntFile, text, alignment, maxLineWidth);
}

std::string STLabelBMFont::capitalizeFirstLetter(const std::string& text) {
    std::string result = text;
    // Byte-wise on purpose: only ASCII letters have a case the game's font shows differently,
    // and the lead byte of a multi-byte UTF-8 character must stay untouched.
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') {
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    }
    return result;
}
