// One rendered frame of a busy screen with SDL's software renderer at 640 x 1136: the main
// layout, a full board, three queue pieces, the HUD, the pause popup open and 200 particles.
// Measured against a plain SDL loop that draws the same textured quads with the same blend
// modes straight from an array (the draw commands of that frame, recorded once), and against
// the engine's own frame with its fast paths off (every command as geometry), and against the
// frame's pixel floor (its pixel counts through plain vectorised loops).
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureHandle.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "support/FramePixelFloor.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a crowded game screen in the shared Director and times four ways of producing the same
// frame. Each benchmark makes its own BusyScreen, gives up if ready() is false, and then works on
// a scene that is no longer ticked, so every iteration draws the same content. Two benchmarks send
// the scene through the engine's SDL renderer, one replays recorded commands with bare SDL calls,
// and one hands over to the pixel floor measurement. The Director, file search paths and caches
// are shared by the whole process, so only one BusyScreen may exist at a time.
constexpr const char* kSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                                   "res/pause.plist", "res/gameplay.plist"};
constexpr const char* kSearchPaths[] = {"res",          "res/Block", "res/Common", "res/Font",
                                        "res/GamePlay", "res/Pause", "res/PlayOn", "res/Particle"};

// The busy screen, built once per benchmark on its own offscreen target.
class BusyScreen {
public:
    BusyScreen() {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(FUSECELL_SOURCE_DIR);
        // The search paths outlive a screen, so the list is emptied first; otherwise each new
        // screen would add the same folders on top of the previous ones.
        files.setSearchPaths({});
        for (const char* path : kSearchPaths) {
            files.addSearchPath(path);
        }
        engine::Director& director = engine::Director::shared();
        director.reset();
        // A failure here does not stop the constructor, so callers must check ready() before
        // drawing.
        m_ready = m_platform.openOffscreen(640, 1136);
        director.setDesignResolutionSize({640, 1136}, engine::ResolutionPolicy::eFixedHeight);
        // SDL textures belong to the renderer that created them, so the loader is tied to this
        // screen's renderer, after the target is opened and before the sheets below are loaded.
        engine::TextureCache::shared().setLoader(
            std::make_unique<engine::SdlTextureLoader>(m_platform.sdlRenderer()));
        for (const char* sheet : kSheets) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        if (engine::Node* main = engine::LayoutLoader::createNode("MainScene.csb", {640, 1136})) {
            scene->addChild(main);
        }
        addBoard(scene);
        addQueue(scene);
        // At z-order 100 the popup lies above the board blocks (20 to 69) and the queue (50), and
        // the particles at 200 lie above the popup.
        if (engine::Node* popup = engine::LayoutLoader::createNode("PauseLayer.csb", {640, 1136})) {
            scene->addChild(popup, 100);
        }
        if (engine::ParticleSystem* particles =
                engine::ParticleSystem::createWithFile("quanpin.plist")) {
            particles->setTotalParticles(200);
            particles->setDuration(-1.0f);
            // Two seconds of life at 150 a second keeps the system full at 200.
            particles->setLife(2.0f);
            particles->setLifeVar(0.0f);
            particles->setEmissionRate(150.0f);
            particles->setPosition(320, 568);
            scene->addChild(particles, 200);
            m_particles = particles;
        }
        // Let the particle system fill up.
        for (int i = 0; i < 240; ++i) {
            director.tick(1.0f / 60.0f);
        }
    }

    // The body runs before m_platform is destroyed, so the scene and then the loaded resources are
    // let go while the SDL renderer still exists.
    ~BusyScreen() {
        engine::Director::shared().reset();
        engine::LoadedResources::release();
    }

