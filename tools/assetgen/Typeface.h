// A TrueType font file opened with FreeType and wrapped for cairo, so that text is drawn as glyph
// outlines (fillable, strokable) at any size, without fontconfig or hinting: the same pixels on
// every run.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include <memory>
#include <string>
#include <vector>
#include FT_FREETYPE_H

namespace assetgen {

// Glyphs of one text, positioned with the pen starting at (0, 0) on the baseline.
struct TextRun {
    std::vector<cairo_glyph_t> glyphs;
    // Ink box (x_bearing, y_bearing, width, height, y up negative) and the pen advance.
    cairo_text_extents_t extents{};
    double size = 0.0;
};

class Typeface {
public:
    // Opens the font file; null with a message on stderr when it cannot be read.
    static std::unique_ptr<Typeface> load(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    cairo_font_face_t* face() const { return m_face; }

    // Lays out ASCII/UTF-8 text at `size` pixels; `tracking` pixels are added after each glyph.
    TextRun layout(const std::string& text, double size, double tracking = 0.0) const;
    // Ascent, descent and line height at `size` pixels.
    cairo_font_extents_t fontExtents(double size) const;
    // The kerning between two characters at `size` pixels, from the font's kerning table, rounded
    // to whole pixels; 0 when the font has none for the pair.
    int kerning(unsigned left, unsigned right, double size) const;

    // Puts the run's glyph outlines on the context's path, pen origin at (x, y).
    void appendPath(cairo_t* cr, const TextRun& run, double x, double y) const;

private:
    Typeface(FT_Face ftFace, cairo_font_face_t* face) : m_ftFace(ftFace), m_face(face) {}
    cairo_scaled_font_t* scaledFont(double size) const;

    FT_Face m_ftFace = nullptr;
    cairo_font_face_t* m_face = nullptr;
};

} // namespace assetgen
