// GameplayPainter: the game screen's decoration, gifts, trophy and chance illustrations.
#include "GameplayPainter.h"

#include "Icons.h"
#include "Shapes.h"
#include "TextPainter.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// One palette serves the whole file, and the painters derive their shades from it with lighter()
// and darker(). Changing kGold recolours the crown, the gift ribbons, the demo arrow and the
// middle of the cup's metal gradient together. kGoldInk is the dark outline that goes with them.
const Color kGold = Color::hex(0xFFC21A);
const Color kGoldLight = Color::hex(0xFFF0A0);
const Color kGoldDark = Color::hex(0xC27C00);
const Color kGoldInk = Color::hex(0x5E3600);
const Color kGiftRed = Color::hex(0xF23D5E);
const Color kGiftPurple = Color::hex(0x9B4DFF);
const Color kViolet = Color::hex(0x7C6CFF);

// One colour drives both the outline and the drop shadow, which is the same colour at 0.6 alpha,
// so a caller picks a dark shade of its own background and the lettering blends with it. The text
// size is not part of the style and is passed separately when drawing.
TextStyle whiteOutlined(const Color& outline, double width) {
    TextStyle style;
    style.fillTop = Color::white();
    style.fillBottom = Color::hex(0xFFF3D6);
    style.outline = outline;
    style.outlineWidth = width;
    style.shadow = outline.withAlpha(0.6);
    style.shadowDy = 3.0;
    style.shadowBlur = 1;
    return style;
}

} // namespace

Canvas GameplayPainter::background() const {
    // Stretched over the whole screen, so a small gradient is enough.
    Canvas canvas(64, 256);
    // The colour changes with y alone, so widening the 64 pixel picture loses nothing. The middle
    // stop falls at 0.45 * 256, about y = 115. All stops are opaque, so the paint leaves no
    // transparent pixel.
    cairo_t* cr = canvas.context();
    shapes::setLinearGradient(
        cr, 0, 0, 0, 256,
        {{0.0, Color::hex(0x34307E)}, {0.45, Color::hex(0x211F5C)}, {1.0, Color::hex(0x120F33)}});
    cairo_paint(cr);
    return canvas;
}

