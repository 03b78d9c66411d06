// Loads picture files into SDL textures, with a gray copy made at load for the gray state.
#pragma once

#include "engine/nodes/TextureLoader.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlTextureLoader : public TextureLoader {
public:
    // The renderer must outlive every texture this loader makes: the program drops the
    // texture cache and the scene before it destroys the renderer.
    explicit SdlTextureLoader(SDL_Renderer* renderer);

    Texture* load(const std::string& fullPath) override;

    // The luminance of every pixel, alpha kept (a new surface, or null).
    static SDL_Surface* makeGrayCopy(SDL_Surface* rgba);

private:
    SDL_Renderer* m_renderer;
};

} // namespace engine
