// Sprite-frame cache: atlas loading through the texture cache, lookup by frame name.
#include "engine/nodes/SpriteFrameCache.h"

#include "engine/formats/SpriteAtlas.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <optional>

namespace engine {

// Fills one name-to-frame map from sprite sheets and separately remembers the full path of each
// sheet loaded. Loading reads the atlas, gets its picture from the texture cache, then files one
// frame per atlas entry; lookups only read the map. Names are shared by all sheets, so load order
// decides which frame a duplicate name gives.
SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(plistFile);
    // Compared by full path, so two names for one sheet load it once. Frames that a later sheet
    // replaced are not put back by asking for the earlier sheet again.
    if (m_loadedSheets.count(fullPath) != 0) {
        return true;
    }
    const std::optional<SpriteAtlas> atlas = SpriteAtlas::loadFile(plistFile);
    if (!atlas) {
        Log::print("SpriteFrameCache: cannot load sprite sheet %s", plistFile.c_str());
        return false;
    }
    // The texture normally sits beside the sheet; a sheet moved away from its picture still
    // finds it by name through the search paths.
    const bool besideSheet = FileUtils::shared().isFileExist(atlas->getTexturePath());
    Texture* texture = TextureCache::shared().addImage(besideSheet ? atlas->getTexturePath()
                                                                   : atlas->getTextureFileName());
    // The texture is settled before the first frame is added, so a failure leaves the map as it
    // was and the sheet unrecorded, and a later call tries again.
    if (texture == nullptr) {
        Log::print("SpriteFrameCache: no texture for sprite sheet %s", plistFile.c_str());
        return false;
    }
    for (const SpriteAtlas::Frame& entry : atlas->getFrames()) {
        addSpriteFrame(SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset,
                                           entry.originalSize),
                       entry.name);
    }
    m_loadedSheets.insert(fullPath);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistFile) const {
    return m_loadedSheets.count(FileUtils::shared().fullPathForFilename(plistFile)) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        return;
    }
    // The map holds a reference; replacing an entry does not change sprites already showing the
    // old frame, which hold their own.
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    if (found == m_frames.end()) {
        Log::print("SpriteFrameCache: frame not found: %s", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

// Unlike getSpriteFrameByName, a miss writes no log line, which suits a mere test.
bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return m_frames.count(name) != 0;
}

void SpriteFrameCache::removeAll() {
    // Both go together: if the sheet paths stayed, loading a sheet again would return true without
    // adding its frames.
    m_frames.clear();
    m_loadedSheets.clear();
}

} // namespace engine
