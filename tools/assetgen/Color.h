// An RGBA colour with the few mixing operations the painters use to derive shades from one base.
#pragma once

#include <algorithm>
#include <cairo.h>

namespace assetgen {

struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    // 0xRRGGBB with an alpha of 0..1.
    static Color hex(unsigned rgb, double alpha = 1.0) {
        return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0,
                static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
                static_cast<double>(rgb & 0xFF) / 255.0, alpha};
    }
    static Color white(double alpha = 1.0) { return {1.0, 1.0, 1.0, alpha}; }
    static Color black(double alpha = 1.0) { return {0.0, 0.0, 0.0, alpha}; }

    // t = 0 keeps this colour, t = 1 gives `other`; alpha is mixed too.
    Color mixed(const Color& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
    // Towards white or black by t, keeping alpha.
    Color lighter(double t) const { return mixed(white(a), t); }
    Color darker(double t) const { return mixed(black(a), t); }
    Color withAlpha(double alpha) const { return {r, g, b, std::clamp(alpha, 0.0, 1.0)}; }

    void setSource(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void addStop(cairo_pattern_t* pattern, double offset) const {
        cairo_pattern_add_color_stop_rgba(pattern, offset, r, g, b, a);
    }
};

} // namespace assetgen
