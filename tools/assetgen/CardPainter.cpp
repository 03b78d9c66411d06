// CardPainter: tile body, numbers and the special blocks' marks.
#include "CardPainter.h"

#include "Icons.h"
#include "Shapes.h"
#include "TextPainter.h"

#include <string>

namespace assetgen {

namespace {

// Tile geometry inside the 98 x 117 picture (y down). The face is the top square; the front
// edge shows below it; the last rows hold the tile's soft shadow.
constexpr double kInset = 2.0;
constexpr double kFaceTop = 2.0;
// The face covers 2 to 96 in both directions.
constexpr double kFaceSize = 94.0;
// Leaves the rows from 113 to 117 for the shadow, and shows 17 rows of front edge below the face.
constexpr double kBodyBottom = 113.0;
constexpr double kRadius = 16.0;
constexpr double kFaceCentreX = kInset + kFaceSize / 2.0;
constexpr double kFaceCentreY = kFaceTop + kFaceSize / 2.0;

// Only adds the path; the caller fills, strokes or clips it. The corner radius shrinks with the
// inset so that the curves stay parallel: an inset of 5 gives a square of 84 with radius 11.
void facePath(cairo_t* cr, double inset = 0.0) {
    shapes::roundedRect(cr, kInset + inset, kFaceTop + inset, kFaceSize - 2.0 * inset,
                        kFaceSize - 2.0 * inset, kRadius - inset);
}

// Runs from y = 14 to 113. Its top corners lie behind the face, which is painted later, so only
// the lower part shows as the front edge.
void bodyPath(cairo_t* cr) {
    shapes::roundedRect(cr, kInset, kFaceTop + 12.0, kFaceSize, kBodyBottom - kFaceTop - 12.0,
                        kRadius);
}

} // namespace

Color CardPainter::numberColor(int number) {
    // The nine faces stay apart for every viewer: each pair of face fills differs by at least
    // CIEDE2000 20 under normal vision and under deutan, protan and tritan simulation, and by at
    // least 7 in CIE L* in the game's gray-out (tests/sdl/CardFaceColoursTest.cpp measures the
    // sheet). Such a set cannot keep one lightness for all: the faces alternate light and dark
    // and pair warm with cool. Each value is set so that the drawn face, gradient and gloss
    // included, comes out with the fill that docs/assets.md lists.
    switch (number) {
    case 1:
        return Color::hex(0x959700); // olive yellow
    case 2:
        return Color::hex(0x009E7F); // sea green
    case 3:
        return Color::hex(0x7A3100); // rust orange
    case 4:
        return Color::hex(0x7B28D9); // violet
    case 5:
        return Color::hex(0x020063); // navy blue
    case 6:
        return Color::hex(0x9E8EFB); // lavender
    case 7:
        return Color::hex(0x242029); // M: charcoal
    case 8:
        return Color::hex(0x4BFCEF); // line: aqua
    case 9:
        return Color::hex(0xF4E772); // golden: pale gold
    default:
        return Color::hex(0x9AA0B5);
    }
}

CardPainter::Look CardPainter::lookOf(int number) {
    Look look;
    if (number == 10) { // hint: a white ghost
        look.faceTop = Color::white(0.55);
        look.faceBottom = Color::white(0.30);
        look.side = Color::white(0.22);
        look.outline = Color::white(0.0);
        look.gloss = 0.32;
        return look;
    }
    // A shallow gradient and a light gloss, so the face shows its own colour.
    const Color base = numberColor(number);
    look.faceTop = base.lighter(0.10);
    look.faceBottom = base.darker(0.10);
    look.side = base.darker(0.38);
    look.outline = base.darker(0.68);
    look.gloss = 0.16;
    if (number == 9) { // the metal keeps its deep gold edge
        look.side = Color::hex(0xA87000);
        look.outline = Color::hex(0x5E3D00);
    }
    return look;
}

void CardPainter::paintBody(const Canvas& canvas, const Look& look, bool dashedGhost) const {
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    if (!dashedGhost) {
        shapes::softShadow(
            canvas,
            [](cairo_t* layer) {
                shapes::roundedRect(layer, kInset + 3.0, kBodyBottom - 14.0, kFaceSize - 6.0, 14.0,
                                    7.0);
                cairo_fill(layer);
            },
            Color::black(0.45), 2, 0.0, 2.0);
        // The outline: both shapes stroked wide first, so half of it shows outside.
        look.outline.setSource(cr);
        cairo_set_line_width(cr, 3.0);
        bodyPath(cr);
        cairo_stroke(cr);
        facePath(cr);
        cairo_stroke(cr);
    }
    // The front edge, darker towards the bottom.
    bodyPath(cr);
    shapes::setLinearGradient(cr, 0.0, kFaceSize * 0.6, 0.0, kBodyBottom,
                              {{0.0, look.side.lighter(0.12)}, {1.0, look.side.darker(0.15)}});
    cairo_fill(cr);
    if (!dashedGhost) {
        // The seam between face and edge.
        look.outline.withAlpha(0.8).setSource(cr);
        cairo_set_line_width(cr, 2.0);
        facePath(cr);
        cairo_stroke(cr);
    }
    facePath(cr);
    shapes::setLinearGradient(cr, 0.0, kFaceTop, 0.0, kFaceTop + kFaceSize,
                              {{0.0, look.faceTop}, {1.0, look.faceBottom}});
    cairo_fill(cr);
    // Gloss: a soft highlight over the upper face and a bright rim along the top.
    cairo_save(cr);
    facePath(cr);
    cairo_clip(cr);
    shapes::setRadialGradient(cr, kFaceCentreX - 14.0, kFaceTop + 8.0, 70.0,
                              {{0.0, Color::white(look.gloss)}, {1.0, Color::white(0.0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    facePath(cr, 2.0);
    shapes::setLinearGradient(cr, 0.0, kFaceTop, 0.0, kFaceTop + kFaceSize,
                              {{0.0, Color::white(dashedGhost ? 0.0 : 0.7)},
                               {0.45, Color::white(0.0)},
                               {1.0, Color::black(dashedGhost ? 0.0 : 0.12)}});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (dashedGhost) {
        const double dashes[] = {9.0, 6.0};
        cairo_set_dash(cr, dashes, 2, 0.0);
        Color::white(0.95).setSource(cr);
        cairo_set_line_width(cr, 3.5);
        facePath(cr, 3.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void CardPainter::paintNumber(const Canvas& canvas, int number, const Look& look) const {
    TextStyle style;
    style.fillTop = Color::white();
    style.fillBottom = Color::hex(0xF4F4FA);
    // The digit's outline and shadow take the card's own outline colour, so they match the tile
    // without a table of their own.
    style.outline = look.outline;
    style.outlineWidth = 4.5;
    style.shadow = look.outline.withAlpha(0.6);
    style.shadowDy = 3.0;
    style.shadowBlur = 1;
    TextPainter::drawCentered(canvas, m_bold, std::to_string(number), 68.0, kFaceCentreX,
                              kFaceCentreY + 1.0, style);
}

void CardPainter::paintM(const Canvas& canvas) const {
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // A gold frame inside the face.
    facePath(cr, 5.0);
    // The frame follows the face 5 pixels in, clear of the bright rim, which ends 3.25 pixels in.
    shapes::setLinearGradient(cr, 0.0, kFaceTop, 0.0, kFaceTop + kFaceSize,
                              {{0.0, Color::hex(0xFFF0A0)}, {1.0, Color::hex(0xD08A00)}});
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A warm glow behind the letter.
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            // Drawn after the frame and before the letter, so the glow lies under the M.
            shapes::circle(layer, kFaceCentreX, kFaceCentreY, 26.0);
            cairo_fill(layer);
        },
        Color::hex(0xFF7A00, 0.55), 6);
    TextStyle style;
    style.fillTop = Color::hex(0xFFF6B8);
    style.fillBottom = Color::hex(0xFFB300);
    style.outline = Color::hex(0x3A2200);
    style.outlineWidth = 3.5;
    style.shadow = Color::black(0.7);
    style.shadowDy = 3.0;
    style.shadowBlur = 1;
    TextPainter::drawCentered(canvas, m_bold, "M", 64.0, kFaceCentreX, kFaceCentreY + 1.0, style);
    // The two sparkles sit at (79, 18) and (18, 79), opposite corners of the face, clear of the
    // letter in the middle.
    shapes::sparkle(cr, kInset + kFaceSize - 17.0, kFaceTop + 16.0, 9.0, Color::hex(0xFFE680));
    shapes::sparkle(cr, kInset + 16.0, kFaceTop + kFaceSize - 17.0, 6.0, Color::hex(0xFFE680, 0.9));
}

void CardPainter::paintLine(const Canvas& canvas) const {
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // Faint rails along the row and column the block clears.
    facePath(cr);
    // Keeps the rails inside the rounded face, as the rectangles below run to the picture's edges.
    cairo_clip(cr);
    Color::white(0.22).setSource(cr);
    cairo_rectangle(cr, 0.0, kFaceCentreY - 13.0, kWidth, 26.0);
    cairo_rectangle(cr, kFaceCentreX - 13.0, 0.0, 26.0, kFaceTop + kFaceSize);
    // Both rectangles belong to one path and are filled once, so the square where they cross is no
    // brighter than the arms. Two separate fills would add up there.
    cairo_fill(cr);
    cairo_restore(cr);
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            icons::fourWayArrows(layer, kFaceCentreX, kFaceCentreY, 72.0, Color::black(1.0), 3.5);
        },
        Color::hex(0x04475A, 0.55), 1, 0.0, 3.0);
    // The dark arrows take the extra 3.5 and the white ones drawn over them do not, which leaves a
    // dark border. The shadow above uses the same 3.5 to match it.
    icons::fourWayArrows(cr, kFaceCentreX, kFaceCentreY, 72.0, Color::hex(0x04475A), 3.5);
    icons::fourWayArrows(cr, kFaceCentreX, kFaceCentreY, 72.0, Color::white());
}

void CardPainter::paintGolden(const Canvas& canvas) const {
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    facePath(cr);
    cairo_clip(cr);
    // A diagonal shine band across the metal.
    shapes::setLinearGradient(cr, 0.0, 0.0, kWidth, kFaceSize,
                              {{0.0, Color::white(0.0)},
                               {0.30, Color::white(0.0)},
                               {0.38, Color::white(0.55)},
                               {0.46, Color::white(0.0)},
                               {0.56, Color::white(0.0)},
                               {0.60, Color::white(0.35)},
                               {0.64, Color::white(0.0)}});
    // The gradient runs from corner to corner, so its stops become slanted bands: a strong one
    // around 0.38 and a weaker one around 0.60, with clear metal between them.
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::star(layer, kFaceCentreX, kFaceCentreY + 2.0, 33.0, 15.0, 5);
            cairo_fill(layer);
        },
        Color::hex(0x6B4500, 0.6), 2, 0.0, 3.0);
    shapes::star(cr, kFaceCentreX, kFaceCentreY + 1.0, 33.0, 15.0, 5);
    // Round joins soften the star's points; mitred ones would stick out far beyond them at this
    // line width.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color::hex(0x7A4E00).setSource(cr);
    cairo_set_line_width(cr, 6.0);
    // Preserving the path lets the same star be filled next. The fill covers the inner half of the
    // 6 pixel stroke and leaves a border 3 wide.
    cairo_stroke_preserve(cr);
    shapes::setLinearGradient(cr, 0.0, kFaceCentreY - 33.0, 0.0, kFaceCentreY + 30.0,
                              {{0.0, Color::white()}, {1.0, Color::hex(0xFFE27A)}});
    cairo_fill(cr);
    cairo_restore(cr);
    shapes::sparkle(cr, kInset + kFaceSize - 16.0, kFaceTop + 15.0, 10.0, Color::white(0.95));
    shapes::sparkle(cr, kInset + 15.0, kFaceTop + kFaceSize - 16.0, 7.0, Color::white(0.85));
}

// The body comes first and the mark goes on top of it. Numbers without a case of their own get
// their digits painted on the default look.
Canvas CardPainter::card(int number) const {
    Canvas canvas(kWidth, kHeight);
    const Look look = lookOf(number);
    paintBody(canvas, look, number == 10);
    switch (number) {
    case 7:
        paintM(canvas);
        break;
    case 8:
        paintLine(canvas);
        break;
    case 9:
        paintGolden(canvas);
        break;
    // The hint card carries no mark; its dashed body is the whole picture.
    case 10:
        break;
    default:
        paintNumber(canvas, number, look);
        break;
    }
    return canvas;
}

Canvas CardPainter::whiteCard() const {
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.context();
    // The soft white layer goes under the solid shape, so only the part that spreads past the
    // silhouette is seen.
    shapes::softShadow(
        canvas,
        [](cairo_t* layer) {
            shapes::roundedRect(layer, kInset, kFaceTop, kFaceSize, kBodyBottom - kFaceTop,
                                kRadius);
            cairo_fill(layer);
        },
        Color::white(0.9), 2);
    Color::white().setSource(cr);
    // One rectangle from the top of the face (y = 2) to the bottom of the body (y = 113) stands in
    // for the two overlapping shapes of a normal card.
    shapes::roundedRect(cr, kInset, kFaceTop, kFaceSize, kBodyBottom - kFaceTop, kRadius);
    cairo_fill(cr);
    return canvas;
}

Canvas CardPainter::cell(bool light) const {
    Canvas canvas(kCellSize, kCellSize);
    cairo_t* cr = canvas.context();
    const Color base = light ? Color::hex(0x343B74) : Color::hex(0x2A3063);
    base.setSource(cr);
    // Fills the picture to its edges with an opaque colour, so neighbouring cells meet without a
    // gap around the dent.
    cairo_paint(cr);
    // A shallow dent: darker at the top edge, a faint light rim at the bottom.
    shapes::roundedRect(cr, 5.0, 5.0, kCellSize - 10.0, kCellSize - 10.0, 14.0);
    // Both ends derive from the cell's own base, so light and dark cells share the same relief.
    shapes::setLinearGradient(cr, 0.0, 5.0, 0.0, kCellSize - 5.0,
                              {{0.0, base.darker(0.16)}, {1.0, base.lighter(0.05)}});
    cairo_fill(cr);
    return canvas;
}

} // namespace assetgen
