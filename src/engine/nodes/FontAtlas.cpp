// Font atlas: glyph, kerning and page lookup.
#include "engine/nodes/FontAtlas.h"

#include <utility>

namespace engine {

FontAtlas* FontAtlas::create(const BitmapFont& font, std::vector<RefPtr<Texture>> pages) {
    // The page count must match the font's own list, because glyphs name their page by index into
    // it.
    if (font.getLineHeight() <= 0 || pages.size() != font.getPages().size()) {
        return nullptr;
    }
    for (const RefPtr<Texture>& page : pages) {
        if (!page) {
            return nullptr;
        }
    }
    // The constructor copies the parsed font, so the caller's copy may go away afterwards.
    auto* atlas = new FontAtlas(font);
    atlas->m_pages = std::move(pages);
    // Handed over autoreleased: a caller that keeps the atlas holds it in a RefPtr.
    atlas->autorelease();
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::findGlyph(char32_t character) const {
    return m_font.findGlyph(static_cast<std::uint32_t>(character));
}

float FontAtlas::getKerning(char32_t first, char32_t second) const {
    return static_cast<float>(
        m_font.getKerning(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second)));
}

Texture* FontAtlas::getPageTexture(int page) const {
    // The sign is tested first, as a negative index cast to size_t would turn into a huge one.
    if (page < 0 || static_cast<std::size_t>(page) >= m_pages.size()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(page)].get();
}

} // namespace engine
