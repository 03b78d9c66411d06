// The keyboard highlight's frame.
#include "game/KeyboardHighlight.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/LayerColor.h"

namespace {

// Draws a frame as three nested outlines, each made of four coloured bars. init() creates the bars
// as child nodes of placeholder size, and must succeed before frame() is called, which places them
// through the stored pointers. frame() works outward from the given rectangle with grown(), which
// shifts the origin by `by` and adds twice that to each side.
engine::Rect grown(const engine::Rect& rect, float by) {
    return {rect.origin.x - by, rect.origin.y - by, rect.size.width + 2.0f * by,
            rect.size.height + 2.0f * by};
}

} // namespace

KeyboardHighlight::KeyboardHighlight() = default;

KeyboardHighlight::~KeyboardHighlight() = default;

KeyboardHighlight* KeyboardHighlight::create() {
    return engine::createObject<KeyboardHighlight>();
}

bool KeyboardHighlight::init() {
    return engine::Node::init() && makeOutline(m_outer, 20, 210) && makeOutline(m_band, 255, 255) &&
           makeOutline(m_inner, 20, 210);
}

bool KeyboardHighlight::makeOutline(Outline& outline, std::uint8_t shade, std::uint8_t alpha) {
    for (engine::LayerColor*& bar : outline) {
        bar = engine::LayerColor::create(engine::Color4B(shade, shade, shade, alpha), 1.0f, 1.0f);
        if (bar == nullptr) {
            return false;
        }
        addChild(bar);
    }
    return true;
}

void KeyboardHighlight::frame(const engine::Rect& rect) {
    m_framed = rect;
    // Each step grows by the thickness of the outline it makes, so they touch without overlapping.
    // A width of 100 becomes 106, 116 and 122.
    const engine::Rect inner = grown(rect, kGap + kInnerEdge);
    const engine::Rect band = grown(inner, kBand);
    const engine::Rect outer = grown(band, kOuterEdge);
    placeOutline(m_inner, inner, kInnerEdge);
    placeOutline(m_band, band, kBand);
    placeOutline(m_outer, outer, kOuterEdge);
}

void KeyboardHighlight::placeOutline(const Outline& outline, const engine::Rect& outer,
                                     float thickness) {
    const float x = outer.getMinX();
    const float y = outer.getMinY();
    const float w = outer.size.width;
    const float h = outer.size.height;
    // The upright bars stop short of the level ones, so no corner is painted twice, which would
    // show in the translucent edges.
    const engine::Rect bars[] = {
        {x, y, w, thickness},
        {x, y + h - thickness, w, thickness},
        {x, y + thickness, thickness, h - 2.0f * thickness},
        {x + w - thickness, y + thickness, thickness, h - 2.0f * thickness}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        outline[i]->setPosition(bars[i].origin);
        outline[i]->setContentSize(bars[i].size);
    }
}
