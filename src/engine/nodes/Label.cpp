// Bitmap-font label: UTF-8 decoding, line breaking, alignment and one quad per glyph.
#include "engine/nodes/Label.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Width comparisons allow for the rounding of summed advances.
constexpr float kWidthTolerance = 1e-3f;

// Decodes UTF-8; a malformed sequence becomes U+FFFD, which no game font has, so it is
// skipped like any missing glyph.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string decoded;
    // A character takes at least one byte, so the byte count is an upper bound for the result.
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        // The high bits of the lead byte give the length, the rest the first bits of the value. A
        // stray continuation byte or one from 0xF8 up matches no case and leaves the length 0,
        // which marks it malformed.
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        }
        // Also refuses a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC,
            // the euro sign.
            value = (value << 6) | (next & 0x3F);
        }
        decoded.push_back(valid ? value : U'\uFFFD');
        // After a malformed sequence only one byte is skipped, so a good character right behind a
        // broken lead byte is still decoded.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return decoded;
}

bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

Label::Label() = default;

Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment, float maxLineWidth) {
    return createObject<Label>(fntFile, text, alignment, maxLineWidth);
}

bool Label::init(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                 float maxLineWidth) {
    if (!Node::init()) {
        return false;
    }
    // Must come before layout(), which measures and places glyphs through m_font; a label whose
    // init succeeded therefore has a font.
    m_font = FontAtlasCache::shared().getFont(fntFile);
    if (!m_font) {
        Log::print("Label: cannot use font %s", fntFile.c_str());
        return false;
    }
    m_fontFile = fntFile;
    m_text = text;
    m_alignment = alignment;
    // A negative width is clamped to 0 and so means no wrapping.
    m_maxLineWidth = std::max(0.0f, maxLineWidth);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // Unchanged text skips the layout, which makes it cheap to set the same string repeatedly.
    if (text == m_text) {
        return;
    }
    m_text = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    m_alignment = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = std::max(0.0f, width);
    layout();
}

float Label::getLineHeight() const {
    return m_lineHeightOverride > 0.0f ? m_lineHeightOverride : m_font->getLineHeight();
}

void Label::setLineHeight(float height) {
    m_lineHeightOverride = std::max(0.0f, height);
    layout();
}

// Appends one or more lines for a text without line breaks. It walks runs of spaces and runs of
// other characters in turn, measures each word before placing it, and leaves alignment to
// layout(), which knows the widest line.
void Label::appendParagraph(const std::u32string& paragraph, std::vector<Line>& lines) const {
    const bool wrapping = m_maxLineWidth > 0.0f;
    // Added even for an empty paragraph, so a blank line in the text takes up its height.
    lines.emplace_back();
    float pen = 0.0f;
    char32_t previous = 0;

    auto startLine = [&]() {
        lines.emplace_back();
        pen = 0.0f;
        // With no previous character, the first glyph of a line gets no kerning against the last
        // one of the line above.
        previous = 0;
    };
    // The pen move of `c` after `before`; none for a character the font lacks.
    auto stepOf = [&](char32_t before, char32_t c) -> std::optional<float> {
        const FontAtlas::Glyph* glyph = m_font->findGlyph(c);
        if (glyph == nullptr) {
            return std::nullopt;
        }
        // Has to match what place() adds to the pen, or the measured width of a word would differ
        // from its placed width.
        return (before != 0 ? m_font->getKerning(before, c) : 0.0f) +
               static_cast<float>(glyph->xAdvance);
    };
    auto place = [&](char32_t c) {
        const FontAtlas::Glyph* glyph = m_font->findGlyph(c);
        // A missing glyph leaves `previous` alone, so its visible neighbours are kerned as if they
        // stood side by side.
        if (glyph == nullptr) {
            return;
        }
        if (previous != 0) {
            pen += m_font->getKerning(previous, c);
        }
        // Records the pen after kerning but before the advance, which is where this glyph starts.
        lines.back().glyphs.push_back({glyph, pen});
        pen += static_cast<float>(glyph->xAdvance);
        previous = c;
        if (!isBreakingSpace(c)) {
            lines.back().width = pen;
        }
    };
    // Measures without placing. `before` is the character the run would follow: `previous` to
    // continue the line, 0 to measure the word as if it began a new one.
    auto wordWidthFrom = [&](std::size_t begin, std::size_t end, char32_t before) {
        float width = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            if (const std::optional<float> step = stepOf(before, paragraph[k])) {
                width += *step;
                before = paragraph[k];
            }
        }
        return width;
    };

    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = i;
        const bool spaces = isBreakingSpace(paragraph[i]);
        while (end < paragraph.size() && isBreakingSpace(paragraph[end]) == spaces) {
            ++end;
        }
        if (spaces) {
            // Spaces move the pen but do not count towards the line's width, so the spaces
            // before a wrap point neither widen nor shift their line.
            for (std::size_t k = i; k < end; ++k) {
                place(paragraph[k]);
            }
            i = end;
            continue;
        }
        // With a limit of 100 and the pen at 60 after a space, a word of 45 would reach 105 and
        // moves to a new line. A line with no visible width yet is never broken, so leading spaces
        // or an overlong first word leave no empty line behind.
        if (wrapping && lines.back().width > 0.0f &&
            pen + wordWidthFrom(i, end, previous) > m_maxLineWidth + kWidthTolerance) {
            startLine();
        }
        // Measured from a fresh line start: only a word wider than a whole line may be split
        // between characters.
        const bool fitsOnALine =
            !wrapping || wordWidthFrom(i, end, 0) <= m_maxLineWidth + kWidthTolerance;
        for (std::size_t k = i; k < end; ++k) {
            const std::optional<float> step = stepOf(previous, paragraph[k]);
            // The width test gives every line at least one visible glyph before it breaks, so a
            // glyph wider than the limit is placed anyway.
            if (!fitsOnALine && step && lines.back().width > 0.0f &&
                pen + *step > m_maxLineWidth + kWidthTolerance) {
                startLine();
            }
            place(paragraph[k]);
        }
        i = end;
    }
}

