// The shared store of bitmap fonts, one per font file, so that every label of a font shares
// its parsed glyphs and page textures.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/FontAtlas.h"

#include <map>
#include <string>

namespace engine {

class FontAtlasCache {
public:
    static FontAtlasCache& shared();

    // The font of a text BMFont file found through the search paths; its pages are loaded
    // through the texture cache from beside the font file. Null, with a log line, when the
    // file is missing or malformed or a page cannot be loaded.
    FontAtlas* getFont(const std::string& fntFile);
    void removeAll();

private:
    FontAtlasCache() = default;
    std::map<std::string, RefPtr<FontAtlas>> m_fonts;
};

} // namespace engine
