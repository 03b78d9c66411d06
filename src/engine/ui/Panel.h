// A sized widget container with an optional colour fill: the layouts' Panel and Layer nodes.
// With touches enabled it takes (and by default swallows) the touches that land on it.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/ui/Widget.h"

namespace engine {

class Panel : public Widget {
public:
    Panel();
    static Panel* create();
    bool init() override;

    // The fill is multiplied by the node's displayed colour, and its alpha by the displayed
    // opacity; it does not cascade into the children the way the node's own opacity does.
    void setBackgroundColor(const Color4B& color);
    void removeBackgroundColor() { m_hasBackground = false; }
    bool hasBackgroundColor() const { return m_hasBackground; }
    const Color4B& getBackgroundColor() const { return m_background; }

protected:
    ~Panel() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    Color4B m_background;
    bool m_hasBackground = false;
};

} // namespace engine
