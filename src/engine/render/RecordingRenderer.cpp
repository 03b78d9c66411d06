// Recording renderer: copies commands so tests can read them after the frame.
#include "engine/render/RecordingRenderer.h"

namespace engine {

// Clears the last recording when a frame begins and copies vertices and indices as commands are
// drawn, so commands() stays readable until the next beginFrame().
void RecordingRenderer::beginFrame(const Size& designSize, const Color4B& /*clearColor*/) {
    m_commands.clear();
    m_commandCount = 0;
    m_designSize = designSize;
}

void RecordingRenderer::draw(const DrawCommand& command) {
    // Counted before the early return, so commandCount() also works when nothing is stored.
    ++m_commandCount;
    if (m_countOnly) {
        return;
    }
    Recorded recorded;
    // Only the pointer is kept; no reference is taken.
    recorded.texture = command.texture;
    recorded.vertices.assign(command.vertices, command.vertices + command.vertexCount);
    recorded.indices.assign(command.indices, command.indices + command.indexCount);
    recorded.blend = command.blend;
    recorded.grayscale = command.grayscale;
    m_commands.push_back(std::move(recorded));
}

void RecordingRenderer::endFrame() {
    ++m_frames;
}

} // namespace engine