// Paints three layers in order: a solid violet tile, a bevel just inside its edge and a thin dark
// outline over both. The middle stays filled rather than cut out. Centred on it, the 603 pixel
// plate leaves a rim of (623 - 603) / 2 = 10 pixels.
Canvas GameplayPainter::boardFrame() const {
    Canvas canvas(623, 623);
    cairo_t* cr = canvas.context();
    shapes::roundedRect(cr, 0.5, 0.5, 622, 622, 36);
    shapes::setLinearGradient(
        cr, 0, 0, 0, 623,
        {{0.0, kViolet.lighter(0.35)}, {0.5, kViolet}, {1.0, kViolet.darker(0.3)}});
    cairo_fill(cr);
    // A bevel: light on the top edge, dark on the bottom.
    shapes::roundedRect(cr, 3, 3, 617, 617, 33);
    // The two zero-alpha stops keep the bevel off the long sides: the light is gone by 0.15 * 623,
    // about y = 93, and the dark starts at about y = 530. The 4 pixel stroke is centred on a path
    // inset by 3, so it covers the band from 1 to 5 pixels in from the edge.
    shapes::setLinearGradient(cr, 0, 0, 0, 623,
                              {{0.0, Color::white(0.6)},
                               {0.15, Color::white(0.0)},
                               {0.85, Color::black(0.0)},
                               {1.0, Color::black(0.35)}});
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    shapes::roundedRect(cr, 0.5, 0.5, 622, 622, 36);
    kViolet.darker(0.65).setSource(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas;
}

Canvas GameplayPainter::boardPlate() const {
    Canvas canvas(603, 603);
    cairo_t* cr = canvas.context();
    shapes::roundedRect(cr, 0, 0, 603, 603, 24);
    Color::hex(0x161942).setSource(cr);
    cairo_fill(cr);
    // Inner shadow along the top edge: the plate sits inside the frame.
    cairo_save(cr);
    // The clip must be in place before the paint below, which covers the whole canvas and would
    // otherwise darken the transparent corners outside the rounded plate. Past y = 30 the gradient
    // stays at its last stop, which has zero alpha, so the rest of the plate keeps its colour.
    shapes::roundedRect(cr, 0, 0, 603, 603, 24);
    cairo_clip(cr);
    shapes::setLinearGradient(cr, 0, 0, 0, 30,
                              {{0.0, Color::black(0.5)}, {1.0, Color::black(0.0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    return canvas;
}

// The panel is translucent, and its rim runs from dark at the top to light at the bottom, the
// reverse of boardFrame's bevel, so it reads as a hollow and not as a raised tile. The rim path is
// inset by 1 and its radius drops from 32 to 31 to keep the corners concentric with the fill.
Canvas GameplayPainter::hold() const {
    Canvas canvas(200, 176);
    cairo_t* cr = canvas.context();
    shapes::roundedRect(cr, 4, 4, 192, 168, 32);
    shapes::setLinearGradient(
        cr, 0, 4, 0, 172, {{0.0, Color::hex(0x0C0A2A, 0.45)}, {1.0, Color::hex(0x0C0A2A, 0.25)}});
    cairo_fill(cr);
    shapes::roundedRect(cr, 5, 5, 190, 166, 31);
    shapes::setLinearGradient(
        cr, 0, 5, 0, 171,
        {{0.0, Color::black(0.3)}, {0.5, Color::white(0.06)}, {1.0, Color::white(0.22)}});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return canvas;
}

// The bar's shape starts at y = -40, so its upper rounded corners fall off the canvas and just the
// lower two show. Its bottom edge is at -40 + 180 = 140, which leaves 10 pixels of the 150 for the
// shadow.
Canvas GameplayPainter::topBar() const {
    Canvas canvas(640, 150);
    cairo_t* cr = canvas.context();
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::roundedRect(layer, 12, -40, 616, 178, 40);
            cairo_fill(layer);
        },
        Color::black(0.45), 3, 0, 4);
    shapes::roundedRect(cr, 10, -40, 620, 180, 40);
    shapes::setLinearGradient(cr, 0, 0, 0, 140,
                              {{0.0, Color::hex(0x100D35)}, {1.0, Color::hex(0x29246E)}});
    cairo_fill(cr);
    // The path is inset by half the 3 pixel stroke so that the stroke's outer edge meets the
    // bar's: 11.5 - 1.5 = 10 on the left and 138.5 + 1.5 = 140 at the bottom. The radius shrinks
    // by the same 1.5. A change of the line width has to change all of these.
    shapes::roundedRect(cr, 11.5, -40, 617, 178.5, 38.5);
    // The gradient is fully transparent down to y = 90, so the rim light fades in along the lower
    // 50 pixels and the sides above stay plain.
    shapes::setLinearGradient(cr, 0, 90, 0, 140,
                              {{0.0, kViolet.withAlpha(0.0)}, {1.0, kViolet.lighter(0.3)}});
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    return canvas;
}

Canvas GameplayPainter::scoreBackground() const {
    Canvas canvas(260, 84);
    cairo_t* cr = canvas.context();
    // The radius is half the height, 80 / 2 = 40, which turns the ends into half circles. The rim
    // below keeps that relation with 78 and 39, and its 2 pixel stroke ends exactly at the fill's
    // edge.
    shapes::roundedRect(cr, 2, 2, 256, 80, 40);
    shapes::setLinearGradient(
        cr, 0, 2, 0, 82, {{0.0, Color::hex(0x07061C, 0.75)}, {1.0, Color::hex(0x15124A, 0.6)}});
    cairo_fill(cr);
    shapes::roundedRect(cr, 3, 3, 254, 78, 39);
    shapes::setLinearGradient(
        cr, 0, 3, 0, 81,
        {{0.0, Color::black(0.4)}, {0.6, Color::white(0.0)}, {1.0, Color::white(0.3)}});
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    return canvas;
}

Canvas GameplayPainter::bestBackground() const {
    Canvas canvas(220, 56);
    cairo_t* cr = canvas.context();
    shapes::roundedRect(cr, 2, 2, 216, 52, 26);
    Color::hex(0x07061C, 0.55).setSource(cr);
    cairo_fill(cr);
    shapes::roundedRect(cr, 3, 3, 214, 50, 25);
    shapes::setLinearGradient(cr, 0, 3, 0, 53,
                              {{0.0, Color::black(0.3)}, {1.0, Color::white(0.22)}});
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // The crown that marks the best score, at the left end.
    icons::crown(cr, 30, 30, 34, kGoldInk);
    // The same crown again, 2 pixels higher and in gold, so the dark one drawn first stays visible
    // as a lower edge. Swapping the two calls would hide the gold.
    icons::crown(cr, 30, 28, 34, kGold);
    return canvas;
}

Canvas GameplayPainter::newBestBadge() const {
    Canvas canvas(220, 72);
    cairo_t* cr = canvas.context();
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::roundedRect(layer, 6, 8, 208, 58, 29);
            cairo_fill(layer);
        },
        Color::black(0.45), 2, 0, 3);
    shapes::roundedRect(cr, 6, 5, 208, 58, 29);
    shapes::setLinearGradient(cr, 0, 5, 0, 63,
                              {{0.0, Color::hex(0xFFB23D)}, {1.0, Color::hex(0xFF4F7B)}});
    // The path is kept after the fill because the stroke below outlines the same pill; a plain
    // cairo_fill would clear it and the stroke would draw nothing.
    cairo_fill_preserve(cr);
    Color::hex(0x7A1033).setSource(cr);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // The text is centred on the pill, not on the canvas: 6 + 208 / 2 = 110 and 5 + 58 / 2 = 34.
    // Moving the pill means moving these numbers too.
    TextPainter::drawCentered(canvas, m_bold, "NEW BEST!", 27, 110, 34,
                              whiteOutlined(Color::hex(0x7A1033), 2.5), 180);
    return canvas;
}

// Unlike the badge, this label has no plate behind it, so the thick outline and the shadow have to
// separate the letters from whatever it is shown on. The sparkles are drawn first and lie under
// the text where they meet.
Canvas GameplayPainter::newBestLabel() const {
    Canvas canvas(300, 96);
    cairo_t* cr = canvas.context();
    shapes::sparkle(cr, 22, 30, 16, kGoldLight);
    shapes::sparkle(cr, 280, 62, 14, kGoldLight);
    TextStyle style;
    style.fillTop = Color::hex(0xFFF8C8);
    style.fillBottom = Color::hex(0xFFB000);
    style.outline = kGoldInk;
    style.outlineWidth = 4.0;
    style.shadow = Color::black(0.55);
    style.shadowDy = 4.0;
    style.shadowBlur = 2;
    TextPainter::drawCentered(canvas, m_bold, "NEW BEST", 52, 150, 48, style, 240);
    return canvas;
}

Canvas GameplayPainter::tutorialBackground() const {
    Canvas canvas(600, 150);
    cairo_t* cr = canvas.context();
    // Puts the rounded box and its downward tail into one path, used for the shadow and then for
    // the face. The tail starts at y = 118, 4 pixels above the box's bottom edge at 6 + 116 = 122,
    // so the two overlap. Under cairo's default winding rule both outlines must run in the same
    // direction, or the overlap would become a hole.
    auto bubble = [](cairo_t* c) {
        shapes::roundedRect(c, 8, 6, 584, 116, 34);
        shapes::polygon(c, {{276, 118}, {324, 118}, {300, 144}});
    };
    shapes::softShadow(
        canvas,
        [&](cairo_t* layer) {
            bubble(layer);
            cairo_fill(layer);
        },
        Color::black(0.4), 2, 0, 3);
    // The face is slightly transparent, so box and tail are filled in one go; two separate fills
    // would show a denser strip where they overlap.
    bubble(cr);
    shapes::setLinearGradient(cr, 0, 6, 0, 144,
                              {{0.0, Color::white(0.97)}, {1.0, Color::hex(0xE4E1FF, 0.95)}});
    cairo_fill(cr);
    return canvas;
}

Canvas GameplayPainter::rotateIcon() const {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.context();
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::circle(layer, 32, 33, 27);
            cairo_fill(layer);
        },
        Color::black(0.5), 2, 0, 2);
    shapes::circle(cr, 32, 32, 27);
    shapes::setLinearGradient(cr, 0, 5, 0, 59,
                              {{0.0, Color::white(0.98)}, {1.0, Color::hex(0xDAD6FF, 0.95)}});
    cairo_fill(cr);
    icons::rotateArrows(cr, 32, 32, 40, Color::hex(0x4B3BD0));
    return canvas;
}

