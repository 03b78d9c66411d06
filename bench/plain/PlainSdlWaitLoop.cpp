// The floor for a still window: a plain SDL program that opens a window the game's way (SDL's
// software renderer on the window surface, shown without an accelerated renderer), draws one
// frame and then only waits for events, drawing again when the window system asks. Measured
// beside fusecell by tools/measure-idle.sh. Usage: PlainSdlWaitLoop [WIDTH HEIGHT]
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {

void drawFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 40, 30, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

bool asksForAFrame(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

} // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 450;
    const int height = argc > 2 ? std::atoi(argv[2]) : 800;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("plain SDL wait loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    drawFrame(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event) == 1 && event.type != SDL_QUIT) {
        if (asksForAFrame(event)) {
            drawFrame(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
