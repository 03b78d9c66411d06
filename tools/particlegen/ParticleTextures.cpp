// Painting. All coordinates are fractions of the picture's size, so a picture can be made
// bigger without redrawing it by hand.
#include "ParticleTextures.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace particlegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Color {
    double r;
    double g;
    double b;
};

// A radial glow of white from the centre: (offset 0..1 of the radius, alpha) stops.
void paintGlow(cairo_t* cairo, double cx, double cy, double radius,
               std::initializer_list<std::pair<double, double>> stops) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    for (const auto& stop : stops) {
        cairo_pattern_add_color_stop_rgba(glow, stop.first, 1.0, 1.0, 1.0, stop.second);
    }
    cairo_set_source(cairo, glow);
    cairo_arc(cairo, cx, cy, radius, 0.0, 2.0 * kPi);
    cairo_fill(cairo);
    cairo_pattern_destroy(glow);
}

// A star outline with `points` tips; `tipRadius(i)` gives tip i's distance from the centre.
void starPath(cairo_t* cairo, double cx, double cy, int points, double innerRadius,
              double (*tipRadius)(int), double scale, double turn) {
    for (int i = 0; i < points * 2; ++i) {
        const double angle = turn + kPi * i / points;
        const double radius = (i % 2 == 0) ? tipRadius(i / 2) * scale : innerRadius * scale;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cairo, x, y);
        } else {
            cairo_line_to(cairo, x, y);
        }
    }
    cairo_close_path(cairo);
}

// Fills the current path with white fading from opaque at the centre to clear at `radius`.
void fillFading(cairo_t* cairo, double cx, double cy, double radius) {
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 1.0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.55, 1.0, 1.0, 1.0, 0.7);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_set_source(cairo, fade);
    cairo_fill(cairo);
    cairo_pattern_destroy(fade);
}

double sparkTip(int) {
    return 0.47;
}

double twinkleTip(int tip) {
    return tip % 2 == 0 ? 0.48 : 0.24;
}

// A four-pointed spark in a soft halo: the fireworks.
void paintSpark(cairo_t* cairo, double size) {
    const double c = size / 2.0;
    paintGlow(cairo, c, c, size * 0.5, {{0.0, 0.85}, {0.25, 0.4}, {0.6, 0.1}, {1.0, 0.0}});
    starPath(cairo, c, c, 4, 0.06, sparkTip, size, -kPi / 2.0);
    fillFading(cairo, c, c, size * 0.47);
    paintGlow(cairo, c, c, size * 0.14, {{0.0, 1.0}, {0.5, 0.8}, {1.0, 0.0}});
}

// An eight-pointed glint, long upright rays and short diagonals: the trophy's twinkles.
void paintTwinkle(cairo_t* cairo, double size) {
    const double c = size / 2.0;
    paintGlow(cairo, c, c, size * 0.36, {{0.0, 0.7}, {0.3, 0.25}, {1.0, 0.0}});
    starPath(cairo, c, c, 8, 0.04, twinkleTip, size, -kPi / 2.0);
    fillFading(cairo, c, c, size * 0.48);
    paintGlow(cairo, c, c, size * 0.1, {{0.0, 1.0}, {0.6, 0.9}, {1.0, 0.0}});
}

// A round glow with no edge: the screen glitter.
void paintSoftDot(cairo_t* cairo, double size) {
    const double c = size / 2.0;
    paintGlow(cairo, c, c, size * 0.5,
              {{0.0, 1.0}, {0.2, 0.9}, {0.5, 0.45}, {0.8, 0.12}, {1.0, 0.0}});
}

// A lumpy cloud of overlapping soft blobs: the smoke puff.
void paintSmoke(cairo_t* cairo, double size) {
    struct Blob {
        double x, y, radius, alpha;
    };
    static constexpr Blob kBlobs[] = {
        {0.50, 0.52, 0.30, 0.55}, {0.34, 0.44, 0.21, 0.45}, {0.66, 0.41, 0.22, 0.45},
        {0.40, 0.66, 0.22, 0.40}, {0.64, 0.64, 0.21, 0.40}, {0.50, 0.31, 0.18, 0.35},
    };
    for (const Blob& blob : kBlobs) {
        paintGlow(cairo, blob.x * size, blob.y * size, blob.radius * size,
                  {{0.0, blob.alpha}, {0.5, blob.alpha * 0.7}, {1.0, 0.0}});
    }
}

// A rounded rectangle centred on the picture.
void roundedRect(cairo_t* cairo, double size, double width, double height, double radius) {
    const double x = (size - width) / 2.0;
    const double y = (size - height) / 2.0;
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + width - radius, y + radius, radius, -kPi / 2.0, 0.0);
    cairo_arc(cairo, x + width - radius, y + height - radius, radius, 0.0, kPi / 2.0);
    cairo_arc(cairo, x + radius, y + height - radius, radius, kPi / 2.0, kPi);
    cairo_arc(cairo, x + radius, y + radius, radius, kPi, 1.5 * kPi);
    cairo_close_path(cairo);
}

