// Path builders, gradients and soft shadows.
#include "Shapes.h"

#include <cmath>

namespace assetgen::shapes {

// Builds cairo paths and gradient sources and leaves the painting to the caller, while softShadow
// and sparkle paint by themselves. The path builders add to the context's current path, so several
// calls can be filled or stroked as one. They start with cairo_new_sub_path, without which an arc
// would be joined by a line to the point where the last shape ended.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Caps the radius so that neighbouring corners cannot overlap: 40 on a 100 x 60 box becomes
    // 30, a half circle at each end.
    const double r = std::min(radius, std::min(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at steps of pi / points; with 4 points, the 8 corners lie 45
        // degrees apart. Taking away pi / 2 puts corner 0 at the top, as y grows downwards.
        const double angle = rotation - M_PI / 2.0 + M_PI * i / points;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) {
        return;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
}

void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                       const std::vector<GradientStop>& stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const GradientStop& stop : stops) {
        stop.color.addStop(pattern, stop.offset);
    }
    cairo_set_source(cr, pattern);
    // cairo_set_source took a reference of its own, so this gives up just the local one.
    cairo_pattern_destroy(pattern);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double radius,
                       const std::vector<GradientStop>& stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    for (const GradientStop& stop : stops) {
        stop.color.addStop(pattern, stop.offset);
    }
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void softShadow(const Canvas& target, const std::function<void(cairo_t*)>& paintShape,
                const Color& color, int blurRadius, double dx, double dy) {
    // The layer is as large as the target, so whatever the offset or blur carries past its edges
    // is lost.
    Canvas layer(target.width(), target.height());
    cairo_t* cr = layer.context();
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    color.setSource(cr);
    paintShape(cr);
    cairo_restore(cr);
    layer.blur(blurRadius);
    target.paint(layer, 0.0, 0.0);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, const Color& color) {
    cairo_save(cr);
    star(cr, cx, cy, size, size * 0.22, 4);
    color.setSource(cr);
    cairo_fill(cr);
    circle(cr, cx, cy, size * 0.22);
    Color::white(color.a).setSource(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen::shapes
