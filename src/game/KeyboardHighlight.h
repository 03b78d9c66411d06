// The frame the keyboard highlight draws around a hold, the gift, a board cell or a button: a
// white band between two dark edges, so it reads on every card colour and on the dark board.
#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

#include <array>

namespace engine {
class LayerColor;
}

class KeyboardHighlight : public engine::Node {
public:
    // The band's parts, outside in, in design points.
    static constexpr float kOuterEdge = 3.0f;
    static constexpr float kBand = 5.0f;
    static constexpr float kInnerEdge = 2.0f;
    // How far outside the framed rectangle the band's inner edge lies.
    static constexpr float kGap = 1.0f;

    KeyboardHighlight();
    static KeyboardHighlight* create();
    bool init() override;

    // Frames `rect`, given in this node's parent's space.
    void frame(const engine::Rect& rect);
    const engine::Rect& getFramed() const { return m_framed; }

protected:
    ~KeyboardHighlight() override;

private:
    // One outline of four bars.
    using Outline = std::array<engine::LayerColor*, 4>;
    bool makeOutline(Outline& outline, std::uint8_t shade, std::uint8_t alpha);
    static void placeOutline(const Outline& outline, const engine::Rect& outer, float thickness);

    Outline m_outer{};
    Outline m_band{};
    Outline m_inner{};
    engine::Rect m_framed;
};