// Fills the current path with the colour, lighter at the top and darker at the bottom (the
// sheen of paper catching the light), and outlines it a shade darker for a crisp edge.
void fillShaded(cairo_t* cairo, double size, Color color) {
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0.0, size * 0.25, 0.0, size * 0.75);
    cairo_pattern_add_color_stop_rgb(sheen, 0.0, color.r + (1.0 - color.r) * 0.45,
                                     color.g + (1.0 - color.g) * 0.45,
                                     color.b + (1.0 - color.b) * 0.45);
    cairo_pattern_add_color_stop_rgb(sheen, 0.5, color.r, color.g, color.b);
    cairo_pattern_add_color_stop_rgb(sheen, 1.0, color.r * 0.78, color.g * 0.78, color.b * 0.78);
    cairo_set_source(cairo, sheen);
    cairo_fill_preserve(cairo);
    cairo_pattern_destroy(sheen);
    cairo_set_source_rgb(cairo, color.r * 0.6, color.g * 0.6, color.b * 0.6);
    cairo_set_line_width(cairo, size / 32.0);
    cairo_stroke(cairo);
}

// The white piece the confetti emitter names itself (tinted white: plain paper).
void paintConfetti(cairo_t* cairo, double size) {
    roundedRect(cairo, size, size * 0.76, size * 0.4, size * 0.06);
    fillShaded(cairo, size, {0.97, 0.97, 0.97});
}

// The five coloured pieces: strip, star, slanted strip, diamond, curl; each its own colour.
void paintPieceStrip(cairo_t* cairo, double size) {
    roundedRect(cairo, size, size * 0.76, size * 0.36, size * 0.06);
    fillShaded(cairo, size, {1.0, 0.30, 0.43});
}

double pieceStarTip(int) {
    return 0.44;
}

void paintPieceStar(cairo_t* cairo, double size) {
    starPath(cairo, size / 2.0, size * 0.53, 5, 0.19, pieceStarTip, size, -kPi / 2.0);
    fillShaded(cairo, size, {1.0, 0.79, 0.24});
}

void paintPieceSlant(cairo_t* cairo, double size) {
    cairo_move_to(cairo, size * 0.22, size * 0.32);
    cairo_line_to(cairo, size * 0.90, size * 0.32);
    cairo_line_to(cairo, size * 0.78, size * 0.68);
    cairo_line_to(cairo, size * 0.10, size * 0.68);
    cairo_close_path(cairo);
    fillShaded(cairo, size, {0.24, 0.86, 0.52});
}

void paintPieceDiamond(cairo_t* cairo, double size) {
    cairo_move_to(cairo, size * 0.5, size * 0.08);
    cairo_line_to(cairo, size * 0.80, size * 0.5);
    cairo_line_to(cairo, size * 0.5, size * 0.92);
    cairo_line_to(cairo, size * 0.20, size * 0.5);
    cairo_close_path(cairo);
    fillShaded(cairo, size, {0.30, 0.64, 1.0});
}

void paintPieceCurl(cairo_t* cairo, double size) {
    // A ribbon: a wave drawn as a thick stroke, then turned into a fillable outline.
    cairo_move_to(cairo, size * 0.12, size * 0.5);
    cairo_curve_to(cairo, size * 0.3, size * 0.18, size * 0.42, size * 0.18, size * 0.5,
                   size * 0.5);
    cairo_curve_to(cairo, size * 0.58, size * 0.82, size * 0.7, size * 0.82, size * 0.88,
                   size * 0.5);
    cairo_set_line_width(cairo, size * 0.2);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    const Color violet{0.69, 0.42, 1.0};
    cairo_set_source_rgb(cairo, violet.r * 0.6, violet.g * 0.6, violet.b * 0.6);
    cairo_stroke_preserve(cairo);
    cairo_set_line_width(cairo, size * 0.2 - size / 16.0);
    cairo_set_source_rgb(cairo, violet.r, violet.g, violet.b);
    cairo_stroke(cairo);
}

} // namespace

const std::vector<TextureRecipe>& ParticleTextures::all() {
    static const std::vector<TextureRecipe> recipes = {
        {"particle_spark.png", 64, paintSpark},       {"particle_twinkle.png", 64, paintTwinkle},
        {"particle_softdot.png", 64, paintSoftDot},   {"particle_smoke.png", 64, paintSmoke},
        {"particle_confetti.png", 32, paintConfetti}, {"parhiscore1.png", 32, paintPieceStrip},
        {"parhiscore2.png", 32, paintPieceStar},      {"parhiscore3.png", 32, paintPieceSlant},
        {"parhiscore4.png", 32, paintPieceDiamond},   {"parhiscore5.png", 32, paintPieceCurl},
    };
    return recipes;
}

bool ParticleTextures::write(const TextureRecipe& recipe, const std::string& path) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, recipe.size, recipe.size);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_BEST);
    recipe.paint(cairo, static_cast<double>(recipe.size));
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "particlegen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

} // namespace particlegen
