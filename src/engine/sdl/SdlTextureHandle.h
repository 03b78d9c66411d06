// The SDL textures behind one engine texture: its colours, and a gray copy for the gray state
// that is made the first time the texture is drawn gray (most never are) and kept until the
// texture goes.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureHandle {
public:
    // Takes over `color`, made by `renderer` from the picture file at `path`; the gray copy is
    // made from that file when first asked for, so no second copy of the pixels waits in memory.
    SdlTextureHandle(SDL_Renderer* renderer, SDL_Texture* color, std::string path);
    ~SdlTextureHandle();
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;

    SDL_Texture* colorTexture() const { return m_color; }
    // The gray copy, made on the first call and then reused. When it cannot be made (the
    // picture is gone or unreadable) the colour texture, with one log line: the piece still
    // shows, only not grayed.
    SDL_Texture* grayTexture();
    bool hasGrayCopy() const { return m_gray != nullptr; }

    // How many gray copies the process holds (each costs as much memory as its texture).
    static int grayCopiesAlive();

private:
    SDL_Renderer* m_renderer;
    SDL_Texture* m_color;
    SDL_Texture* m_gray = nullptr;
    std::string m_path;
    bool m_grayFailed = false;
};

} // namespace engine
