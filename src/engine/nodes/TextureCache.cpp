// Texture cache: search-path lookup, one texture per full path, loading through the loader.
#include "engine/nodes/TextureCache.h"

#include "engine/nodes/HeaderTextureLoader.h"
#include "engine/nodes/TextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <utility>

namespace engine {

// Resolves a picture name to its full path, returns the texture stored under that path, or has the
// loader make one and stores it. The loader starts as the headless one and can be swapped without
// touching stored textures.
TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : m_loader(std::make_unique<HeaderTextureLoader>()) {}

TextureCache::~TextureCache() = default;

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) {
        Log::print("TextureCache: empty image name");
        return nullptr;
    }
    FileUtils& files = FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(file);
    const auto cached = m_textures.find(fullPath);
    // A hit returns before the existence check and the loader.
    if (cached != m_textures.end()) {
        return cached->second.get();
    }
    if (!files.isFileExist(fullPath)) {
        Log::print("TextureCache: image not found: %s", file.c_str());
        return nullptr;
    }
    Texture* texture = m_loader->load(fullPath);
    // Failures are not stored, so the next request for the file tries again.
    if (texture == nullptr) {
        Log::print("TextureCache: cannot load image %s", fullPath.c_str());
        return nullptr;
    }
    // The loader's texture is autoreleased; the map's reference is what keeps it beyond that.
    m_textures.emplace(fullPath, texture);
    return texture;
}

Texture* TextureCache::getTextureForFile(const std::string& file) const {
    const auto cached = m_textures.find(FileUtils::shared().fullPathForFilename(file));
    return cached != m_textures.end() ? cached->second.get() : nullptr;
}

void TextureCache::setLoader(std::unique_ptr<TextureLoader> loader) {
    // Null is replaced at once, so m_loader is always set and addImage can call it unchecked.
    m_loader = loader != nullptr ? std::move(loader) : std::make_unique<HeaderTextureLoader>();
}

void TextureCache::removeAll() {
    // A later addImage makes a new texture, separate from one a sprite still holds.
    m_textures.clear();
}

} // namespace engine
