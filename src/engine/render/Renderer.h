// What a drawing backend provides: frames of draw commands in painter's order.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame of the given design size cleared to `clearColor`.
    virtual void beginFrame(const Size& designSize, const Color4B& clearColor) = 0;
    // Draws one command over everything drawn before it in this frame.
    virtual void draw(const DrawCommand& command) = 0;
    virtual void endFrame() = 0;
};

} // namespace engine
