// UiPainter: popup panels, buttons, check boxes, hand and timer.
#include "UiPainter.h"

#include "Icons.h"
#include "Shapes.h"
#include "TextPainter.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints the interface pictures and returns each as a Canvas of its own, built up from back to
// front. roundButton, pillButton and checkBox share buttonBody for the raised body, then add their
// icon over a darker copy set 3 pixels lower. The value below is the visible thickness of that
// body: buttonBody takes it off the height to get the face, so callers must allow for it in their
// canvas height.
constexpr double kLip = 7.0;
// How far inside the face's edge its gloss stays.
constexpr double kGlossInset = 4.0;
const Color kInk = Color::hex(0x1B1840);

} // namespace

Canvas UiPainter::dim() const {
    Canvas canvas(16, 16);
    Color::hex(0x05040F).setSource(canvas.context());
    cairo_paint(canvas.context());
    return canvas;
}

Canvas UiPainter::panel() const {
    // 200 x 200, drawn to be nine-sliced with 64-point margins.
    Canvas canvas(200, 200);
    cairo_t* cr = canvas.context();
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::roundedRect(layer, 10, 14, 180, 178, 44);
            cairo_fill(layer);
        },
        Color::black(0.55), 3, 0, 3);
    // The rim, body and highlight are inset by 8, 16 and 18 with radii of 46, 38 and 36: each
    // radius shrinks by as much as the inset grows, which keeps the rim equally thick around the
    // corners.
    shapes::roundedRect(cr, 8, 8, 184, 184, 46);
    shapes::setLinearGradient(cr, 0, 8, 0, 192,
                              {{0.0, Color::hex(0xB7A8FF)}, {1.0, Color::hex(0x6D52E6)}});
    cairo_fill(cr);
    shapes::roundedRect(cr, 16, 16, 168, 168, 38);
    shapes::setLinearGradient(cr, 0, 16, 0, 184,
                              {{0.0, Color::hex(0x3A3490)}, {1.0, Color::hex(0x241F66)}});
    cairo_fill(cr);
    shapes::roundedRect(cr, 18, 18, 164, 164, 36);
    // The white is gone after a fifth of the height, near y = 51, so the stroke lights just the
    // top part.
    shapes::setLinearGradient(cr, 0, 18, 0, 182,
                              {{0.0, Color::white(0.28)}, {0.2, Color::white(0.0)}});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return canvas;
}

Canvas UiPainter::inset() const {
    // 120 x 120, nine-sliced with 36-point margins: a darker well for scores.
    Canvas canvas(120, 120);
    cairo_t* cr = canvas.context();
    shapes::roundedRect(cr, 2, 2, 116, 116, 30);
    shapes::setLinearGradient(
        cr, 0, 2, 0, 118, {{0.0, Color::hex(0x120F3A, 0.85)}, {1.0, Color::hex(0x1B1750, 0.75)}});
    cairo_fill(cr);
    shapes::roundedRect(cr, 3, 3, 114, 114, 29);
    shapes::setLinearGradient(
        cr, 0, 3, 0, 117,
        {{0.0, Color::black(0.35)}, {0.5, Color::white(0.0)}, {1.0, Color::white(0.25)}});
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    return canvas;
}

Canvas UiPainter::titleBanner() const {
    // A ribbon banner for popup titles, 460 x 104; the text goes on top as a label.
    Canvas canvas(460, 104);
    cairo_t* cr = canvas.context();
    const Color front = Color::hex(0xFF5C8A);
    const Color back = front.darker(0.45);
    // Folded tails behind the band.
    for (const double side : {-1.0, 1.0}) {
        // For the left side (-1) this gives 4 and 80, for the right 456 and 380. The band spans 44
        // to 416 and so hides the inner ends.
        const double outer = 230 + side * 226;
        const double inner = 230 + side * 150;
        shapes::polygon(
            cr, {{inner, 32}, {outer, 32}, {outer - side * 22, 62}, {outer, 92}, {inner, 92}});
        back.setSource(cr);
        cairo_fill(cr);
    }
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::roundedRect(layer, 44, 14, 372, 72, 16);
            cairo_fill(layer);
        },
        Color::black(0.4), 2, 0, 4);
    shapes::roundedRect(cr, 44, 10, 372, 72, 16);
    shapes::setLinearGradient(cr, 0, 10, 0, 82, {{0.0, front.lighter(0.25)}, {1.0, front}});
    cairo_fill_preserve(cr);
    front.darker(0.55).setSource(cr);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    shapes::roundedRect(cr, 50, 14, 360, 26, 12);
    Color::white(0.25).setSource(cr);
    cairo_fill(cr);
    return canvas;
}

