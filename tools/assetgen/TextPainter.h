// Draws laid-out text with the game's text looks: a vertical gradient fill, an outline, and a
// soft drop shadow.
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Typeface.h"

#include <string>

namespace assetgen {

struct TextStyle {
    Color fillTop = Color::white();
    Color fillBottom = Color::white();
    Color outline = Color::black(0.0);
    // Outline thickness outside the glyph, in pixels; 0 for none.
    double outlineWidth = 0.0;
    Color shadow = Color::black(0.0);
    double shadowDx = 0.0;
    double shadowDy = 0.0;
    int shadowBlur = 0;
};

class TextPainter {
public:
    // Draws the run with its pen origin at (x, y) on the canvas.
    static void draw(const Canvas& canvas, const Typeface& face, const TextRun& run, double x,
                     double y, const TextStyle& style);
    // Lays out `text` and draws it with its ink box centred on (cx, cy); it is shrunk to fit
    // `maxWidth` when that is positive.
    static void drawCentered(const Canvas& canvas, const Typeface& face, const std::string& text,
                             double size, double cx, double cy, const TextStyle& style,
                             double maxWidth = 0.0);
};

} // namespace assetgen