// Draws the box without its lid, from `top` downwards and centred on cx. Line width, corner radius
// and ribbon all follow from the width, so the gift keeps its look at different sizes. The outline
// has a floor of 2 pixels: a width of 120 gives 4.2, while widths below about 57 get 2.
void GameplayPainter::paintGiftBody(cairo_t* cr, double cx, double top, double width, double height,
                                    const Color& body, const Color& ribbon) const {
    const double left = cx - width / 2.0;
    const double line = std::max(2.0, width * 0.035);
    shapes::roundedRect(cr, left, top, width, height, width * 0.1);
    shapes::setLinearGradient(cr, left, 0, left + width, 0,
                              {{0.0, body.lighter(0.2)}, {0.6, body}, {1.0, body.darker(0.25)}});
    cairo_fill_preserve(cr);
    body.darker(0.6).setSource(cr);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // The ribbon and the shade are clipped to the inside of the outline: square ends would
    // cover its rounded corners.
    cairo_save(cr);
    // The inner path is inset by half the outline, and its radius shrinks by the same amount. For
    // a width of 120 that is 12 - 2.1 = 9.9. The radius stays positive as long as the width is
    // above 10, where the 2 pixel floor would use it up.
    shapes::roundedRect(cr, left + line / 2.0, top + line / 2.0, width - line, height - line,
                        width * 0.1 - line / 2.0);
    cairo_clip(cr);
    const double band = width * 0.2;
    cairo_rectangle(cr, cx - band / 2.0, top + line / 2.0, band, height - line);
    shapes::setLinearGradient(cr, cx - band / 2.0, 0, cx + band / 2.0, 0,
                              {{0.0, ribbon.lighter(0.3)}, {1.0, ribbon.darker(0.1)}});
    cairo_fill(cr);
    // Shade under the lid.
    cairo_rectangle(cr, left + line / 2.0, top + line / 2.0, width - line, height * 0.12);
    Color::black(0.18).setSource(cr);
    cairo_fill(cr);
    // Dropping the clip matters to the caller: paintGift draws the wider lid on the same context
    // straight afterwards, and it would be cut off at the body's sides.
    cairo_restore(cr);
}

