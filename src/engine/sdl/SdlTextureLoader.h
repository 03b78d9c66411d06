// Loads picture files into SDL textures; the gray copy of a texture is made only when it is
// first drawn gray (SdlTextureHandle), from the picture file again.
#pragma once

#include "engine/nodes/TextureLoader.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlTextureLoader : public TextureLoader {
public:
    // The renderer must outlive every texture this loader makes: the program drops the
    // texture cache and the scene before it destroys the renderer.
    explicit SdlTextureLoader(SDL_Renderer* renderer);

    // The texture's handle is an SdlTextureHandle; the decoded pixels are freed once uploaded.
    Texture* load(const std::string& fullPath) override;

    // The luminance of every pixel, alpha kept (a new RGBA32 surface, or null).
    static SDL_Surface* makeGrayCopy(SDL_Surface* picture);
    // A gray texture of the picture file at `fullPath` for `renderer`; null, with a log line,
    // when the file cannot be read.
    static SDL_Texture* loadGrayTexture(SDL_Renderer* renderer, const std::string& fullPath);

    // A texture of `picture` for `renderer`: on the software renderer a streaming one in a
    // 32-bit layout, whose pixels the engine's own loops read; elsewhere SDL's choice.
    static SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* picture);

private:
    SDL_Renderer* m_renderer;
};

} // namespace engine