// Here h covers face and lip together. Both are the same rounded box, the lip drawn first and kLip
// lower, so the face hides all of it but the bottom strip.
void UiPainter::buttonBody(const Canvas& canvas, double x, double y, double w, double h,
                           double radius, const Color& base) const {
    cairo_t* cr = canvas.context();
    const Color outline = base.darker(0.6);
    shapes::softShadow(
        canvas,
        [&](cairo_t* layer) {
            shapes::roundedRect(layer, x + 2, y + kLip + 2, w - 4, h - kLip, radius);
            cairo_fill(layer);
        },
        Color::black(0.45), 2, 0, 1);
    // Lip (the button's thickness), then the face above it.
    shapes::roundedRect(cr, x, y + kLip, w, h - kLip, radius);
    outline.setSource(cr);
    cairo_set_line_width(cr, 3.0);
    // Stroked before the fill, which covers the inner half and leaves 1.5 pixels of outline
    // outside the shape. The same line width serves the face's stroke below.
    cairo_stroke_preserve(cr);
    base.darker(0.35).setSource(cr);
    cairo_fill(cr);
    shapes::roundedRect(cr, x, y, w, h - kLip, radius);
    outline.setSource(cr);
    cairo_stroke_preserve(cr);
    shapes::setLinearGradient(cr, 0, y, 0, y + h - kLip,
                              {{0.0, base.lighter(0.35)}, {0.55, base}, {1.0, base.darker(0.1)}});
    cairo_fill(cr);
    // Gloss on the upper half. Its band has flatter corners than the face, so it is clipped to
    // the face shrunk by kGlossInset: otherwise its top corners stand out past a round face.
    const double faceHeight = h - kLip;
    const double glossHeight = faceHeight * 0.45;
    // cairo_clip can only narrow the clip, so the restore at the end is what frees the canvas for
    // icons and text.
    cairo_save(cr);
    shapes::roundedRect(cr, x + kGlossInset, y + kGlossInset, w - 2.0 * kGlossInset,
                        faceHeight - 2.0 * kGlossInset, radius - kGlossInset);
    cairo_clip(cr);
    shapes::roundedRect(cr, x + 5, y + kGlossInset, w - 10, glossHeight, radius * 0.8);
    shapes::setLinearGradient(cr, 0, y + kGlossInset, 0, y + kGlossInset + glossHeight,
                              {{0.0, Color::white(0.45)}, {1.0, Color::white(0.05)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

Canvas UiPainter::roundButton(int diameter, const Color& base, const Icon& icon) const {
    const double lip = kLip;
    // Leaves 3 pixels on each side for the outline: a diameter of 100 gives 106 x 113, with the
    // face from 3 to 103 and its centre at 53.
    Canvas canvas(diameter + 6, diameter + 6 + static_cast<int>(lip));
    const double d = diameter;
    buttonBody(canvas, 3, 3, d, d + lip, d / 2.0, base);
    const double cx = 3 + d / 2.0;
    const double cy = 3 + d / 2.0;
    const Color shadow = base.darker(0.6).withAlpha(0.75);
    icon(canvas.context(), cx, cy + 3, d * 0.5, shadow);
    icon(canvas.context(), cx, cy, d * 0.5, Color::white());
    return canvas;
}

Canvas UiPainter::pillButton(int width, int height, const Color& base, const Icon& icon,
                             const std::string& text) const {
    Canvas canvas(width, height);
    // Matches the face buttonBody derives: a height of 113 leaves 100, hence an icon of 55 and a
    // text size of 42.
    const double faceHeight = height - 6 - kLip;
    buttonBody(canvas, 3, 3, width - 6, height - 6, faceHeight / 2.0, base);
    const double cy = 3 + faceHeight / 2.0;
    const double iconSize = faceHeight * 0.55;
    TextStyle style;
    style.outline = base.darker(0.62);
    style.outlineWidth = 3.0;
    style.shadow = base.darker(0.62).withAlpha(0.7);
    style.shadowDy = 3.0;
    const double textSize = faceHeight * 0.42;
    TextRun run = m_bold.layout(text, textSize);
    const double gap = icon ? iconSize * 0.35 : 0.0;
    const double contentWidth = run.extents.width + (icon ? iconSize + gap : 0.0);
    // Centres icon, gap and text as one group: at width 400, with an icon of 55 and 150 pixels of
    // ink, the content is 224.25 wide and starts at 87.875.
    double left = width / 2.0 - contentWidth / 2.0;
    if (icon) {
        const Color shadow = base.darker(0.62).withAlpha(0.7);
        icon(canvas.context(), left + iconSize / 2.0, cy + 3, iconSize, shadow);
        icon(canvas.context(), left + iconSize / 2.0, cy, iconSize, Color::white());
        left += iconSize + gap;
    }
    const double baseline = cy - (run.extents.y_bearing + run.extents.height / 2.0);
    // Taking off x_bearing puts the ink, not the pen, at left.
    TextPainter::draw(canvas, m_bold, run, left - run.extents.x_bearing, baseline, style);
    return canvas;
}

Canvas UiPainter::checkBox(bool on, const Icon& icon) const {
    const int diameter = 100;
    Canvas canvas(diameter + 6, diameter + 6 + static_cast<int>(kLip));
    const Color base = on ? green() : Color::hex(0x5B5F7D);
    buttonBody(canvas, 3, 3, diameter, diameter + kLip, diameter / 2.0, base);
    const double cx = 3 + diameter / 2.0;
    const double cy = 3 + diameter / 2.0;
    const Color shadow = base.darker(0.6).withAlpha(0.75);
    icon(canvas.context(), cx, cy + 3, diameter * 0.5, shadow);
    icon(canvas.context(), cx, cy, diameter * 0.5, on ? Color::white() : Color::white(0.55));
    if (!on) {
        // Drawn last so that the bar crosses the icon, with the same shadow offset of 3.
        icons::slash(canvas.context(), cx, cy + 3, diameter * 0.72, shadow, 9.0);
        icons::slash(canvas.context(), cx, cy, diameter * 0.72, Color::hex(0xFF5468), 9.0);
    }
    return canvas;
}

Canvas UiPainter::hand() const {
    // Drawn pointing straight up with the fingertip at the origin, then turned and moved so the
    // tip lands on the anchor point (10%, 25% from the top) of a 112 x 136 picture.
    Canvas canvas(112, 136);
    cairo_t* cr = canvas.context();
    // Leaves its translation and rotation on the context, so each use needs a save and restore
    // around it; softShadow does this for the layer. The boxes overlap and run in the same
    // direction, so a fill merges them into one shape.
    auto shape = [](cairo_t* c) {
        cairo_translate(c, 112 * 0.1, 136 * 0.25);
        cairo_rotate(c, -0.5);
        // Index finger.
        shapes::roundedRect(c, -11, 0, 22, 64, 11);
        // Palm with the folded fingers.
        shapes::roundedRect(c, -13, 40, 58, 56, 18);
        shapes::roundedRect(c, 8, 32, 20, 40, 10);
        shapes::roundedRect(c, 26, 38, 19, 36, 9.5);
        // Thumb.
        cairo_save(c);
        cairo_translate(c, -14, 58);
        cairo_rotate(c, 0.7);
        shapes::roundedRect(c, -10, -18, 20, 40, 10);
        cairo_restore(c);
    };
    auto cuff = [](cairo_t* c) {
        cairo_translate(c, 112 * 0.1, 136 * 0.25);
        cairo_rotate(c, -0.5);
        shapes::roundedRect(c, -10, 90, 52, 18, 6);
    };
    shapes::softShadow(
        canvas,
        [&](cairo_t* layer) {
            shape(layer);
            cairo_fill(layer);
        },
        Color::black(0.45), 2, 3, 4);
    cairo_save(cr);
    shape(cr);
    kInk.setSource(cr);
    cairo_set_line_width(cr, 6.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Outlines each box, inner seams included; the fill that follows covers these and leaves 3
    // pixels around the whole hand.
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // In cairo a restore does not bring back an earlier path, so the one kept by the stroke is
    // dropped before the shape is added again.
    cairo_new_path(cr);
    shape(cr);
    // The path is already fixed in place, so resetting the matrix affects just the gradient, which
    // then runs from corner to corner of the picture instead of turning with the hand.
    cairo_identity_matrix(cr);
    shapes::setLinearGradient(cr, 0, 0, 112, 136,
                              {{0.0, Color::white()}, {1.0, Color::hex(0xD9DCEC)}});
    cairo_fill(cr);
    cairo_restore(cr);
    // Creases between the index finger and the folded ones.
    cairo_save(cr);
    cairo_translate(cr, 112 * 0.1, 136 * 0.25);
    cairo_rotate(cr, -0.5);
    kInk.withAlpha(0.75).setSource(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 10, 36);
    cairo_line_to(cr, 10, 60);
    cairo_move_to(cr, 27, 42);
    cairo_line_to(cr, 27, 66);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // Comes last to cover the lower end of the palm, which reaches y = 96 while the cuff spans 90
    // to 108.
    cuff(cr);
    kInk.setSource(cr);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke_preserve(cr);
    Color::hex(0x3D8BFF).setSource(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    return canvas;
}

Canvas UiPainter::timerRing() const {
    Canvas canvas(180, 180);
    cairo_t* cr = canvas.context();
    cairo_set_line_width(cr, 20.0);
    cairo_new_path(cr);
    // A 20 pixel line on radius 76 covers 66 to 86, which stays 4 pixels inside the picture.
    cairo_arc(cr, 90, 90, 76, 0, 2 * M_PI);
    shapes::setLinearGradient(cr, 0, 0, 0, 180,
                              {{0.0, Color::hex(0x9DFF6A)}, {1.0, Color::hex(0x21C25A)}});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4.0);
    cairo_new_path(cr);
    // From 198 to 288 degrees, the upper left as y grows downwards; radius 82 keeps the shine
    // within the ring's outer part.
    cairo_arc(cr, 90, 90, 82, M_PI * 1.1, M_PI * 1.6);
    Color::white(0.55).setSource(cr);
    cairo_stroke(cr);
    return canvas;
}

Canvas UiPainter::timerTrack() const {
    Canvas canvas(200, 200);
    cairo_t* cr = canvas.context();
    shapes::circle(cr, 100, 100, 96);
    Color::hex(0x14113D, 0.9).setSource(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 22.0);
    // Shares the radius of timerRing but is 22 wide, 65 to 87, so it shows one pixel on each side
    // of a ring centred on it.
    shapes::circle(cr, 100, 100, 76);
    Color::white(0.12).setSource(cr);
    cairo_stroke(cr);
    return canvas;
}

Canvas UiPainter::pressed(const Canvas& normal) {
    // Works on a copy, so the normal picture stays as it is.
    Canvas copy = normal.copy();
    copy.darken(0.78);
    return copy;
}

Canvas UiPainter::disabled(const Canvas& normal) {
    Canvas copy = normal.copy();
    copy.grayOut(0.7);
    return copy;
}

} // namespace assetgen
