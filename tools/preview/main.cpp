// fusecell-preview: renders the game's art headless for people to look at. One labelled
// contact sheet per sprite sheet (every frame with its name), and every layout file through
// the real loader and renderer, each written as a PNG.
#include "engine/formats/SpriteAtlas.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/LayoutLoader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                                   "res/pause.plist", "res/gameplay.plist"};
constexpr const char* kLayouts[] = {"MainScene.csb", "GameoverLayer.csb", "PlayOnLayer.csb",
                                    "ChanceLayer.csb", "PauseLayer.csb"};
constexpr const char* kSearchPaths[] = {"res",          "res/Block", "res/Common", "res/Font",
                                        "res/GamePlay", "res/Pause", "res/PlayOn", "res/Particle"};
constexpr const char* kLabelFont = "EurostileBold.fnt";

constexpr int kSheetWidth = 1200;
constexpr int kSheetHeight = 1600;
constexpr int kColumns = 8;
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 175.0f;
constexpr float kPictureBox = 128.0f;
constexpr int kRowsPerPage = 9;

// One drawing target and what was loaded for it: textures belong to one renderer, so every
// target starts with empty caches and leaves them empty.
class Target {
public:
    Target(int width, int height) {
        m_ready = m_platform.openOffscreen(width, height);
        if (!m_ready) {
            return;
        }
        engine::Director& director = engine::Director::shared();
        director.setDesignResolutionSize({static_cast<float>(width), static_cast<float>(height)},
                                         engine::ResolutionPolicy::eFixedHeight);
        engine::TextureCache::shared().setLoader(
            std::make_unique<engine::SdlTextureLoader>(m_platform.sdlRenderer()));
        for (const char* sheet : kSheets) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
    }
    ~Target() {
        engine::Director::shared().reset();
        engine::SpriteFrameCache::shared().removeAll();
        engine::FontAtlasCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::TextureCache::shared().setLoader(nullptr);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool ready() const { return m_ready; }

    // Builds a scene with `fill`, draws one frame and writes it.
    bool shoot(const std::string& path, const std::function<void(engine::Scene*)>& fill) {
        engine::Director& director = engine::Director::shared();
        engine::Scene* scene = engine::Scene::create();
        fill(scene);
        if (director.getRunningScene() == nullptr) {
            director.runWithScene(scene);
        } else {
            director.replaceScene(scene);
        }
        director.tick(1.0f / 60.0f);
        m_platform.renderFrame();
        if (!m_platform.saveScreenshot(path)) {
            return false;
        }
        std::printf("wrote %s\n", path.c_str());
        return true;
    }

private:
    engine::SdlPlatform m_platform;
    bool m_ready = false;
};

void addFrameCell(engine::Scene* scene, const std::string& name, int index) {
    const float left = static_cast<float>(index % kColumns) * kCellWidth;
    const float top =
        static_cast<float>(kSheetHeight) - static_cast<float>(index / kColumns) * kCellHeight;
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name)) {
        const engine::Size size = sprite->getContentSize();
        const float fit = std::min({1.0f, kPictureBox / std::max(size.width, 1.0f),
                                    kPictureBox / std::max(size.height, 1.0f)});
        sprite->setScale(fit);
        sprite->setPosition(left + kCellWidth / 2.0f, top - 12.0f - kPictureBox / 2.0f);
        scene->addChild(sprite);
    }
    if (engine::Label* label = engine::Label::createWithBMFont(
            kLabelFont, name, engine::TextHAlignment::eCenter, kCellWidth / 0.42f)) {
        label->setScale(0.42f);
        label->setPosition(left + kCellWidth / 2.0f, top - kCellHeight + 18.0f);
        scene->addChild(label);
    }
}

bool renderContactSheets(const std::string& outputDirectory) {
    Target target(kSheetWidth, kSheetHeight);
    if (!target.ready()) {
        return false;
    }
    bool good = true;
    for (const char* sheet : kSheets) {
        const auto atlas =
            engine::SpriteAtlas::loadFile(engine::FileUtils::shared().fullPathForFilename(sheet));
        if (!atlas) {
            std::fprintf(stderr, "fusecell-preview: cannot read %s\n", sheet);
            good = false;
            continue;
        }
        std::vector<std::string> names;
        for (const auto& frame : atlas->getFrames()) {
            names.push_back(frame.name);
        }
        std::sort(names.begin(), names.end());
        const std::string stem = std::filesystem::path(sheet).stem().string();
        const std::size_t perPage = static_cast<std::size_t>(kColumns * kRowsPerPage);
        for (std::size_t first = 0, page = 1; first < names.size(); first += perPage, ++page) {
            const std::string file = outputDirectory + "/" + stem + "-frames" +
                                     (page > 1 ? "-" + std::to_string(page) : "") + ".png";
            good = target.shoot(file, [&](engine::Scene* scene) {
                scene->addChild(engine::LayerColor::create({46, 52, 64, 255}));
                const std::size_t last = std::min(names.size(), first + perPage);
                for (std::size_t i = first; i < last; ++i) {
                    addFrameCell(scene, names[i], static_cast<int>(i - first));
                }
            }) && good;
        }
    }
    return good;
}

bool renderLayouts(const std::string& outputDirectory) {
    Target target(640, 1136);
    if (!target.ready()) {
        return false;
    }
    bool good = true;
    for (const char* layout : kLayouts) {
        const std::string file =
            outputDirectory + "/" + std::filesystem::path(layout).stem().string() + ".png";
        bool built = false;
        good = target.shoot(file, [&](engine::Scene* scene) {
            scene->addChild(engine::LayerColor::create({30, 34, 44, 255}));
            engine::Node* root = engine::LayoutLoader::createNode(layout, {640.0f, 1136.0f});
            if (root != nullptr) {
                scene->addChild(root);
                built = true;
            }
        }) && good;
        if (!built) {
            std::fprintf(stderr, "fusecell-preview: %s did not load\n", layout);
            good = false;
        }
    }
    return good;
}

} // namespace

int main(int argc, char** argv) {
    std::string output = "preview";
    std::string resources = FUSECELL_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc) {
            output = argv[++i];
        } else if (argument == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else {
            std::printf("Usage: %s [--out DIR] [--resources DIR]\n"
                        "Writes a contact sheet of every sprite sheet and a picture of every\n"
                        "layout file into DIR (default ./preview).\n",
                        argv[0]);
            return argument == "--help" ? 0 : 2;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(output, error);
    engine::FileUtils::shared().setResourceRoot(resources);
    for (const char* path : kSearchPaths) {
        engine::FileUtils::shared().addSearchPath(path);
    }
    const bool sheets = renderContactSheets(output);
    const bool layouts = renderLayouts(output);
    return sheets && layouts ? 0 : 1;
}
