// Font cache: font files parsed once, their pages loaded through the texture cache.
#include "engine/nodes/FontAtlasCache.h"

#include "engine/formats/BitmapFont.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <optional>
#include <vector>

namespace engine {

FontAtlasCache& FontAtlasCache::shared() {
    static FontAtlasCache cache;
    return cache;
}

FontAtlas* FontAtlasCache::getFont(const std::string& fntFile) {
    // The resolved path is the key, so two names that lead to the same file share one atlas.
    const std::string fullPath = FileUtils::shared().fullPathForFilename(fntFile);
    const auto cached = m_fonts.find(fullPath);
    if (cached != m_fonts.end()) {
        return cached->second.get();
    }
    const std::optional<BitmapFont> font = BitmapFont::loadFile(fntFile);
    // Failures are not remembered: each later request for the font tries the file again and logs
    // again.
    if (!font) {
        Log::print("FontAtlasCache: cannot load font %s", fntFile.c_str());
        return nullptr;
    }
    std::vector<RefPtr<Texture>> pages;
    for (const BitmapFont::Page& page : font->getPages()) {
        Texture* texture = TextureCache::shared().addImage(page.path);
        if (texture == nullptr) {
            Log::print("FontAtlasCache: font %s has no page picture %s", fntFile.c_str(),
                       page.file.c_str());
            return nullptr;
        }
        pages.emplace_back(texture);
    }
    FontAtlas* atlas = FontAtlas::create(*font, std::move(pages));
    // The loop above has supplied one non-null texture per page, so the line height is the only
    // check in create() that can still fail.
    if (atlas == nullptr) {
        Log::print("FontAtlasCache: font %s has no usable line height", fntFile.c_str());
        return nullptr;
    }
    // The map's RefPtr keeps the autoreleased atlas alive until removeAll().
    m_fonts.emplace(fullPath, atlas);
    return atlas;
}

void FontAtlasCache::removeAll() {
    // Drops only the cache's own references. Labels hold theirs, so they keep drawing, while the
    // next getFont() parses the file anew.
    m_fonts.clear();
}

} // namespace engine
