// Colour layer: a plain quad in the layer's colour and displayed opacity.
#include "engine/nodes/LayerColor.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

// Splits one RGBA value across the node's ordinary properties: red, green and blue become the
// layer's colour and alpha its opacity. draw joins the colour and opacity it is handed into one
// fill and reads the content size anew each time.
LayerColor::LayerColor() = default;

LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color) {
    return createObject<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createObject<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    // Read once, here: nothing in this class resizes the layer if the visible size changes later.
    const Size visible = Director::shared().getVisibleSize();
    return init(color, visible.width, visible.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                      const Color3B& color) {
    const Size& size = getContentSize();
    const Color4B fill(color, opacity);
    QuadBatch::drawFilledRect(renderer, nodeToWorld, size, fill);
}

} // namespace engine
