// The shared store of loaded textures, one per picture file, found through the search paths.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/TextureLoader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of a picture file. The name goes through the resource search paths; the
    // texture is cached under the full path, so two names of one file share a texture. Null,
    // with a log line, when the file is missing or the loader cannot read it. The cache keeps
    // the texture until removeAll().
    Texture* addImage(const std::string& file);
    // The cached texture of that name, or null; never loads.
    Texture* getTextureForFile(const std::string& file) const;

    // Replaces the loader (the window backend installs its own); null restores the headless
    // one. Textures already cached stay as they are.
    void setLoader(std::unique_ptr<TextureLoader> loader);
    // Drops every cached texture (nodes that still show one keep it alive).
    void removeAll();
    std::size_t size() const { return m_textures.size(); }

private:
    TextureCache();
    ~TextureCache();

    std::unique_ptr<TextureLoader> m_loader;
    std::map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace engine
