// TextPainter: shadow, outline and gradient fill of glyph outlines.
#include "TextPainter.h"

#include "Shapes.h"

namespace assetgen {

// Paints text from back to front: blurred shadow, outline, then gradient fill. drawCentered lays
// the text out, works out the pen origin and hands both to draw. The gradient spans the run's ink
// box, so its end colours land on the top and bottom of the actual glyphs.
void TextPainter::draw(const Canvas& canvas, const Typeface& face, const TextRun& run, double x,
                       double y, const TextStyle& style) {
    cairo_t* cr = canvas.context();
    const double top = y + run.extents.y_bearing;
    const double bottom = top + run.extents.height;
    if (style.shadow.a > 0.0) {
        shapes::softShadow(
            canvas,
            [&](cairo_t* layer) {
                face.appendPath(layer, run, x, y);
                if (style.outlineWidth > 0.0) {
                    cairo_set_line_width(layer, style.outlineWidth * 2.0);
                    cairo_set_line_join(layer, CAIRO_LINE_JOIN_ROUND);
                    cairo_stroke_preserve(layer);
                }
                cairo_fill(layer);
            },
            style.shadow, style.shadowBlur, style.shadowDx, style.shadowDy);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    face.appendPath(cr, run, x, y);
    if (style.outlineWidth > 0.0 && style.outline.a > 0.0) {
        // The stroke is centred on the glyph's edge and the fill later covers the inner half, so a
        // width of 3 needs a line of 6.
        cairo_set_line_width(cr, style.outlineWidth * 2.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        style.outline.setSource(cr);
        cairo_stroke_preserve(cr);
    }
    shapes::setLinearGradient(cr, 0.0, top, 0.0, bottom,
                              {{0.0, style.fillTop}, {1.0, style.fillBottom}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void TextPainter::drawCentered(const Canvas& canvas, const Typeface& face, const std::string& text,
                               double size, double cx, double cy, const TextStyle& style,
                               double maxWidth) {
    TextRun run = face.layout(text, size);
    if (maxWidth > 0.0 && run.extents.width > maxWidth) {
        // Size 40 with 200 pixels of ink and a limit of 150 is laid out again at 30.
        run = face.layout(text, size * maxWidth / run.extents.width);
    }
    // Ink need not start at the pen: with a bearing of 2 and a width of 100, cx = 200 gives x =
    // 148 and ink from 150 to 250.
    const double x = cx - (run.extents.x_bearing + run.extents.width / 2.0);
    const double y = cy - (run.extents.y_bearing + run.extents.height / 2.0);
    draw(canvas, face, run, x, y, style);
}

} // namespace assetgen
