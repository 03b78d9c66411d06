// Flat vector pictograms for buttons and badges, each drawn in one colour centred on (cx, cy)
// and fitting a square of side `size`.
#pragma once

#include "Color.h"

#include <cairo.h>

namespace assetgen::icons {

void replay(cairo_t* cr, double cx, double cy, double size, const Color& color);
void star(cairo_t* cr, double cx, double cy, double size, const Color& color);
void share(cairo_t* cr, double cx, double cy, double size, const Color& color);
void podium(cairo_t* cr, double cx, double cy, double size, const Color& color);
void gamepad(cairo_t* cr, double cx, double cy, double size, const Color& color);
void play(cairo_t* cr, double cx, double cy, double size, const Color& color);
void pause(cairo_t* cr, double cx, double cy, double size, const Color& color);
void videoCamera(cairo_t* cr, double cx, double cy, double size, const Color& color);
void musicNote(cairo_t* cr, double cx, double cy, double size, const Color& color);
void speaker(cairo_t* cr, double cx, double cy, double size, const Color& color);
void vibrate(cairo_t* cr, double cx, double cy, double size, const Color& color);
void rotateArrows(cairo_t* cr, double cx, double cy, double size, const Color& color);
void crown(cairo_t* cr, double cx, double cy, double size, const Color& color);
void cross(cairo_t* cr, double cx, double cy, double size, const Color& color);
// A diagonal bar from top-left to bottom-right, for "off" looks.
void slash(cairo_t* cr, double cx, double cy, double size, const Color& color, double width);
// Double-headed arrows along both axes: the line block's mark. `grow` thickens every stroke by
// that many pixels on each side (for an outline pass drawn first).
void fourWayArrows(cairo_t* cr, double cx, double cy, double size, const Color& color,
                   double grow = 0.0);

} // namespace assetgen::icons