// Builds the lid upwards from its lower edge, `bottom`, with the bow above it. `width` is the
// body's width, not the lid's: for 120 the lid is 134.4 wide and 36 tall. The caller must leave
// room above for the bow. Parts are painted back to front: loops, knot, lid, ribbon, shine.
void GameplayPainter::paintGiftLid(cairo_t* cr, double cx, double bottom, double width,
                                   const Color& body, const Color& ribbon) const {
    const double lidWidth = width * 1.12;
    const double lidHeight = width * 0.3;
    const double left = cx - lidWidth / 2.0;
    const double top = bottom - lidHeight;
    const double line = std::max(2.0, width * 0.035);
    // The bow: two loops and a knot above the lid.
    for (const double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * width * 0.2, top - width * 0.13);
        cairo_rotate(cr, side * -0.45);
        cairo_scale(cr, 1.0, 0.62);
        shapes::circle(cr, 0, 0, width * 0.22);
        // The transform is undone before filling and stroking. Cairo has already stored the path
        // as transformed, so the loop stays a tilted ellipse, while the pen is no longer squashed
        // and the outline has an even width.
        cairo_restore(cr);
        ribbon.setSource(cr);
        cairo_fill_preserve(cr);
        ribbon.darker(0.55).setSource(cr);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        // A smaller and flatter ellipse at the same place and tilt, in a darker shade, makes the
        // opening of the loop. Its position and angle must match those of the loop above.
        cairo_save(cr);
        cairo_translate(cr, cx + side * width * 0.2, top - width * 0.13);
        cairo_rotate(cr, side * -0.45);
        cairo_scale(cr, 1.0, 0.5);
        shapes::circle(cr, 0, 0, width * 0.1);
        cairo_restore(cr);
        ribbon.darker(0.3).setSource(cr);
        cairo_fill(cr);
    }
    // The knot covers the inner ends of the loops. Its centre is 0.06 widths above the lid and its
    // radius is 0.1, so its lowest part reaches below the lid's top edge, where the lid painted
    // next hides it.
    shapes::circle(cr, cx, top - width * 0.06, width * 0.1);
    ribbon.lighter(0.15).setSource(cr);
    cairo_fill_preserve(cr);
    ribbon.darker(0.55).setSource(cr);
    // No width is set here: the one set in the bow loop is still in force, for this stroke and for
    // the lid's outline below. Both restores in the loop leave it as it is.
    cairo_stroke(cr);
    shapes::roundedRect(cr, left, top, lidWidth, lidHeight, width * 0.07);
    shapes::setLinearGradient(cr, 0, top, 0, bottom,
                              {{0.0, body.lighter(0.3)}, {1.0, body.darker(0.05)}});
    cairo_fill_preserve(cr);
    body.darker(0.6).setSource(cr);
    cairo_stroke(cr);
    const double band = width * 0.22;
    cairo_rectangle(cr, cx - band / 2.0, top + line / 2.0, band, lidHeight - line);
    shapes::setLinearGradient(cr, 0, top, 0, bottom, {{0.0, ribbon.lighter(0.35)}, {1.0, ribbon}});
    cairo_fill(cr);
    shapes::roundedRect(cr, left + line, top + line, lidWidth - 2 * line, lidHeight * 0.35,
                        width * 0.05);
    Color::white(0.3).setSource(cr);
    cairo_fill(cr);
}

