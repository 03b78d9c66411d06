// Releasing what the engine loaded for drawing, in the order the caches refer to each other.
#include "engine/nodes/LoadedResources.h"

#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"

namespace engine {

void LoadedResources::release() {
    // Frames and atlases hold textures; the textures go last, then their loader.
    SpriteFrameCache::shared().removeAll();
    FontAtlasCache::shared().removeAll();
    TextureCache::shared().removeAll();
    TextureCache::shared().setLoader(nullptr);
}

} // namespace engine
