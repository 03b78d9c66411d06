// A renderer that draws nothing and sums up a frame's content in one number: two frames with
// the same number show the same picture, so a window need not redraw the second.
#pragma once

#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class ContentHashRenderer : public Renderer {
public:
    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    // The content of the last finished frame: its size, clear colour and every command's
    // texture, blending, vertices and indices, in order.
    uint64_t frameHash() const { return m_frameHash; }

private:
    void mixBytes(const void* data, std::size_t size);
    void mixWord(uint64_t word);

    uint64_t m_running = 0;
    uint64_t m_frameHash = 0;
};

} // namespace engine
