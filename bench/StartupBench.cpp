// Start-up to the first rendered frame, headless: the whole fusecell program (data folder,
// resources, view, host, the start-up sequence, one tick and one frame) against a plain SDL
// program that makes the same offscreen target, loads the five sprite-sheet pictures and
// draws one frame.
#include "app/AppOptions.h"
#include "app/Program.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kSheetPictures[] = {"res/block.png", "res/common.png", "res/playon.png",
                                          "res/pause.png", "res/gameplay.png"};

std::string freshDataDirectory() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "fusecell-startup-bench";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

void BM_ProgramToFirstFrame(benchmark::State& state) {
    // The program's own log lines would drown the report.
    engine::Log::setSink([](const std::string&) {});
    const std::string data = freshDataDirectory();
    // So is what the program prints for the player; stdout comes back for the report.
    std::fflush(stdout);
    const int savedStdout = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        options.headlessFrames = 1;
        options.dataDirectory = data;
        options.resourceDirectory = FUSECELL_SOURCE_DIR;
        options.seed = 1u;
        Program program(options);
        benchmark::DoNotOptimize(program.run());
    }
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    ::close(nowhere);
    engine::Log::setSink(nullptr);
}

void BM_PlainSdlToFirstFrame(benchmark::State& state) {
    const std::string root = FUSECELL_SOURCE_DIR;
    for (auto _ : state) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        SDL_Texture* textures[5] = {};
        for (int i = 0; i < 5; ++i) {
            SDL_Surface* picture = IMG_Load((root + "/" + kSheetPictures[i]).c_str());
            if (picture != nullptr) {
                textures[i] = SDL_CreateTextureFromSurface(renderer, picture);
                SDL_FreeSurface(picture);
            }
        }
        SDL_RenderClear(renderer);
        for (SDL_Texture* texture : textures) {
            if (texture != nullptr) {
                SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            }
        }
        SDL_RenderPresent(renderer);
        for (SDL_Texture* texture : textures) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace

BENCHMARK(BM_PlainSdlToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