    bool ready() const { return m_ready; }
    engine::SdlPlatform& platform() { return m_platform; }
    // Zero also means that the particle file did not load, which shows up in the reported counter.
    int particleCount() const {
        return m_particles != nullptr ? m_particles->getParticleCount() : 0;
    }

private:
    static void addBoard(engine::Scene* scene) {
        const float pitch = 97.5f;
        // Centres six columns on x = 320: the first stands at 76.25 and the last at 563.75.
        const float left = 320.0f - 2.5f * pitch;
        const float bottom = 300.0f;
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 6; ++y) {
                // Cycles through nine block images: column 0 gets 1 to 6, column 1 gets 7, 8, 9,
                // 1, 2, 3.
                const int number = 1 + (x * 6 + y) % 9;
                engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
                    "Block-Front-" + std::to_string(number) + ".png");
                if (block == nullptr) {
                    continue;
                }
                // The position must be set before the z-order, which is worked out from it: the
                // bottom row at y = 310 gets 100 - 31 = 69, the top row at 797.5 gets 100 - 80 =
                // 20.
                block->setPosition(left + x * pitch, bottom + y * pitch + 10.0f);
                // Lower blocks in front, as the block views order them.
                block->setLocalZOrder(100 -
                                      static_cast<int>(std::lround(block->getPositionY() / 10.0f)));
                scene->addChild(block);
            }
        }
    }

    static void addQueue(engine::Scene* scene) {
        for (int piece = 0; piece < 3; ++piece) {
            for (int slot = 0; slot < 3; ++slot) {
                engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(
                    "Block-Front-" + std::to_string(1 + (piece + slot) % 6) + ".png");
                if (block == nullptr) {
                    continue;
                }
                block->setScale(0.5f);
                // Slots 0 and 1 sit side by side and slot 2 goes above slot 0. For the middle
                // piece that gives (320, 150), (368, 150) and (320, 208).
                block->setPosition(140.0f + piece * 180.0f + (slot % 2) * 48.0f,
                                   150.0f + (slot / 2) * 58.0f);
                scene->addChild(block, 50);
            }
        }
    }

    engine::SdlPlatform m_platform;
    // Points into the scene and is not deleted here; it stays null when the particle file fails to
    // load.
    engine::ParticleSystem* m_particles = nullptr;
    bool m_ready = false;
};

void BM_EngineFrame(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no offscreen target");
        return;
    }
    engine::Director& director = engine::Director::shared();
    for (auto _ : state) {
        director.drawScene(screen.platform().renderer());
    }
    engine::SdlRenderer& renderer = screen.platform().renderer();
    state.counters["copies"] = renderer.copiedQuads();
    state.counters["cached"] = renderer.cachedQuads();
    state.counters["geometry"] = renderer.geometryBatches();
    state.counters["particles"] = screen.particleCount();
}

// The same frame with the renderer's fast paths off: every command through SDL's geometry.
void BM_EngineFrameGeometryOnly(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no offscreen target");
        return;
    }
    engine::SdlRenderer& renderer = screen.platform().renderer();
    // The switch is set on this screen's own renderer, so the other benchmarks keep their fast
    // paths.
    renderer.setFastPaths(false);
    for (auto _ : state) {
        engine::Director::shared().drawScene(renderer);
    }
    state.counters["geometry"] = renderer.geometryBatches();
}

