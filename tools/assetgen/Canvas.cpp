// Canvas: cairo image surface ownership, pixel filters and PNG output.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

// Cairo's ARGB32 pixels are native-endian 32-bit words with premultiplied colour.
std::uint32_t* rowOf(cairo_surface_t* surface, int y) {
    // Steps by the surface's stride in bytes, which cairo may pad beyond four bytes per pixel, so
    // width * 4 could land in the wrong row. Callers flush before reading through this pointer and
    // mark the surface dirty after writing.
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

// In these words shift 0 is blue, 8 green, 16 red and 24 alpha.
std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// One box-blur pass over `count` pixels spaced `step` apart, each channel separately, with the
// edges held at transparent.
void boxBlurLine(std::uint32_t* first, int count, int step, int radius,
                 std::vector<std::uint32_t>& scratch) {
    // The line is copied first because results are written back in place, while the window must
    // still read unblurred neighbours.
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = first[static_cast<std::ptrdiff_t>(i) * step];
    }
    const std::uint32_t window = static_cast<std::uint32_t>(2 * radius + 1);
    std::uint32_t sums[4] = {0, 0, 0, 0};
    auto add = [&](int index, bool remove) {
        // Positions off the line add nothing to the sums, yet the divisor stays the full window,
        // so pixels near an edge fade towards transparent.
        if (index < 0 || index >= count) {
            return;
        }
        const std::uint32_t pixel = scratch[static_cast<std::size_t>(index)];
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t value = channel(pixel, c * 8);
            sums[c] = remove ? sums[c] - value : sums[c] + value;
        }
    };
    // Loads all but the last pixel of the first window. With radius 2 this adds -2 to 1, then the
    // main loop adds 2 before writing pixel 0 and drops -2 after it.
    for (int i = -radius; i < radius; ++i) {
        add(i, false);
    }
    for (int i = 0; i < count; ++i) {
        add(i + radius, false);
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // Adding half the window rounds to nearest: with radius 1, a lone 255 gives (255 + 1)
            // / 3 = 85. All four channels round alike, so colour stays at or below alpha, as
            // premultiplied pixels require.
            out |= ((sums[c] + window / 2) / window) << (c * 8);
        }
        first[static_cast<std::ptrdiff_t>(i) * step] = out;
        add(i - radius, true);
    }
}

} // namespace

// The surface takes the clamped size and the context takes the surface, so the members must stay
// declared in this order in the class.
Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height)),
      m_context(cairo_create(m_surface)) {
    cairo_set_antialias(m_context, CAIRO_ANTIALIAS_GRAY);
}

Canvas::~Canvas() {
    release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_surface(other.m_surface),
      m_context(other.m_context) {
    // Ownership moves with the pointers. Clearing them makes the other canvas's release() do
    // nothing, so nothing is destroyed twice.
    other.m_surface = nullptr;
    other.m_context = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, self-assignment would destroy the surface it is about to keep.
    if (this != &other) {
        release();
        m_width = other.m_width;
        m_height = other.m_height;
        m_surface = std::exchange(other.m_surface, nullptr);
        m_context = std::exchange(other.m_context, nullptr);
    }
    return *this;
}

void Canvas::release() {
    if (m_context != nullptr) {
        cairo_destroy(m_context);
        m_context = nullptr;
    }
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
}

Canvas Canvas::copy() const {
    Canvas duplicate(m_width, m_height);
    // The new canvas starts transparent, so painting over it at scale 1 and full alpha reproduces
    // the source pixels.
    duplicate.paint(*this, 0.0, 0.0);
    return duplicate;
}

void Canvas::paint(const Canvas& source, double x, double y, double scale, double alpha) const {
    cairo_surface_flush(source.m_surface);
    cairo_save(m_context);
    // Translating before scaling keeps x and y in target pixels, whatever the scale.
    cairo_translate(m_context, x, y);
    cairo_scale(m_context, scale, scale);
    cairo_set_source_surface(m_context, source.m_surface, 0.0, 0.0);
    // The filter belongs to the pattern that the call above has just created, so it must be set
    // after the source. Nearest keeps unscaled pixels sharp, while other scales are resampled.
    cairo_pattern_set_filter(cairo_get_source(m_context),
                             scale == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(m_context, alpha);
    cairo_restore(m_context);
}

void Canvas::blur(int radius) {
    if (radius <= 0) {
        return;
    }
    cairo_surface_flush(m_surface);
    std::vector<std::uint32_t> scratch;
    const int stride = cairo_image_surface_get_stride(m_surface) / 4;
    // Each pass spreads colour by up to `radius` pixels, so three reach 3 * radius: a radius of 2
    // needs 6 free pixels around the shape or the blur is cut at the border.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m_height; ++y) {
            boxBlurLine(rowOf(m_surface, y), m_width, 1, radius, scratch);
        }
        for (int x = 0; x < m_width; ++x) {
            boxBlurLine(rowOf(m_surface, 0) + x, m_height, stride, radius, scratch);
        }
    }
    // Tells cairo that the pixels changed behind its back, so that it drops anything it has
    // cached.
    cairo_surface_mark_dirty(m_surface);
}

