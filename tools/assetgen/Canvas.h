// An RGBA picture in memory that the painters draw on with cairo, plus the pixel operations
// cairo lacks (blur, darkening, graying) and PNG output.
#pragma once

#include <cairo.h>
#include <string>

namespace assetgen {

class Canvas {
public:
    // A transparent picture of the given pixel size (at least 1 x 1).
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The drawing context of this canvas; painters save and restore around their changes.
    cairo_t* context() const { return m_context; }
    cairo_surface_t* surface() const { return m_surface; }

    // A pixel-exact duplicate.
    Canvas copy() const;
    // Paints another canvas with its top-left corner at (x, y), scaled by `scale`, at `alpha`.
    void paint(const Canvas& source, double x, double y, double scale = 1.0,
               double alpha = 1.0) const;

    // Approximates a Gaussian blur of the given radius with three box-blur passes per axis.
    void blur(int radius);
    // Multiplies the colour channels (not alpha) by `factor`, for pressed looks.
    void darken(double factor);
    // Turns every pixel gray and multiplies alpha by `alphaFactor`, for disabled looks.
    void grayOut(double alphaFactor);
    // Copies the outermost pixel rows and columns `border` pixels outward, into the space around
    // the rectangle (x, y, w, h), so that texture filtering at the frame's edge samples its own
    // colour instead of a neighbour's.
    void extrude(int x, int y, int w, int h, int border);

    // Writes an 8-bit RGBA PNG. False (with a message on stderr) on failure.
    bool writePng(const std::string& path) const;

private:
    void release();

    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
};

} // namespace assetgen
