// Icons: pictogram paths.
#include "Icons.h"

#include "Shapes.h"

#include <cmath>

namespace assetgen::icons {

namespace {

// An arrow head whose tip is at (x, y) pointing along `angle` (radians).
void arrowHead(cairo_t* cr, double x, double y, double angle, double length, double halfWidth) {
    // The base centre lies `length` behind the tip, and (nx, ny) is the direction turned a quarter
    // turn and scaled to `halfWidth`. With angle 0 the base corners are (x - length, y +
    // halfWidth) and (x - length, y - halfWidth). The function only builds the path, so the caller
    // must stroke or fill it.
    const double backX = x - std::cos(angle) * length;
    const double backY = y - std::sin(angle) * length;
    const double nx = -std::sin(angle) * halfWidth;
    const double ny = std::cos(angle) * halfWidth;
    shapes::polygon(cr, {{x, y}, {backX + nx, backY + ny}, {backX - nx, backY - ny}});
}

// Strokes an open arc and fills an arrow head continuing it past its end.
void arcArrow(cairo_t* cr, double cx, double cy, double radius, double from, double to,
              double width) {
    // cairo_arc draws a line from the current point to the start of the arc if there is one, so a
    // leftover path would add a stray spoke.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, from, to);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    // At the end the arc runs along (-sin, cos) (angles grow clockwise on screen).
    const double endX = cx + radius * std::cos(to);
    const double endY = cy + radius * std::sin(to);
    const double tangentX = -std::sin(to);
    const double tangentY = std::cos(to);
    // The head is added beyond `to`: its base lies across the radius at the arc's end, 2.7 line
    // widths wide, and its tip is 1.6 widths further along the tangent. Callers must leave that
    // much free angle after `to`.
    const double length = width * 1.6;
    const double halfWidth = width * 1.35;
    shapes::polygon(cr, {{endX + tangentX * length, endY + tangentY * length},
                         {endX + std::cos(to) * halfWidth, endY + std::sin(to) * halfWidth},
                         {endX - std::cos(to) * halfWidth, endY - std::sin(to) * halfWidth}});
    cairo_fill(cr);
}

} // namespace

// The arc sweeps 1.45 pi, about 261 degrees clockwise, from the upper right round the bottom to
// the upper left. The head then takes about 35 of the remaining 99 degrees, so a visible gap stays
// at the top.
void replay(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    arcArrow(cr, cx, cy, size * 0.3, -M_PI * 0.2, M_PI * 1.25, size * 0.13);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    // A five-pointed star standing on two points reaches 0.5 of the size above its centre but only
    // about 0.4 below it; the small shift down evens that out.
    shapes::star(cr, cx, cy + size * 0.04, size * 0.5, size * 0.22, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.06);
    // The stroke must keep the path, or the fill after it would have nothing to paint. Being
    // centred on the outline, it adds 0.03 of the size all round, and the round joins blunt the
    // tips.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void share(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const shapes::Point a{cx + size * 0.26, cy - size * 0.3};
    const shapes::Point b{cx - size * 0.28, cy};
    const shapes::Point c{cx + size * 0.26, cy + size * 0.3};
    cairo_set_line_width(cr, size * 0.09);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_stroke(cr);
    // The discs come after the lines and are wider than them (radius 0.15 against a half width of
    // 0.045), so they hide the flat line ends and the corner at `b`.
    for (const shapes::Point& p : {a, b, c}) {
        shapes::circle(cr, p.x, p.y, size * 0.15);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void podium(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double w = size * 0.28;
    const double bottom = cy + size * 0.4;
    // Heights run left, middle, right. All blocks share `bottom`, so only their tops differ.
    const double heights[3] = {size * 0.5, size * 0.8, size * 0.36};
    for (int i = 0; i < 3; ++i) {
        // Three blocks of 0.28 and two gaps of 0.03 make 0.9 of the size, so the first starts at
        // cx - 0.45 and the second at cx - 0.14, which centres it on cx.
        const double x = cx - w * 1.5 - size * 0.03 + i * (w + size * 0.03);
        shapes::roundedRect(cr, x, bottom - heights[i], w, heights[i], size * 0.05);
        cairo_fill(cr);
    }
    // The star's centre is 0.07 above the middle block's top at cy - 0.4, and its upper reach is
    // cy - 0.59 of the size. The icon therefore needs room above the usual half size.
    shapes::star(cr, cx, cy - size * 0.47, size * 0.12, size * 0.05, 5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void gamepad(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    const double w = size * 0.96;
    const double h = size * 0.56;
    color.setSource(cr);
    shapes::roundedRect(cr, cx - w / 2.0, cy - h / 2.0, w, h, h * 0.48);
    cairo_fill(cr);
    // Cut the controls out of the pad so the button colour shows through.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // DEST_OUT uses only the alpha of the source, so black merely stands for "fully opaque". It
    // erases whatever the current target already holds, not just the pad, so a background that
    // should show through has to be on another surface or outside the current group. The final
    // restore brings the operator back.
    Color::black().setSource(cr);
    const double arm = size * 0.085;
    const double dx = cx - w * 0.25;
    // Two crossing bars, each 0.374 by about 0.094 of the size, form the direction pad. They wind
    // the same way, so the default fill rule cuts their shared centre too.
    cairo_rectangle(cr, dx - arm * 2.2, cy - arm * 0.55, arm * 4.4, arm * 1.1);
    cairo_rectangle(cr, dx - arm * 0.55, cy - arm * 2.2, arm * 1.1, arm * 4.4);
    cairo_fill(cr);
    shapes::circle(cr, cx + w * 0.2, cy + h * 0.1, size * 0.065);
    shapes::circle(cr, cx + w * 0.33, cy - h * 0.12, size * 0.065);
    cairo_fill(cr);
    cairo_restore(cr);
}

void play(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double h = size * 0.8;
    const double w = h * 0.86;
    // The triangle is placed by its visual weight, not its bounding box: with 0.38 of the width
    // left of cx and 0.62 right, its centroid is only about 0.05 widths left of cx, where a
    // centred box would put it 0.17 left.
    shapes::polygon(
        cr, {{cx - w * 0.38, cy - h / 2.0}, {cx + w * 0.62, cy}, {cx - w * 0.38, cy + h / 2.0}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.1);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pause(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double w = size * 0.24;
    const double h = size * 0.74;
    // Both bars are filled by one call, so roundedRect has to append to the current path and not
    // restart it. The bars stand 0.14 of the size apart.
    shapes::roundedRect(cr, cx - w - size * 0.07, cy - h / 2.0, w, h, w * 0.3);
    shapes::roundedRect(cr, cx + size * 0.07, cy - h / 2.0, w, h, w * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

void videoCamera(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double w = size * 0.62;
    const double h = size * 0.5;
    // The icon spans cx - 0.48 to cx + 0.48 of the size: the body ends at cx + 0.14, then comes a
    // gap of 0.04, and the lens flares out from cx + 0.18.
    const double left = cx - size * 0.48;
    shapes::roundedRect(cr, left, cy - h / 2.0, w, h, size * 0.1);
    cairo_fill(cr);
    shapes::polygon(cr, {{left + w + size * 0.04, cy - size * 0.06},
                         {cx + size * 0.48, cy - size * 0.24},
                         {cx + size * 0.48, cy + size * 0.24},
                         {left + w + size * 0.04, cy + size * 0.06}});
    cairo_fill(cr);
    // From here on the play triangle is erased from the body, along with anything else the target
    // holds at that spot.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Color::black().setSource(cr);
    const double t = size * 0.16;
    shapes::polygon(
        cr, {{left + w * 0.4, cy - t}, {left + w * 0.4 + t * 1.5, cy}, {left + w * 0.4, cy + t}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void musicNote(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double stemW = size * 0.09;
    const double leftX = cx - size * 0.18;
    const double rightX = cx + size * 0.3;
    const double top = cy - size * 0.4;
    // Beam, stems and two note heads.
    shapes::polygon(cr, {{leftX - stemW, top + size * 0.1},
                         {rightX, top},
                         {rightX, top + size * 0.18},
                         {leftX - stemW, top + size * 0.28}});
    cairo_fill(cr);
    // Each stem starts 0.05 of the size below the beam's upper edge at its side, so its top is
    // buried in the beam. Both are equally long, and the right one sits 0.1 higher to follow the
    // beam's slope.
    cairo_rectangle(cr, leftX - stemW, top + size * 0.15, stemW, size * 0.55);
    cairo_rectangle(cr, rightX - stemW, top + size * 0.05, stemW, size * 0.55);
    cairo_fill(cr);
    for (const double x : {leftX - stemW, rightX - stemW}) {
        cairo_save(cr);
        // The factors 0.7 and 0.6 are where the left and right stems end (0.15 + 0.55 and 0.05 +
        // 0.55), so changing a stem means changing its head as well.
        cairo_translate(cr, x - size * 0.1, top + size * (x < cx ? 0.7 : 0.6));
        cairo_rotate(cr, -0.4);
        // Scaling is set after rotating, so the circle is flattened first and the resulting
        // ellipse is then tilted, its right side up.
        cairo_scale(cr, 1.0, 0.72);
        shapes::circle(cr, 0.0, 0.0, size * 0.15);
        // The path is not part of the saved state, so the ellipse survives the restore and can
        // still be filled, while the next head starts from the unscaled matrix.
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double left = cx - size * 0.42;
    shapes::polygon(cr, {{left, cy - size * 0.14},
                         {left + size * 0.18, cy - size * 0.14},
                         {left + size * 0.42, cy - size * 0.36},
                         {left + size * 0.42, cy + size * 0.36},
                         {left + size * 0.18, cy + size * 0.14},
                         {left, cy + size * 0.14}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double radius : {size * 0.2, size * 0.36}) {
        cairo_new_path(cr);
        // The waves are centred on the middle of the cone's mouth, since left + 0.42 of the size
        // is cx, and open about 46 degrees up and down to the right.
        cairo_arc(cr, left + size * 0.42, cy, radius, -0.8, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void vibrate(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double w = size * 0.36;
    const double h = size * 0.66;
    shapes::roundedRect(cr, cx - w / 2.0, cy - h / 2.0, w, h, size * 0.07);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Color::black().setSource(cr);
    cairo_rectangle(cr, cx - w / 2.0 + size * 0.05, cy - h / 2.0 + size * 0.08, w - size * 0.1,
                    h - size * 0.18);
    cairo_fill(cr);
    // The cut-out changed both operator and source. Without resetting them the zigzags below would
    // erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    color.setSource(cr);
    cairo_set_line_width(cr, size * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // `side` mirrors one zigzag to both sides of the phone; it swings between 0.26 and 0.34 of the
    // size from cx.
    for (const double side : {-1.0, 1.0}) {
        const double x0 = cx + side * (w / 2.0 + size * 0.08);
        const double x1 = x0 + side * size * 0.08;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, cy - size * 0.24);
        cairo_line_to(cr, x1, cy - size * 0.12);
        cairo_line_to(cr, x0, cy);
        cairo_line_to(cr, x1, cy + size * 0.12);
        cairo_line_to(cr, x0, cy + size * 0.24);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void rotateArrows(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double radius = size * 0.32;
    const double width = size * 0.12;
    // The two arcs are the same arrow half a turn apart. Each head needs about 0.17 pi of the 0.38
    // pi gap before the other arc begins.
    arcArrow(cr, cx, cy, radius, M_PI * 1.1, M_PI * 1.72, width);
    arcArrow(cr, cx, cy, radius, M_PI * 0.1, M_PI * 0.72, width);
    cairo_restore(cr);
}

void crown(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    const double w = size * 0.9;
    const double h = size * 0.62;
    const double left = cx - w / 2.0;
    const double top = cy - h / 2.0;
    shapes::polygon(cr, {{left, top + h * 0.2},
                         {left + w * 0.27, top + h * 0.52},
                         {cx, top},
                         {left + w * 0.73, top + h * 0.52},
                         {left + w, top + h * 0.2},
                         {left + w * 0.88, top + h},
                         {left + w * 0.12, top + h}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    for (const double x : {left, cx, left + w}) {
        // The exact comparison works because the list holds cx itself, unchanged. The middle ball
        // sits at the higher centre point, the outer two at the lower side points.
        shapes::circle(cr, x, (x == cx ? top : top + h * 0.2) - size * 0.04, size * 0.07);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void cross(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    color.setSource(cr);
    cairo_set_line_width(cr, size * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double d = size * 0.3;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    // Both diagonals go into a single stroke, so their crossing is painted once.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// `width` is an absolute line width, not a fraction of `size` as in the other icons here.
void slash(cairo_t* cr, double cx, double cy, double size, const Color& color, double width) {
    cairo_save(cr);
    color.setSource(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double d = size * 0.36;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fourWayArrows(cairo_t* cr, double cx, double cy, double size, const Color& color,
                   double grow) {
    cairo_save(cr);
    color.setSource(cr);
    const double reach = size * 0.5;
    const double head = size * 0.2;
    const double halfHead = size * 0.15;
    // `grow` thickens the figure by that amount on every side: the shaft gains it twice in width,
    // and the heads get an outline of twice `grow`, half of which falls outside.
    cairo_set_line_width(cr, size * 0.12 + 2.0 * grow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The shafts stop at 0.34 of the size from the centre while the head bases are at 0.3, so they
    // overlap without a seam and the flat ends stay hidden inside the heads.
    cairo_move_to(cr, cx - reach + head * 0.8, cy);
    cairo_line_to(cr, cx + reach - head * 0.8, cy);
    cairo_move_to(cr, cx, cy - reach + head * 0.8);
    cairo_line_to(cr, cx, cy + reach - head * 0.8);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The extra 0.01 keeps the line width above zero when `grow` is 0.
    cairo_set_line_width(cr, 2.0 * grow + 0.01);
    for (int i = 0; i < 4; ++i) {
        const double angle = i * M_PI / 2.0;
        arrowHead(cr, cx + std::cos(angle) * reach, cy + std::sin(angle) * reach, angle, head,
                  halfHead);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace assetgen::icons
