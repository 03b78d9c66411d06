// Panel: a widget container that may fill its content rectangle with a colour.
#include "engine/ui/Panel.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

} // namespace

Panel::Panel() = default;

Panel::~Panel() = default;

Panel* Panel::create() {
    return createObject<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) {
        return false;
    }
    // Containers are placed by their corner, like plain nodes.
    setAnchorPoint(Vec2());
    return true;
}

void Panel::setBackgroundColor(const Color4B& color) {
    m_background = color;
    m_hasBackground = true;
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                 const Color3B& color) {
    if (!m_hasBackground) {
        return;
    }
    const Size& size = getContentSize();
    const Color4B fill(
        multiplyChannel(m_background.r, color.r), multiplyChannel(m_background.g, color.g),
        multiplyChannel(m_background.b, color.b), multiplyChannel(m_background.a, opacity));
    QuadBatch::drawFilledRect(renderer, nodeToWorld, size, fill);
}

} // namespace engine
