// FontBuilder: glyph rendering, page packing and the BMFont text.
#include "FontBuilder.h"

#include "ShelfPacker.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// The codes must stay one unbroken range: build() pushes one glyph per code in order, 95 in all,
// and find() turns a code into an index by subtracting kFirstCode.
constexpr unsigned kFirstCode = 32;
constexpr unsigned kLastCode = 126;
// Space between glyphs on the page so filtering never reaches a neighbour.
constexpr int kPagePadding = 2;

} // namespace

// The face is held by reference, so it must outlive the builder. Nothing is drawn here; glyphs,
// metrics and page are filled by build().
FontBuilder::FontBuilder(const Typeface& face, std::string baseName, Look look)
    : m_face(face), m_baseName(std::move(baseName)), m_look(std::move(look)) {}

// Measures the ink, grows the box by outline and shadow, and draws into a canvas of just that
// size. It reads m_base, so build() has to set that first.
FontBuilder::Glyph FontBuilder::renderGlyph(unsigned id) const {
    Glyph glyph;
    glyph.id = id;
    const std::string text(1, static_cast<char>(id));
    const TextRun run = m_face.layout(text, m_look.size);
    // Set before the early return, so that a glyph without ink, such as the space, still moves the
    // pen.
    glyph.xAdvance = static_cast<int>(std::lround(run.extents.x_advance + m_look.extraAdvance));
    if (run.extents.width <= 0.0 || run.extents.height <= 0.0) {
        return glyph;
    }
    const TextStyle& style = m_look.style;
    const double outline = style.outlineWidth + 1.0;
    // Three box passes spread a blur by about three radii.
    const double blurSpread = 3.0 * style.shadowBlur;
    // The shadow widens a side only as far as it sticks out there. With shadowDy 4 and shadowBlur
    // 2 the top grows by 6 and the bottom by 10; a fully transparent shadow adds nothing.
    const double shadowLeft = style.shadow.a > 0.0 ? std::min(0.0, style.shadowDx) - blurSpread : 0;
    const double shadowRight =
        style.shadow.a > 0.0 ? std::max(0.0, style.shadowDx) + blurSpread : 0;
    const double shadowTop = style.shadow.a > 0.0 ? std::min(0.0, style.shadowDy) - blurSpread : 0;
    const double shadowBottom =
        style.shadow.a > 0.0 ? std::max(0.0, style.shadowDy) + blurSpread : 0;
    // Floor and ceil round the box outwards so no edge pixel is cut. A bearing of 1.5 with an
    // outline of 4 and no shadow gives floor(-2.5) = -3.
    const int left = static_cast<int>(std::floor(run.extents.x_bearing - outline + shadowLeft));
    const int right = static_cast<int>(
        std::ceil(run.extents.x_bearing + run.extents.width + outline + shadowRight));
    const int top = static_cast<int>(std::floor(run.extents.y_bearing - outline + shadowTop));
    const int bottom = static_cast<int>(
        std::ceil(run.extents.y_bearing + run.extents.height + outline + shadowBottom));
    glyph.image = Canvas(right - left, bottom - top);
    // Negating the box corner puts the pen origin inside the image: with left at -3, the origin
    // lies at x = 3.
    TextPainter::draw(glyph.image, m_face, run, -left, -top, style);
    glyph.xOffset = left;
    // The box top is measured from the baseline, negative upwards; adding m_base makes it a
    // distance from the top of the line. A base of 33 and a top of -26 give 7.
    glyph.yOffset = m_base + top;
    glyph.empty = false;
    return glyph;
}

bool FontBuilder::build() {
    const cairo_font_extents_t metrics = m_face.fontExtents(m_look.size);
    const int outline = static_cast<int>(std::ceil(m_look.style.outlineWidth));
    // The outline is added above the ascent here and on both sides in the line height. Ascent
    // 30.4, descent 8.2 and an outline of 2.5, rounded up to 3, give base 33 and line height 45.
    m_base = static_cast<int>(std::lround(metrics.ascent)) + outline;
    m_lineHeight = static_cast<int>(std::lround(metrics.ascent + metrics.descent)) + 2 * outline;
    m_glyphs.clear();
    for (unsigned id = kFirstCode; id <= kLastCode; ++id) {
        m_glyphs.push_back(renderGlyph(id));
    }
    m_kernings.clear();
    // Pairs start after the space, so no kerning is looked up for it. Zero amounts are dropped,
    // which kerningOf() reports as 0 anyway.
    for (unsigned first = kFirstCode + 1; first <= kLastCode; ++first) {
        for (unsigned second = kFirstCode + 1; second <= kLastCode; ++second) {
            const int amount = m_face.kerning(first, second, m_look.size);
            if (amount != 0) {
                m_kernings.push_back({first, second, amount});
            }
        }
    }
    std::vector<ShelfPacker::Size> sizes;
    // Glyphs without ink are not packed, so positions in the layout and in m_glyphs differ;
    // packed[i] leads from the first to the second.
    std::vector<std::size_t> packed;
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        if (!m_glyphs[i].empty) {
            sizes.push_back({m_glyphs[i].image.width() + 2 * kPagePadding,
                             m_glyphs[i].image.height() + 2 * kPagePadding});
            packed.push_back(i);
        }
    }
    int width = 0;
    const std::optional<ShelfPacker::Result> layout =
        ShelfPacker::packSmallest(sizes, 2048, 4, width);
    if (!layout) {
        std::fprintf(stderr, "assetgen: the glyphs of %s do not fit one page\n",
                     m_baseName.c_str());
        return false;
    }
    m_page = std::make_unique<Canvas>(width, layout->height);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        Glyph& glyph = m_glyphs[packed[i]];
        // The padding is part of the packed box but not of the glyph, so x and y point at the
        // image itself and neighbouring images stay at least 4 pixels apart.
        glyph.x = layout->positions[i].x + kPagePadding;
        glyph.y = layout->positions[i].y + kPagePadding;
        m_page->paint(glyph.image, glyph.x, glyph.y);
    }
    return true;
}