void Canvas::darken(double factor) {
    cairo_surface_flush(m_surface);
    for (int y = 0; y < m_height; ++y) {
        std::uint32_t* row = rowOf(m_surface, y);
        for (int x = 0; x < m_width; ++x) {
            // Alpha is carried over unchanged. With a factor from 0 to 1 the colours can only
            // fall, so they stay at or below it.
            std::uint32_t out = row[x] & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const double value = static_cast<double>(channel(row[x], c * 8)) * factor;
                out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)))
                       << (c * 8);
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

void Canvas::grayOut(double alphaFactor) {
    cairo_surface_flush(m_surface);
    for (int y = 0; y < m_height; ++y) {
        std::uint32_t* row = rowOf(m_surface, y);
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t pixel = row[x];
            const double alpha = static_cast<double>(channel(pixel, 24));
            const double luma =
                0.30 * channel(pixel, 16) + 0.59 * channel(pixel, 8) + 0.11 * channel(pixel, 0);
            // For example, alpha 200 with a factor of 0.5 gives 100 and a scale of 0.5, so a luma
            // of 120 becomes gray 60. Fully transparent pixels take scale 0, which avoids dividing
            // by zero.
            const double newAlpha = std::clamp(alpha * alphaFactor, 0.0, 255.0);
            // Colour is premultiplied: scale it with the alpha change.
            const double scale = alpha > 0.0 ? newAlpha / alpha : 0.0;
            const auto gray =
                static_cast<std::uint32_t>(std::lround(std::clamp(luma * scale, 0.0, newAlpha)));
            row[x] = (static_cast<std::uint32_t>(std::lround(newAlpha)) << 24) | (gray << 16) |
                     (gray << 8) | gray;
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

void Canvas::extrude(int x, int y, int w, int h, int border) {
    if (w <= 0 || h <= 0 || border <= 0) {
        return;
    }
    cairo_surface_flush(m_surface);
    auto clampX = [&](int value) { return std::clamp(value, 0, m_width - 1); };
    for (int row = y - border; row < y + h + border; ++row) {
        if (row < 0 || row >= m_height) {
            continue;
        }
        // Rows above or below the rectangle copy its nearest row, and corners therefore repeat the
        // corner pixel. The source row is not checked against the canvas, so the rectangle must
        // lie inside it.
        const int sourceRow = std::clamp(row, y, y + h - 1);
        const std::uint32_t* source = rowOf(m_surface, sourceRow);
        std::uint32_t* target = rowOf(m_surface, row);
        for (int column = clampX(x - border); column <= clampX(x + w + border - 1); ++column) {
            // Pixels of the rectangle itself are never written, so reading and writing the same
            // surface cannot disturb the source. With x = 10, w = 5 and border = 2, columns 8 and
            // 9 copy column 10, and 15 and 16 copy column 14.
            const bool inside = row >= y && row < y + h && column >= x && column < x + w;
            if (!inside) {
                target[column] = source[std::clamp(column, x, x + w - 1)];
            }
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    const cairo_status_t status = cairo_surface_write_to_png(m_surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

} // namespace assetgen
