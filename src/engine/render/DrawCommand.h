// One batch of textured (or plain coloured) triangles handed to the renderer.
#pragma once

#include "engine/render/BlendMode.h"
#include "engine/render/Vertex.h"

#include <cstdint>

namespace engine {

class Texture;

// The pointers stay valid only during the renderer call; a renderer that keeps commands
// copies the vertices.
struct DrawCommand {
    // Null fills the triangles with the vertex colours.
    const Texture* texture = nullptr;
    const Vertex* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    BlendMode blend = BlendMode::eAlpha;
    bool grayscale = false;
};

} // namespace engine
