// A layer filled with one colour: the dimmer behind popups and the gift opening.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    LayerColor();
    // The size of the visible screen. The colour's alpha becomes the layer's opacity, so a
    // fade changes it like any node's.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    using Layer::init;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

protected:
    ~LayerColor() override;
    // One plain-colour quad over the content size.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;
};

} // namespace engine