void GameplayPainter::paintGift(const Canvas& canvas, double cx, double cy, double width,
                                const Color& body, const Color& ribbon) const {
    cairo_t* cr = canvas.context();
    // The whole gift is about 1.05 widths tall: bow, lid, body.
    const double bodyHeight = width * 0.62;
    const double bodyTop = cy - width * 0.02;
    // The shadow shape is one box as wide as the lid, 1.12 widths, reaching from lid height to the
    // body's bottom; the bow casts none. The integer after the colour is truncated and kept at 1
    // or more: a width of 66 gives 1 and a width of 104 gives 3.
    shapes::softShadow(
        canvas,
        [&](cairo_t* layer) {
            shapes::roundedRect(layer, cx - width * 0.56, bodyTop - width * 0.3, width * 1.12,
                                bodyHeight + width * 0.3, width * 0.1);
            cairo_fill(layer);
        },
        Color::black(0.45), std::max(1, static_cast<int>(width * 0.03)), 0, width * 0.03);
    // The body has to come before the lid. The lid's lower edge sits 0.04 widths below the body's
    // top, so it covers the seam; for a width of 104 the overlap is about 4 pixels.
    paintGiftBody(cr, cx, bodyTop, width, bodyHeight, body, ribbon);
    paintGiftLid(cr, cx, bodyTop + width * 0.04, width, body, ribbon);
}

void GameplayPainter::paintPlayBadge(const Canvas& canvas, double cx, double cy,
                                     double radius) const {
    cairo_t* cr = canvas.context();
    shapes::circle(cr, cx, cy, radius);
    Color::hex(0x0F5E1F).setSource(cr);
    cairo_fill(cr);
    // The lighter disc is a fixed 2.5 pixels smaller, so the dark rim has the same thickness at
    // every badge size. The radius must be greater than 2.5.
    shapes::circle(cr, cx, cy, radius - 2.5);
    shapes::setLinearGradient(cr, 0, cy - radius, 0, cy + radius,
                              {{0.0, Color::hex(0x8CF06A)}, {1.0, Color::hex(0x25B540)}});
    cairo_fill(cr);
    // The triangle is shifted right by 0.08 of the radius, 1.6 pixels for a radius of 20, because
    // a triangle centred by its bounds looks too far left in a circle.
    icons::play(cr, cx + radius * 0.08, cy, radius * 1.05, Color::white());
}

Canvas GameplayPainter::giftBadge() const {
    Canvas canvas(96, 96);
    // The gift sits up and to the left of the canvas centre to make room for the play badge, which
    // reaches 72 + 17 = 89 across and 74 + 17 = 91 down, inside the 96 pixels.
    paintGift(canvas, 46, 50, 66, kGiftRed, kGold);
    paintPlayBadge(canvas, 72, 74, 17);
    return canvas;
}

Canvas GameplayPainter::giftSlotBox() const {
    Canvas canvas(120, 120);
    // The shadow helper serves as a glow here: a bright colour with no offset passed, painted
    // before the gift so that it shows around it.
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::circle(layer, 60, 58, 44);
            cairo_fill(layer);
        },
        Color::hex(0xFFD84A, 0.6), 6);
    paintGift(canvas, 58, 62, 80, kGiftPurple, kGold);
    paintPlayBadge(canvas, 92, 92, 20);
    return canvas;
}

Canvas GameplayPainter::giftGauge(bool filled) const {
    Canvas canvas(150, 150);
    if (filled) {
        paintGift(canvas, 75, 82, 104, kGiftRed, kGold);
        return canvas;
    }
    // The same silhouette, dark, so the filling gift rises over it.
    Canvas shape(150, 150);
    // Position and width must equal those of the filled picture above, or the two would not line
    // up when laid over each other. The gift is drawn on its own canvas so that it is recoloured
    // as a whole and then painted once at 0.75 alpha, which keeps its overlapping parts evenly
    // transparent.
    paintGift(shape, 75, 82, 104, kGiftRed, kGold);
    shape.grayOut(1.0);
    shape.darken(0.35);
    canvas.paint(shape, 0, 0, 1.0, 0.75);
    return canvas;
}

Canvas GameplayPainter::giftBoxLid() const {
    Canvas canvas(160, 160);
    // This picture and giftBoxBottom share the canvas size, the centre x and the width, so drawn
    // at the same position they form a closed box. The lid ends at y = 80 and the body starts at y
    // = 74, which gives a 6 pixel overlap. Change the two together.
    paintGiftLid(canvas.context(), 80, 80, 120, kGiftRed, kGold);
    return canvas;
}

Canvas GameplayPainter::giftBoxBottom() const {
    Canvas canvas(160, 160);
    paintGiftBody(canvas.context(), 80, 74, 120, 80, kGiftRed, kGold);
    return canvas;
}

