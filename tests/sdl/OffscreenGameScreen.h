// The SDL tests' offscreen screen with the game's resources: the search paths and the five
// sprite sheets the game loads at start, drawn by the software renderer.
#pragma once

#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sdltest {

inline std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// Opens `platform` offscreen at that size with a fixed-height design resolution (by default of
// the same size, so one point is one pixel), and loads the game's sheets through its renderer.
// False when a step fails.
inline bool openGameScreen(engine::SdlPlatform& platform, int width, int height,
                           engine::Size design = {}) {
    engine::Director::shared().reset();
    if (!platform.openOffscreen(width, height)) {
        return false;
    }
    if (design.width <= 0.0f || design.height <= 0.0f) {
        design = {static_cast<float>(width), static_cast<float>(height)};
    }
    engine::Director::shared().setDesignResolutionSize(design,
                                                       engine::ResolutionPolicy::eFixedHeight);
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(repositoryRoot());
    files.setSearchPaths({"res", "res/Block", "res/Common", "res/Font", "res/GamePlay", "res/Pause",
                          "res/PlayOn", "res/Particle"});
    engine::TextureCache::shared().setLoader(
        std::make_unique<engine::SdlTextureLoader>(platform.sdlRenderer()));
    for (const char* sheet : {"res/block.plist", "res/common.plist", "res/playon.plist",
                              "res/pause.plist", "res/gameplay.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            return false;
        }
    }
    return true;
}

// Undoes openGameScreen: the scene, the caches and their textures go before the platform's
// renderer, and the resource folders are forgotten.
inline void closeGameScreen() {
    engine::Director::shared().reset();
    engine::LoadedResources::release();
    engine::FileUtils::shared().setSearchPaths({});
    engine::FileUtils::shared().setResourceRoot("");
}

// The layout `file` at the given size added to `scene`; null (and a failure) when it does not load.
inline engine::Node* addLayout(engine::Scene* scene, const char* file, int zOrder,
                               const engine::Size& size) {
    engine::Node* root = engine::LayoutLoader::createNode(file, size);
    EXPECT_NE(root, nullptr) << file;
    if (root != nullptr) {
        scene->addChild(root, zOrder);
    }
    return root;
}

// A board block's face of `kind` at (x, y) over the layouts; null (and a failure) without it.
inline engine::Sprite* addBlock(engine::Scene* scene, int kind, float x, float y) {
    engine::Sprite* block =
        engine::Sprite::createWithSpriteFrameName("Block-Front-" + std::to_string(kind) + ".png");
    EXPECT_NE(block, nullptr);
    if (block != nullptr) {
        block->setPosition(x, y);
        scene->addChild(block, 10);
    }
    return block;
}

// The renderer's whole output as RGBA bytes, row after row.
inline std::vector<uint8_t> readPixels(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint8_t> result(static_cast<std::size_t>(width) * height * 4);
    const int read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, result.data(), width * 4);
    EXPECT_EQ(read, 0) << SDL_GetError();
    return result;
}

// Draws the director's frame with `renderer` only where it changed since the last frame
// `damage` was told of, as the program's window does; nothing when nothing changed.
inline void drawDamaged(engine::ContentHashRenderer& content, engine::FrameDamage& damage,
                        engine::SdlRenderer& renderer) {
    engine::Director& director = engine::Director::shared();
    director.drawScene(content);
    const engine::FrameDamage::Area area = damage.since(content);
    damage.shown(content);
    if (!area.whole) {
        if (area.empty) {
            return;
        }
        renderer.limitNextFrameTo(area.rectangles);
    }
    director.drawScene(renderer);
}

} // namespace sdltest
