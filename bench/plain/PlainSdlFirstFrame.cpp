// The floor for a whole-process start-up: a plain SDL program that makes the program's offscreen
// software target, loads the five sprite-sheet pictures, draws them and exits. Measured beside
// fusecell by tools/measure-startup.sh. Usage: PlainSdlFirstFrame RESOURCE_ROOT [FRAMES]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs one pass from SDL start to exit: load the pictures into textures, draw the requested number
// of frames into a surface in memory, then free everything. A picture that fails to load leaves a
// null texture that drawing and clean-up skip, and the exit status reports it at the end. Bad
// usage exits with 2, other failures with 1.
constexpr const char* kSheetPictures[] = {"res/block.png", "res/common.png", "res/playon.png",
                                          "res/pause.png", "res/gameplay.png"};
// Must match the list above, since it bounds the loops that index it.
constexpr int kPictureCount = 5;

void drawFrame(SDL_Renderer* renderer, SDL_Texture* const* textures) {
    SDL_RenderClear(renderer);
    for (int i = 0; i < kPictureCount; ++i) {
        if (textures[i] != nullptr) {
            SDL_RenderCopy(renderer, textures[i], nullptr, nullptr);
        }
    }
    SDL_RenderPresent(renderer);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_ROOT [FRAMES]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const int frames = argc > 2 ? std::atoi(argv[2]) : 1;
    // SDL reads this hint when video starts, so it has to come before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* textures[kPictureCount] = {};
    int loaded = 0;
    for (int i = 0; i < kPictureCount; ++i) {
        SDL_Surface* picture = IMG_Load((root + "/" + kSheetPictures[i]).c_str());
        if (picture != nullptr) {
            // The texture holds its own copy of the pixels, so the surface can go at once.
            textures[i] = SDL_CreateTextureFromSurface(renderer, picture);
            SDL_FreeSurface(picture);
        }
        loaded += textures[i] != nullptr ? 1 : 0;
    }
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(renderer, textures);
    }
    for (SDL_Texture* texture : textures) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    // The renderer draws into target, so it goes before the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    if (loaded != kPictureCount) {
        std::fprintf(stderr, "loaded %d of %d pictures from %s\n", loaded, kPictureCount,
                     root.c_str());
        return 1;
    }
    return 0;
}
