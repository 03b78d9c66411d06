// Path builders and small fill helpers shared by the painters. Each path function starts a new
// sub-path on the context and leaves it for the caller to fill, stroke or clip.
#pragma once

#include "Canvas.h"
#include "Color.h"

#include <cairo.h>
#include <functional>
#include <vector>

namespace assetgen::shapes {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct GradientStop {
    double offset = 0.0;
    Color color;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double radius);
// A star of `points` tips; the first tip points up (rotated by `rotation` radians).
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation = 0.0);
void polygon(cairo_t* cr, const std::vector<Point>& points);

// Sets a vertical (top to bottom) or arbitrary linear gradient as the source.
void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                       const std::vector<GradientStop>& stops);
void setRadialGradient(cairo_t* cr, double cx, double cy, double radius,
                       const std::vector<GradientStop>& stops);

// Draws a blurred copy of what `paintShape` draws, offset by (dx, dy): a soft shadow or glow.
// `paintShape` gets a context whose source is already `color` and fills or strokes with it.
void softShadow(const Canvas& target, const std::function<void(cairo_t*)>& paintShape,
                const Color& color, int blurRadius, double dx = 0.0, double dy = 0.0);

// A four-pointed sparkle (a thin star), for shine on gold and on the celebration art.
void sparkle(cairo_t* cr, double cx, double cy, double size, const Color& color);

} // namespace assetgen::shapes