std::vector<Label::Line> Label::breakLines(const std::u32string& text) const {
    std::vector<Line> lines;
    // Empty text has no lines, hence height 0, whereas a lone '\n' gives two empty lines.
    if (text.empty()) {
        return lines;
    }
    std::size_t begin = 0;
    while (true) {
        const std::size_t newline = text.find(U'\n', begin);
        const std::size_t end = newline == std::u32string::npos ? text.size() : newline;
        appendParagraph(text.substr(begin, end - begin), lines);
        // Tested after appending, so the piece behind the last '\n' counts even when empty: "a\n"
        // is two lines.
        if (newline == std::u32string::npos) {
            break;
        }
        begin = newline + 1;
    }
    return lines;
}

// Rebuilds size, line count and quads from the text and settings, so each setter that changes one
// of them ends here. The first pass finds the widest line, which the second needs to align the
// others.
void Label::layout() {
    const std::vector<Line> lines = breakLines(decodeUtf8(m_text));
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const float lineHeight = getLineHeight();
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    setContentSize(Size(widest, textHeight));
    m_lineCount = lines.size();

    m_glyphs.clear();
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        float lineLeft = 0.0f;
        if (m_alignment == TextHAlignment::eCenter) {
            // With a widest line of 100, a line of 60 starts at 20 when centred and at 40 when
            // right-aligned.
            lineLeft = (widest - line.width) * 0.5f;
        } else if (m_alignment == TextHAlignment::eRight) {
            lineLeft = widest - line.width;
        }
        // y grows upwards, so row 0 is at the top: three lines of height 20 have their tops at 60,
        // 40 and 20.
        const float lineTop = textHeight - lineHeight * static_cast<float>(row);
        for (const PenGlyph& placed : line.glyphs) {
            const FontAtlas::Glyph& glyph = *placed.glyph;
            // Glyphs without a picture, such as a usual space, have already moved the pen and need
            // no quad.
            if (glyph.width <= 0 || glyph.height <= 0) {
                continue;
            }
            const Texture* page = m_font->getPageTexture(glyph.page);
            const auto pageWidth = static_cast<float>(page->getPixelWidth());
            const auto pageHeight = static_cast<float>(page->getPixelHeight());
            const auto width = static_cast<float>(glyph.width);
            const auto height = static_cast<float>(glyph.height);
            PlacedGlyph out;
            out.page = glyph.page;
            // The offset runs down from the line's top: with a top of 60, an offset of 4 and a
            // height of 12, the quad spans 44 to 56.
            const float top = lineTop - static_cast<float>(glyph.yOffset);
            out.quad = Rect(lineLeft + placed.penX + static_cast<float>(glyph.xOffset),
                            top - height, width, height);
            const float u0 = static_cast<float>(glyph.x) / pageWidth;
            const float u1 = static_cast<float>(glyph.x + glyph.width) / pageWidth;
            const float v0 = static_cast<float>(glyph.y) / pageHeight;
            const float v1 = static_cast<float>(glyph.y + glyph.height) / pageHeight;
            // Glyph rectangles are measured from the top of the page picture, so the quad's lower
            // corners take the larger v.
            out.texCoords[QuadBatch::eBottomLeft] = {u0, v1};
            out.texCoords[QuadBatch::eBottomRight] = {u1, v1};
            out.texCoords[QuadBatch::eTopRight] = {u1, v0};
            out.texCoords[QuadBatch::eTopLeft] = {u0, v0};
            m_glyphs.push_back(out);
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                 const Color3B& color) {
    const Color4B vertexColor(color, opacity);
    QuadBatch& batch = m_batch;
    batch.clear();
    int batchPage = -1;
    for (const PlacedGlyph& glyph : m_glyphs) {
        // Glyphs of one page in a row share a command; painter's order is kept across pages.
        if (glyph.page != batchPage && !batch.empty()) {
            // Submits with the page of the quads collected so far, so it has to run before
            // batchPage moves on to the new glyph's page.
            batch.submit(renderer, m_font->getPageTexture(batchPage), BlendMode::eAlpha, false);
            batch.clear();
        }
        batchPage = glyph.page;
        const Rect& q = glyph.quad;
        // Corners run counter-clockwise from the bottom left and must match the order of the
        // glyph's texCoords. They are transformed here, so the layout stays valid when the node
        // moves.
        const Vec2 positions[4] = {nodeToWorld.apply(Vec2(q.getMinX(), q.getMinY())),
                                   nodeToWorld.apply(Vec2(q.getMaxX(), q.getMinY())),
                                   nodeToWorld.apply(Vec2(q.getMaxX(), q.getMaxY())),
                                   nodeToWorld.apply(Vec2(q.getMinX(), q.getMaxY()))};
        batch.addQuad(positions, vertexColor, glyph.texCoords);
    }
    // Sends the last run of glyphs, which no page change has flushed; a label with no quads
    // submits nothing.
    if (!batch.empty()) {
        batch.submit(renderer, m_font->getPageTexture(batchPage), BlendMode::eAlpha, false);
    }
}

} // namespace engine