// The same frame's commands replayed straight from arrays with SDL calls.
void BM_PlainSdlFrame(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no offscreen target");
        return;
    }
    engine::RecordingRenderer recorder;
    // Drawing into the recorder and converting its commands both happen before the timed loop, so
    // the loop pays for SDL calls alone. The screen must stay alive throughout, because the steps
    // keep raw pointers to its textures.
    engine::Director::shared().drawScene(recorder);

    // An unrotated textured rectangle: the source is in texels, the destination in target pixels
    // with y pointing down.
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect source;
        SDL_FRect destination;
        SDL_Color color;
        SDL_BlendMode blend;
    };
    struct Geometry {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_BlendMode blend;
    };
    // Either kind, in painter's order.
    struct Step {
        bool isCopy;
        // A position in copies or in geometry, depending on isCopy. An index stays valid when
        // those vectors grow, where a pointer would not.
        std::size_t index;
    };
    std::vector<Copy> copies;
    std::vector<Geometry> geometry;
    std::vector<Step> steps;
    for (const auto& command : recorder.commands()) {
        // A command without a texture ends up with a null texture here, which keeps it out of the
        // copy path below.
        auto* handle =
            command.texture != nullptr
                ? reinterpret_cast<engine::SdlTextureHandle*>(command.texture->getHandle())
                : nullptr;
        SDL_Texture* texture = handle == nullptr ? nullptr
                                                 : (command.grayscale ? handle->grayTexture()
                                                                      : handle->colorTexture());
        const SDL_BlendMode blend =
            command.blend == engine::BlendMode::eAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const auto& v = command.vertices;
        // Corner 3 is the top left and corner 1 the bottom right. The left edge must be exactly
        // vertical, the bottom edge exactly level and u must grow to the right, so rotated or
        // mirrored quads go to geometry. The size is tested first, which keeps the corner indexing
        // in range.
        const bool upright =
            v.size() == 4 && texture != nullptr && v[0].position.x == v[3].position.x &&
            v[0].position.y == v[1].position.y && v[1].texCoord.x > v[3].texCoord.x;
        if (upright) {
            const float w = static_cast<float>(command.texture->getPixelWidth());
            const float h = static_cast<float>(command.texture->getPixelHeight());
            // Texture coordinates run from 0 to 1 and are scaled to whole texels, rounded so that
            // 127.99 becomes 128 and not 127. The engine's y points up and SDL's down, so y is
            // taken from the target height: corners (100, 700) and (198, 583) give a destination
            // at (100, 436) sized 98 by 117. Corner 0's colour tints the whole copy.
            Copy copy{texture,
                      {static_cast<int>(std::lround(v[3].texCoord.x * w)),
                       static_cast<int>(std::lround(v[3].texCoord.y * h)),
                       static_cast<int>(std::lround((v[1].texCoord.x - v[3].texCoord.x) * w)),
                       static_cast<int>(std::lround((v[1].texCoord.y - v[3].texCoord.y) * h))},
                      {v[3].position.x, 1136.0f - v[3].position.y,
                       v[1].position.x - v[3].position.x, v[3].position.y - v[1].position.y},
                      {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a},
                      blend};
            // The size before the push is the index the new copy will have, so the step is added
            // first.
            steps.push_back({true, copies.size()});
            copies.push_back(copy);
            continue;
        }
        Geometry batch{texture, {}, {command.indices.begin(), command.indices.end()}, blend};
        for (const auto& vertex : v) {
            // Only y is flipped; the texture coordinates stay between 0 and 1, as
            // SDL_RenderGeometry expects them.
            batch.vertices.push_back(
                {{vertex.position.x, 1136.0f - vertex.position.y},
                 {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                 {vertex.texCoord.x, vertex.texCoord.y}});
        }
        steps.push_back({false, geometry.size()});
        geometry.push_back(std::move(batch));
    }

    SDL_Renderer* renderer = screen.platform().sdlRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Step& step : steps) {
            if (step.isCopy) {
                const Copy& c = copies[step.index];
                // Blend mode and tint are stored on the texture, and many quads share one sheet,
                // so they are set before every copy; otherwise a quad would inherit the previous
                // one's values.
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopyF(renderer, c.texture, &c.source, &c.destination);
            } else {
                const Geometry& g = geometry[step.index];
                // SDL takes the blend mode from the texture when there is one and from the
                // renderer when there is none, so the mode has to be set on the matching object.
                if (g.texture != nullptr) {
                    SDL_SetTextureBlendMode(g.texture, g.blend);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer, g.blend);
                }
                SDL_RenderGeometry(renderer, g.texture, g.vertices.data(),
                                   static_cast<int>(g.vertices.size()), g.indices.data(),
                                   static_cast<int>(g.indices.size()));
            }
        }
    }
    state.counters["copies"] = static_cast<double>(copies.size());
    state.counters["geometry"] = static_cast<double>(geometry.size());
}

// The frame's pixel work alone: its commands' pixels by kind through plain loops.
void BM_EngineFrameFloor(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no offscreen target");
        return;
    }
    // Receives only the state, so the screen must already be running in the shared Director and
    // must outlive this call.
    bench::measureCurrentFrameFloor(state);
}

} // namespace

// The library may call a benchmark function several times while it looks for an iteration count
// that fills the one second minimum, and each call builds a new screen outside the timed loop.
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EngineFrameGeometryOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EngineFrameFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
