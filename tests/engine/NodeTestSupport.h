// Shared set-up of the drawable-node tests: a running scene, a temporary resource folder on
// the search paths, tiny picture files, and clean caches before and after every test.
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "support/TempDirectory.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nodetest {

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void appendBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// The start of a PNG file: signature and header chunk (8-bit RGBA), all the size reader needs.
inline std::string pngHeader(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    appendBigEndian(chunk, width);
    appendBigEndian(chunk, height);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    appendBigEndian(bytes, 13);
    bytes += chunk;
    appendBigEndian(bytes, crc32(chunk));
    return bytes;
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        clearCaches();
        m_savedSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({temp.path()});
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils::shared().setSearchPaths(m_savedSearchPaths);
    }

    static void clearCaches() { engine::LoadedResources::release(); }

    void tick(float dt = 1.0f / 60.0f) { engine::Director::shared().tick(dt); }

    // Draws the running scene and gives the commands of that frame.
    const std::vector<engine::RecordingRenderer::Recorded>& drawFrame() {
        engine::Director::shared().drawScene(renderer);
        return renderer.commands();
    }

    // Writes a picture of that pixel size into the resource folder.
    void writePicture(const std::string& name, uint32_t width, uint32_t height) const {
        writeFile(temp.file(name), pngHeader(width, height));
    }

    testsupport::TempDirectory temp;
    engine::RecordingRenderer renderer;
    engine::Scene* scene = nullptr;

private:
    std::vector<std::string> m_savedSearchPaths;
};

} // namespace nodetest