// Null means the code is outside 32..126. The index is valid only once build() has filled
// m_glyphs.
const FontBuilder::Glyph* FontBuilder::find(unsigned id) const {
    if (id < kFirstCode || id > kLastCode) {
        return nullptr;
    }
    return &m_glyphs[id - kFirstCode];
}

int FontBuilder::kerningOf(unsigned first, unsigned second) const {
    for (const Kerning& pair : m_kernings) {
        if (pair.first == first && pair.second == second) {
            return pair.amount;
        }
    }
    return 0;
}

// Needs a built page, because it reads the page size; write() checks for one before calling.
std::string FontBuilder::fntText() const {
    std::ostringstream out;
    const int outline = static_cast<int>(std::ceil(m_look.style.outlineWidth));
    out << "info face=\"" << m_look.faceName << "\" size=" << std::lround(m_look.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
           "padding=0,0,0,0 spacing="
        << kPagePadding << ',' << kPagePadding << " outline=" << outline << '\n';
    out << "common lineHeight=" << m_lineHeight << " base=" << m_base
        << " scaleW=" << m_page->width() << " scaleH=" << m_page->height()
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << m_baseName << ".png\"\n";
    out << "chars count=" << m_glyphs.size() << '\n';
    for (const Glyph& glyph : m_glyphs) {
        // A glyph without ink still holds its 1x1 placeholder canvas, so its size is written as 0
        // instead of being read from the image.
        const int w = glyph.empty ? 0 : glyph.image.width();
        const int h = glyph.empty ? 0 : glyph.image.height();
        out << "char id=" << glyph.id << " x=" << glyph.x << " y=" << glyph.y << " width=" << w
            << " height=" << h << " xoffset=" << glyph.xOffset << " yoffset=" << glyph.yOffset
            << " xadvance=" << glyph.xAdvance << " page=0 chnl=15\n";
    }
    out << "kernings count=" << m_kernings.size() << '\n';
    for (const Kerning& pair : m_kernings) {
        out << "kerning first=" << pair.first << " second=" << pair.second
            << " amount=" << pair.amount << '\n';
    }
    return out.str();
}

// The page is written before the text, so a failure on the .fnt leaves the new PNG on disk.
bool FontBuilder::write(const std::string& directory) const {
    if (!m_page || !m_page->writePng(directory + "/" + m_baseName + ".png")) {
        return false;
    }
    const std::string path = directory + "/" + m_baseName + ".fnt";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << fntText();
    // One check covers both a failed open and a failed write, since the stream keeps its error
    // state.
    if (!file.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Drawing and measuring share this loop, so drawText() and advance() place the pen by the same
// rules.
template <typename Visit>
double FontBuilder::walk(const std::string& text, Visit visit) const {
    double pen = 0.0;
    unsigned previous = 0;
    for (char c : text) {
        const unsigned id = static_cast<unsigned char>(c);
        const Glyph* glyph = find(id);
        if (glyph == nullptr) {
            // A skipped character leaves `previous` alone, so the glyphs on either side of it are
            // kerned as if they were adjacent.
            continue;
        }
        // 0 marks the start of the text; no known glyph has that code.
        if (previous != 0) {
            pen += kerningOf(previous, id);
        }
        visit(*glyph, pen);
        pen += glyph->xAdvance;
        previous = id;
    }
    return pen;
}

int FontBuilder::drawText(const Canvas& target, const std::string& text, double x, double y,
                          double scale) const {
    const double pen = walk(text, [&](const Glyph& glyph, double penX) {
        if (!glyph.empty) {
            // Offsets scale together with the pen: x = 100, penX 20, xOffset -2 and scale 0.5
            // paint at 109.
            target.paint(glyph.image, x + (penX + glyph.xOffset) * scale, y + glyph.yOffset * scale,
                         scale);
        }
    });
    // The pen is rounded once, after scaling, so rounding errors don't add up along the text.
    return static_cast<int>(std::lround(pen * scale));
}

int FontBuilder::advance(const std::string& text) const {
    return static_cast<int>(std::lround(walk(text, [](const Glyph&, double) {})));
}

} // namespace assetgen
