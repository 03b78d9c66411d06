// A renderer that keeps every command of the last frame, for tests and benchmarks.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class RecordingRenderer : public Renderer {
public:
    struct Recorded {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        BlendMode blend = BlendMode::eAlpha;
        bool grayscale = false;
    };

    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    const std::vector<Recorded>& commands() const { return m_commands; }
    int frameCount() const { return m_frames; }
    Size designSize() const { return m_designSize; }
    // Keeps only counts (no vertex copies), so benchmarks measure the scene, not the recorder.
    void setCountOnly(bool countOnly) { m_countOnly = countOnly; }
    int commandCount() const { return m_commandCount; }

private:
    std::vector<Recorded> m_commands;
    Size m_designSize;
    int m_frames = 0;
    int m_commandCount = 0;
    bool m_countOnly = false;
};

} // namespace engine
