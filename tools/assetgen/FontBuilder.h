// Renders a bitmap font: the printable ASCII glyphs drawn with one text look, packed on a single
// page, written as a text BMFont file with its PNG page.
#pragma once

#include "Canvas.h"
#include "TextPainter.h"
#include "Typeface.h"

#include <memory>
#include <string>
#include <vector>

namespace assetgen {

class FontBuilder {
public:
    struct Look {
        // The face name written on the info line.
        std::string faceName;
        double size = 32.0;
        TextStyle style;
        // Extra pen advance after every glyph, in pixels (room for outlines).
        double extraAdvance = 0.0;
    };

    struct Glyph {
        unsigned id = 0;
        int x = 0;
        int y = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        Canvas image{1, 1};
        bool empty = true;
    };

    struct Kerning {
        unsigned first = 0;
        unsigned second = 0;
        int amount = 0;
    };

    // `baseName` names the files: "EurostileBold" gives EurostileBold.fnt and EurostileBold.png.
    FontBuilder(const Typeface& face, std::string baseName, Look look);

    // Draws the glyphs of code points 32..126 and packs them. False when they do not fit.
    bool build();
    bool write(const std::string& directory) const;

    const std::string& baseName() const { return m_baseName; }
    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    const Canvas* page() const { return m_page.get(); }
    // Draws `text` from the built glyphs with the line's top-left corner at (x, y), the way a
    // bitmap-font label places them; returns the pen advance.
    int drawText(const Canvas& target, const std::string& text, double x, double y,
                 double scale = 1.0) const;
    // The pen advance of `text` at scale 1, kerning included.
    int advance(const std::string& text) const;

private:
    Glyph renderGlyph(unsigned id) const;
    const Glyph* find(unsigned id) const;
    // Calls visit(glyph, penX) for every known character of `text`; returns the final pen.
    template <typename Visit>
    double walk(const std::string& text, Visit visit) const;
    int kerningOf(unsigned first, unsigned second) const;
    std::string fntText() const;

    const Typeface& m_face;
    std::string m_baseName;
    Look m_look;
    int m_lineHeight = 0;
    int m_base = 0;
    std::vector<Glyph> m_glyphs;
    std::vector<Kerning> m_kernings;
    std::unique_ptr<Canvas> m_page;
};

} // namespace assetgen
