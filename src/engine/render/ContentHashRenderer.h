// A renderer that draws nothing and sums up a frame's content in one number: two frames with
// the same number show the same picture, so a window need not redraw the second.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ContentHashRenderer : public Renderer {
public:
    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    // The content of the last finished frame: its size, clear colour and every command's
    // texture, blending, vertices and indices, in order.
    uint64_t frameHash() const { return m_frameHash; }

    // One command of the last finished frame: its own content hash and the box its vertices
    // span in design points, so two frames can be compared command by command.
    struct Command {
        uint64_t hash = 0;
        Rect bounds;
        // False for a command without vertices, which puts nothing anywhere.
        bool hasBounds = false;
        bool operator==(const Command& other) const { return hash == other.hash; }
    };
    const std::vector<Command>& commands() const { return m_commands; }
    // The design size and clear colour: when they differ the whole frame differs.
    uint64_t frameSetupHash() const { return m_setupHash; }

private:
    void mixBytes(const void* data, std::size_t size);
    void mixWord(uint64_t word);

    uint64_t m_running = 0;
    uint64_t m_frameHash = 0;
    uint64_t m_setupHash = 0;
    std::vector<Command> m_building;
    std::vector<Command> m_commands;
};

} // namespace engine
