// A bitmap font read from a text BMFont file ("EurostileBold.fnt"): its metrics, page pictures,
// glyph rectangles and kerning pairs.
//
// Accepted subset (the text form of the BMFont format):
// - One tag per line followed by key=value pairs separated by spaces or tabs; a value is either
//   a run of non-blank characters or a double-quoted text that may hold spaces (no escapes).
//   Blank lines, "\r\n" endings, unknown tags and unknown keys are ignored.
// - info: face (text), size (integer, may be negative). Optional.
// - common: lineHeight, base, scaleW, scaleH, pages. Required, exactly once; scaleW and scaleH
//   positive, pages 1..kMaxPages.
// - page: id (0..pages-1, each exactly once), file (text, resolved beside the .fnt file).
// - chars: count (0..kMaxGlyphs; advisory, the char lines are what counts).
// - char: id (a code point 0..0x10FFFF, each once), x, y, width, height (not negative, inside
//   scaleW x scaleH), xoffset, yoffset, xadvance, page (default 0, must be a declared page).
// - kernings: count (0..kMaxKernings). kerning: first, second (code points), amount; each pair
//   once.
// - Every number is a decimal integer with an optional '-' in the 32-bit range.
// Refused: the binary BMFont form, a missing common line, a missing page, a glyph on an
// undeclared page or outside the page, a non-numeric or out-of-range value, an unterminated
// quote, a key without '=', counts beyond the limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class BitmapFont {
public:
    // Far above any real font, low enough that a damaged count cannot make a loader allocate
    // without bound.
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxPages = 64;
    static constexpr int kMaxKernings = 1 << 20;
    static constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

    struct Page {
        int id = 0;
        // As written in the file, and resolved beside the .fnt file.
        std::string file;
        std::string path;
    };

    // Pixel rectangle on its page (origin top-left, y down) and the pen metrics in pixels.
    struct Glyph {
        std::uint32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
    };

    // Reads a font from its text; `sourcePath` names it in log lines ("<source>: line <n>:
    // <what>") and is the folder page files are resolved from. One log line and nullopt on any
    // fault.
    static std::optional<BitmapFont> parse(const std::string& text, const std::string& sourcePath);
    // Reads a .fnt file found through the resource search paths; pages resolve beside the file
    // that was found.
    static std::optional<BitmapFont> loadFile(const std::string& path);

    const std::string& getFace() const { return m_face; }
    int getSize() const { return m_size; }
    // Distance between two lines of text, and from a line's top to its baseline, in pixels.
    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    // The size of every page picture in pixels.
    int getScaleW() const { return m_scaleW; }
    int getScaleH() const { return m_scaleH; }

    // Ordered by id, so getPages()[glyph.page] is the glyph's page.
    const std::vector<Page>& getPages() const { return m_pages; }
    // The glyphs in file order.
    const std::vector<Glyph>& getGlyphs() const { return m_glyphs; }
    // The glyph of a code point, or nullptr.
    const Glyph* findGlyph(std::uint32_t codePoint) const;
    // The extra advance after `first` when `second` follows it; 0 for a pair with no entry.
    int getKerning(std::uint32_t first, std::uint32_t second) const;
    std::size_t getKerningCount() const { return m_kernings.size(); }

private:
    friend class BitmapFontReader;
    BitmapFont() = default;

    static std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }

    std::string m_face;
    int m_size = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_scaleW = 0;
    int m_scaleH = 0;
    std::vector<Page> m_pages;
    std::vector<Glyph> m_glyphs;
    std::unordered_map<std::uint32_t, std::size_t> m_glyphIndex;
    std::unordered_map<std::uint64_t, int> m_kernings;
};

} // namespace engine
