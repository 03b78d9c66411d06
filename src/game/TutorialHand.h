// The pointing hand of the tutorial hints: it slides from a piece to its target cell (a drag
// hint) or pulses over a piece (a tap hint).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Made on first use in the layer it is shown in and kept until removed. When that layer has
// been replaced since (a restart rebuilds the drag layer), the old hand is dropped and a new
// one is made in the new layer.
class TutorialHand {
public:
    static constexpr const char* kFrame = "hand.png";
    static constexpr int kZOrder = 100;

    // Shows the hand in `layer` at `from` (world), moving to `to` (world) and back for ever,
    // its scale swinging between `scaleA` and `scaleB`. Nothing when the frame is missing.
    void point(engine::Node* layer, const engine::Vec2& from, const engine::Vec2& to, float scaleA,
               float scaleB);
    void setVisible(bool visible);
    // Takes the hand out of the scene; the next point() makes a new one.
    void remove();
    // The hand, or null when there is none.
    engine::Sprite* getSprite() const { return sprite.get(); }

private:
    bool ensureIn(engine::Node* layer);

    engine::RefPtr<engine::Sprite> sprite;
};