// All coordinates are in a 240 x 264 design space that the context scales, so one drawing serves
// both cup sizes. The outline is worked out in output pixels first, with a floor of 2, so that it
// does not become too thin on the small cup.
void GameplayPainter::paintCup(const Canvas& canvas, double scale) const {
    cairo_t* cr = canvas.context();
    const double lineWidth = std::max(2.0, 5.0 * scale);
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    auto bowl = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 44, 22);
        cairo_line_to(c, 196, 22);
        cairo_curve_to(c, 198, 110, 170, 150, 132, 164);
        cairo_line_to(c, 108, 164);
        cairo_curve_to(c, 70, 150, 42, 110, 44, 22);
        cairo_close_path(c);
    };
    // Sets a left-to-right gradient over the given x range with its highlight a quarter of the way
    // in. Each metal part passes its own edges, so the light falls on the same side of them all.
    auto metal = [&](double x0, double x1) {
        shapes::setLinearGradient(
            cr, x0, 0, x1, 0,
            {{0.0, kGoldDark}, {0.25, kGoldLight}, {0.5, kGold}, {1.0, kGoldDark}});
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Handles behind the bowl.
    for (const double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 120 + side * 78, 62);
        cairo_scale(cr, 1.0, 1.15);
        cairo_arc(cr, 0, 0, 30, side < 0 ? M_PI * 0.5 : -M_PI * 0.5,
                  side < 0 ? M_PI * 1.5 : M_PI * 0.5);
        cairo_restore(cr);
        cairo_set_line_width(cr, 16.0);
        kGoldInk.setSource(cr);
        // The handle is stroked twice along one path: 16 units of dark, then 9 units of metal on
        // top, which leaves an edge of (16 - 9) / 2 = 3.5 units on both sides. The path must be
        // preserved for the second stroke.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 9.0);
        metal(120 + side * 78 - 30, 120 + side * 78 + 30);
        cairo_stroke(cr);
    }
    // Stem and base.
    shapes::roundedRect(cr, 104, 160, 32, 42, 6);
    metal(104, 136);
    cairo_fill_preserve(cr);
    kGoldInk.setSource(cr);
    // The context is scaled, so the pixel width is divided by the scale again. At a scale of 1/3,
    // 5 / 3 is raised to 2 pixels, which is 6 design units; at full size it is 5. This width stays
    // in force for the outlines of the base, bowl and lip that follow.
    cairo_set_line_width(cr, lineWidth / scale);
    cairo_stroke(cr);
    shapes::roundedRect(cr, 76, 196, 88, 20, 8);
    metal(76, 164);
    cairo_fill_preserve(cr);
    kGoldInk.setSource(cr);
    cairo_stroke(cr);
    // The parts are stacked with small overlaps that hide the joints: the stem ends at 202 under a
    // collar that starts at 196, and the collar ends at 216 under this plinth, which starts at
    // 214.
    shapes::roundedRect(cr, 58, 214, 124, 36, 8);
    shapes::setLinearGradient(cr, 0, 214, 0, 250,
                              {{0.0, Color::hex(0x8A3FD8)}, {1.0, Color::hex(0x4A1E8A)}});
    cairo_fill_preserve(cr);
    Color::hex(0x22093F).setSource(cr);
    cairo_stroke(cr);
    shapes::roundedRect(cr, 92, 224, 56, 16, 4);
    metal(92, 148);
    cairo_fill(cr);
    // The bowl with a star on it and a shine.
    bowl(cr);
    metal(44, 196);
    cairo_fill_preserve(cr);
    kGoldInk.setSource(cr);
    cairo_stroke(cr);
    cairo_save(cr);
    // The stroke above consumed the path, so the bowl is built again, this time as a clip that
    // keeps the curved shine from spilling outside it.
    bowl(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 66, 22);
    cairo_curve_to(cr, 64, 80, 78, 120, 104, 150);
    cairo_line_to(cr, 90, 150);
    cairo_curve_to(cr, 62, 120, 52, 80, 54, 22);
    cairo_close_path(cr);
    Color::white(0.5).setSource(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // The lip runs from y = 14 to 30 and is wider than the bowl, so it covers the bowl's flat top
    // edge at y = 22. It has to be painted after the bowl and its shine.
    shapes::roundedRect(cr, 38, 14, 164, 16, 8);
    metal(38, 202);
    cairo_fill_preserve(cr);
    kGoldInk.setSource(cr);
    cairo_stroke(cr);
    shapes::star(cr, 122, 84, 30, 13, 5);
    kGoldDark.setSource(cr);
    cairo_fill(cr);
    shapes::star(cr, 120, 82, 30, 13, 5);
    shapes::setLinearGradient(cr, 0, 52, 0, 112,
                              {{0.0, Color::white()}, {1.0, Color::hex(0xFFE58A)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

Canvas GameplayPainter::cup(bool small) const {
    if (small) {
        Canvas canvas(80, 88);
        // 80 x 88 is exactly a third of 240 x 264, so the design fills both canvases alike. The
        // small cup goes without the sparkles, which are added after paintCup on the large one.
        paintCup(canvas, 80.0 / 240.0);
        return canvas;
    }
    Canvas canvas(240, 264);
    paintCup(canvas, 1.0);
    cairo_t* cr = canvas.context();
    shapes::sparkle(cr, 26, 40, 16, Color::white(0.95));
    shapes::sparkle(cr, 214, 150, 12, Color::white(0.9));
    shapes::sparkle(cr, 200, 12, 9, Color::white(0.85));
    return canvas;
}

Canvas GameplayPainter::ribbon() const {
    Canvas canvas(460, 124);
    cairo_t* cr = canvas.context();
    const Color front = Color::hex(0xE8283F);
    const Color back = front.darker(0.45);
    for (const double side : {-1.0, 1.0}) {
        // `side` mirrors the tail about x = 230. The outer ends lie at 4 and 456 and the inner
        // ones at 90 and 370, under the band that is painted later from 60 to 400. The notch is
        // cut 24 pixels in from the outer end.
        const double outer = 230 + side * 226;
        const double inner = 230 + side * 140;
        shapes::polygon(
            cr, {{inner, 40}, {outer, 40}, {outer - side * 24, 74}, {outer, 108}, {inner, 108}});
        back.setSource(cr);
        cairo_fill(cr);
        // The fold where the tail meets the band.
        shapes::polygon(cr,
                        {{230 + side * 170, 94}, {230 + side * 140, 108}, {230 + side * 140, 94}});
        back.darker(0.4).setSource(cr);
        cairo_fill(cr);
    }
    auto band = [](cairo_t* c) {
        cairo_new_sub_path(c);
        // A cubic curve goes three quarters of the way to its two control points when they share a
        // height, so the top edge rises from 24 to 12 in the middle, not to 8, and the bottom edge
        // from 94 to 82. Both edges use the same 16 pixel offset, which keeps the band equally
        // tall.
        cairo_move_to(c, 60, 24);
        cairo_curve_to(c, 160, 8, 300, 8, 400, 24);
        cairo_line_to(c, 400, 94);
        cairo_curve_to(c, 300, 78, 160, 78, 60, 94);
        cairo_close_path(c);
    };
    shapes::softShadow(
        canvas,
        [&](cairo_t* layer) {
            band(layer);
            cairo_fill(layer);
        },
        Color::black(0.4), 2, 0, 4);
    band(cr);
    shapes::setLinearGradient(cr, 0, 10, 0, 94, {{0.0, front.lighter(0.3)}, {1.0, front}});
    cairo_fill_preserve(cr);
    front.darker(0.6).setSource(cr);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    TextPainter::drawCentered(canvas, m_bold, "NEW RECORD!", 40, 230, 51,
                              whiteOutlined(front.darker(0.6), 3.0), 300);
    return canvas;
}

Canvas GameplayPainter::chanceRays() const {
    Canvas canvas(320, 320);
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen wedges, 22.5 degrees apart. Each spans 0.22 radians, about 12.6 degrees; a half
        // width of pi / 16, about 0.196, would make neighbours touch and the rays would merge into
        // a disc.
        const double angle = i * M_PI / 8.0;
        cairo_move_to(cr, 160, 160);
        cairo_arc(cr, 160, 160, 160, angle - 0.11, angle + 0.11);
        cairo_close_path(cr);
    }
    // The wedges become a clip, so one radial gradient colours all the rays together. It reaches
    // zero alpha at radius 160, the canvas edge, and no ray ends in a hard cut.
    cairo_clip(cr);
    shapes::setRadialGradient(cr, 160, 160, 160,
                              {{0.0, Color::hex(0xFFF3B0, 0.9)},
                               {0.6, Color::hex(0xFFD040, 0.35)},
                               {1.0, Color::hex(0xFFB000, 0.0)}});
    cairo_paint(cr);
    // The clip has to go before the second gradient, which is a round glow over the centre and
    // would otherwise show through the wedges alone.
    cairo_restore(cr);
    shapes::setRadialGradient(
        cr, 160, 160, 110, {{0.0, Color::hex(0xFFF8D0, 0.85)}, {1.0, Color::hex(0xFFD040, 0.0)}});
    cairo_paint(cr);
    return canvas;
}

void GameplayPainter::paintMiniBoard(const Canvas& canvas, double left, double top, int columns,
                                     int rows, double cellSize) const {
    cairo_t* cr = canvas.context();
    // `left` and `top` are the corner of the first cell; the violet frame extends 6 pixels beyond
    // the cells on all sides. Three columns by two rows of 56 give a frame of 180 x 124, so
    // callers must leave that margin on the canvas.
    shapes::roundedRect(cr, left - 6, top - 6, columns * cellSize + 12, rows * cellSize + 12, 12);
    kViolet.setSource(cr);
    cairo_fill(cr);
    const Canvas light = m_cards.cell(true);
    const Canvas dark = m_cards.cell(false);
    const double scale = cellSize / CardPainter::kCellSize;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // An even sum of column and row takes the light cell, so the top-left one is light.
            // The two cell pictures are made once, before the loops, and reused.
            canvas.paint((column + row) % 2 == 0 ? light : dark, left + column * cellSize,
                         top + row * cellSize, scale);
        }
    }
}

void GameplayPainter::paintCard(const Canvas& canvas, int number, double cx, double cellCentreY,
                                double cellSize, double alpha) const {
    // A card's picture centre sits 10 points (scaled) above its cell's centre.
    const Canvas card = m_cards.card(number);
    const double scale = cellSize / 97.5;
    // With a cell of 56 the scale is about 0.574 and the card about 67 tall: it ends almost level
    // with the cell's bottom and rises some 11 pixels into the row above. Callers therefore draw
    // rows from top to bottom, so that a card covers the front edge of the one above it.
    canvas.paint(card, cx - card.width() * scale / 2.0,
                 cellCentreY - 10.0 * scale - card.height() * scale / 2.0, scale, alpha);
}

Canvas GameplayPainter::chanceGoldDemo() const {
    // A golden piece coming down onto occupied cells: it may land on top of them.
    Canvas canvas(280, 250);
    const double cell = 56.0;
    const double left = 56.0;
    const double top = 110.0;
    paintMiniBoard(canvas, left, top, 3, 2, cell);
    const int numbers[2][3] = {{3, 5, 0}, {2, 4, 1}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (numbers[row][column] != 0) {
                paintCard(canvas, numbers[row][column], left + (column + 0.5) * cell,
                          top + (row + 0.5) * cell, cell);
            }
        }
    }
    cairo_t* cr = canvas.context();
    // A chunky arrow beside the piece, pointing down at the cells it will cover.
    const std::vector<shapes::Point> arrow = {{214, 24}, {238, 24}, {238, 64}, {254, 64},
                                              {226, 96}, {198, 64}, {214, 64}};
    shapes::polygon(cr, arrow);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6.0);
    kGoldInk.setSource(cr);
    // The 6 pixel stroke goes first and the fill covers its inner half, leaving a 3 pixel outline
    // and the arrow at its full size.
    cairo_stroke_preserve(cr);
    shapes::setLinearGradient(cr, 0, 24, 0, 96, {{0.0, kGoldLight}, {1.0, kGold}});
    cairo_fill(cr);
    // The two golden cards hover 8 pixels to the right of the first two columns. With their centre
    // line at y = 46 they end near y = 74, clear of the upper row's cards, which begin near y =
    // 99.
    paintCard(canvas, 9, left + 0.5 * cell + 8, 46, cell, 1.0);
    paintCard(canvas, 9, left + 1.5 * cell + 8, 46, cell, 1.0);
    shapes::sparkle(cr, 40, 28, 12, Color::white());
    shapes::sparkle(cr, 196, 20, 9, Color::white(0.9));
    return canvas;
}

