// A text node drawn with a bitmap font: lines aligned left, centred or right, optionally
// word-wrapped to a maximum width.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { eLeft, eCenter, eRight };

class Label : public Node {
public:
    Label();
    // A label of the font file's glyphs. `maxLineWidth` 0 means no wrapping. Null, with a log
    // line, when the font cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::eLeft,
                                   float maxLineWidth = 0.0f);
    using Node::init;
    bool init(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
              float maxLineWidth);

    // UTF-8. '\n' starts a new line; characters missing from the font are skipped.
    const std::string& getString() const { return m_text; }
    void setString(const std::string& text);

    TextHAlignment getAlignment() const { return m_alignment; }
    // Aligns each line within the width of the widest one.
    void setAlignment(TextHAlignment alignment);

    float getMaxLineWidth() const { return m_maxLineWidth; }
    // Lines longer than this break at spaces; a word longer than a whole line breaks between
    // characters. 0 turns wrapping off.
    void setMaxLineWidth(float width);

    // The distance between baselines: the font's unless set; 0 restores the font's.
    float getLineHeight() const;
    void setLineHeight(float height);

    const std::string& getFontFile() const { return m_fontFile; }
    std::size_t getLineCount() const { return m_lineCount; }

protected:
    ~Label() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    // One glyph of the laid-out text, in the label's own space.
    struct PlacedGlyph {
        Rect quad;
        Vec2 texCoords[4];
        int page = 0;
    };
    // A glyph waiting for its line's alignment: pen position and what to draw.
    struct PenGlyph {
        const FontAtlas::Glyph* glyph = nullptr;
        float penX = 0.0f;
    };
    struct Line {
        std::vector<PenGlyph> glyphs;
        float width = 0.0f;
    };

    void layout();
    std::vector<Line> breakLines(const std::u32string& text) const;
    void appendParagraph(const std::u32string& paragraph, std::vector<Line>& lines) const;

    RefPtr<FontAtlas> m_font;
    std::string m_fontFile;
    std::string m_text;
    TextHAlignment m_alignment = TextHAlignment::eLeft;
    float m_maxLineWidth = 0.0f;
    float m_lineHeightOverride = 0.0f;
    std::vector<PlacedGlyph> m_glyphs;
    std::size_t m_lineCount = 0;
    // Kept between frames so drawing reuses its buffers.
    QuadBatch m_batch;
};

} // namespace engine
