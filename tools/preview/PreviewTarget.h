// One offscreen drawing target of the preview with the game's sprite sheets loaded for it.
#pragma once

#include "engine/sdl/SdlPlatform.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace preview {

// Textures belong to one renderer, so every target starts with empty caches and leaves them
// empty; only one target may exist at a time.
class PreviewTarget {
public:
    PreviewTarget(int width, int height);
    ~PreviewTarget();
    PreviewTarget(const PreviewTarget&) = delete;
    PreviewTarget& operator=(const PreviewTarget&) = delete;

    bool ready() const { return m_ready; }

    // Builds a scene with `fill`, draws one frame and writes it as a PNG. When `fill` says
    // there is nothing to draw (returns false), no file is written and the result is false,
    // so that no blank picture stands in for a screen that failed.
    // With `seconds`, the scene first runs that long in frames of 1/60 s, so an animation
    // started by `fill` is shot at that moment.
    bool shoot(const std::string& path, const std::function<bool(engine::Scene*)>& fill,
               float seconds = 0.0f);

private:
    engine::SdlPlatform m_platform;
    bool m_ready = false;
};

} // namespace preview