Canvas GameplayPainter::chanceLineDemo() const {
    // A line block clearing its row and its column.
    Canvas canvas(280, 280);
    const double cell = 48.0;
    const double left = 20.0;
    const double top = 20.0;
    paintMiniBoard(canvas, left, top, 5, 5, cell);
    cairo_t* cr = canvas.context();
    // The row and the column the line block clears, lit.
    CardPainter::numberColor(8).withAlpha(0.45).setSource(cr);
    // Both strips go into one path with a single fill, so the cell where they cross is tinted
    // once; two fills at 0.45 alpha would make it darker. The strips are painted before the cards
    // and so tint the cells, not the numbers.
    cairo_rectangle(cr, left, top + 2 * cell, 5 * cell, cell);
    cairo_rectangle(cr, left + 2 * cell, top, cell, 5 * cell);
    cairo_fill(cr);
    // The third row and the third column are full and cross at the 8 in the middle. The two 1s lie
    // outside both strips, as pieces that the clearing does not touch.
    const int numbers[5][5] = {
        {0, 0, 4, 0, 0}, {0, 1, 2, 0, 0}, {3, 5, 8, 6, 2}, {0, 0, 3, 1, 0}, {0, 0, 5, 0, 0}};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (numbers[row][column] != 0) {
                paintCard(canvas, numbers[row][column], left + (column + 0.5) * cell,
                          top + (row + 0.5) * cell, cell);
            }
        }
    }
    return canvas;
}

} // namespace assetgen
