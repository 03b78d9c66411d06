// PreviewTarget: an offscreen SDL target sized to the picture, one frame per shot.
#include "PreviewTarget.h"

#include "PreviewResources.h"
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlTextureLoader.h"

#include <cstdio>
#include <memory>

namespace preview {

PreviewTarget::PreviewTarget(int width, int height) {
    m_ready = m_platform.openOffscreen(width, height);
    if (!m_ready) {
        return;
    }
    engine::Director& director = engine::Director::shared();
    // The design size equals the picture size, so layout units and picture pixels match one to
    // one.
    director.setDesignResolutionSize({static_cast<float>(width), static_cast<float>(height)},
                                     engine::ResolutionPolicy::eFixedHeight);
    // The loader needs the renderer that openOffscreen made, and it has to be in place before the
    // sheets below are added, so that their textures belong to this target.
    engine::TextureCache::shared().setLoader(
        std::make_unique<engine::SdlTextureLoader>(m_platform.sdlRenderer()));
    for (const char* sheet : kSheets) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
}

// This body runs before m_platform is destroyed, so the scene and the cached resources are let go
// while their renderer still exists.
PreviewTarget::~PreviewTarget() {
    engine::Director::shared().reset();
    engine::LoadedResources::release();
}

bool PreviewTarget::shoot(const std::string& path, const std::function<bool(engine::Scene*)>& fill,
                          float seconds) {
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = engine::Scene::create();
    // Filling comes before the director sees the scene, so a failed fill leaves the scene of the
    // previous shot running.
    if (!fill(scene)) {
        return false;
    }
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(scene);
    } else {
        director.replaceScene(scene);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    director.tick(kFrame);
    // One tick has already run, so 0 seconds gives a single frame and 0.7 gives 42. The 1e-4 keeps
    // rounding in the summed float from adding one frame too many.
    for (float elapsed = kFrame; elapsed + 1e-4f < seconds; elapsed += kFrame) {
        director.tick(kFrame);
    }
    m_platform.renderFrame();
    if (!m_platform.saveScreenshot(path)) {
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

} // namespace preview
