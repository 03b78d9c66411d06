// A bitmap font ready for drawing: the parsed font file and the page textures its glyphs are
// cut from.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/formats/BitmapFont.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

class FontAtlas : public Ref {
public:
    using Glyph = BitmapFont::Glyph;

    // `pages[i]` is the texture of the font's page i. Null when a page has no texture or the
    // line height is not positive.
    static FontAtlas* create(const BitmapFont& font, std::vector<RefPtr<Texture>> pages);

    const BitmapFont& getFont() const { return m_font; }
    float getLineHeight() const { return static_cast<float>(m_font.getLineHeight()); }
    // Null for a character the font does not have.
    const Glyph* findGlyph(char32_t character) const;
    // The extra pen move between two neighbours (usually negative), 0 when none is given.
    float getKerning(char32_t first, char32_t second) const;
    Texture* getPageTexture(int page) const;

private:
    explicit FontAtlas(const BitmapFont& font) : m_font(font) {}

    BitmapFont m_font;
    std::vector<RefPtr<Texture>> m_pages;
};

} // namespace engine
