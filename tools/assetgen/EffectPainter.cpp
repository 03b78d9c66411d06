// EffectPainter: the flare.
#include "EffectPainter.h"

#include "Color.h"
#include "Shapes.h"

#include <cmath>

namespace assetgen {

// Both layers are centred on (128, 128): the rays go onto a canvas of their own so that the blur
// softens them alone, and the glow is then painted unblurred on top.
Canvas EffectPainter::flare() const {
    Canvas canvas(256, 256);
    const double c = 128.0;
    // Rays of alternating length fading outwards, blurred so the flare has no hard edge.
    Canvas rays(256, 256);
    cairo_t* raysContext = rays.context();
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6.0;
        // Even rays reach 120 and odd ones 88, so a long ray points every 60 degrees with a short
        // one between.
        const double reach = (i % 2 == 0) ? 120.0 : 88.0;
        const double spread = 0.08;
        cairo_move_to(raysContext, c, c);
        cairo_line_to(raysContext, c + reach * std::cos(angle - spread),
                      c + reach * std::sin(angle - spread));
        cairo_line_to(raysContext, c + reach * std::cos(angle + spread),
                      c + reach * std::sin(angle + spread));
        cairo_close_path(raysContext);
    }
    // The fade ends at 120, so long rays vanish at their tips, while the short ones stop at 88
    // with about 0.23 alpha left, an edge the blur hides.
    shapes::setRadialGradient(raysContext, c, c, 120,
                              {{0.0, Color::hex(0xFFFDE8, 0.95)},
                               {0.35, Color::hex(0xFFE680, 0.55)},
                               {1.0, Color::hex(0xFFC040, 0.0)}});
    cairo_fill(raysContext);
    rays.blur(2);
    canvas.paint(rays, 0, 0);
    cairo_t* cr = canvas.context();
    shapes::setRadialGradient(cr, c, c, 100,
                              {{0.0, Color::white(1.0)},
                               {0.18, Color::hex(0xFFF6C8, 0.85)},
                               {0.5, Color::hex(0xFFD860, 0.3)},
                               {1.0, Color::hex(0xFFB000, 0.0)}});
    cairo_paint(cr);
    return canvas;
}

} // namespace assetgen
