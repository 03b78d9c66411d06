// What the engine has loaded for drawing: sprite frames, font atlases and textures.
#pragma once

namespace engine {

class LoadedResources {
public:
    // Forgets every sprite frame, font atlas and texture and drops the texture loader. Before
    // the renderer that holds the pixels goes, and after the scene that draws them (reset the
    // director first).
    static void release();
};

} // namespace engine
