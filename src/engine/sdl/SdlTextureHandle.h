// The SDL textures behind one engine texture: its colours and a gray copy for the gray state.
#pragma once

struct SDL_Texture;

namespace engine {

struct SdlTextureHandle {
    SDL_Texture* color = nullptr;
    SDL_Texture* gray = nullptr;
};

} // namespace engine
