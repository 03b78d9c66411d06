// A node that shows part of a sprite by a percentage: a bar that grows from a midpoint, or a
// radial sweep around it (the gift gauge and the play-on countdown ring).
#pragma once

#include "engine/actions/ProgressTarget.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type {
        // A pie slice swept clockwise from 12 o'clock around the midpoint. Angles are taken
        // in the picture's normalised units, so with a centred midpoint 25 % always ends at
        // the middle of the right edge, whatever the picture's proportions.
        eRadial,
        // A rectangle that grows from the midpoint along the axes of the bar change rate.
        eBar,
    };

    ProgressTimer();
    // Shows `sprite` (its frame, colour and blend, not its own position or scale); null
    // without a sprite. Radial, 0 %, midpoint (0.5, 0.5), change rate (1, 1), anchor at the
    // centre, content size the sprite's.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return m_sprite.get(); }
    // Null is refused: the node always has something to show.
    void setSprite(Sprite* sprite);

    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }

    // 0 shows nothing, 100 the whole sprite; values outside are clamped.
    float getPercentage() const override { return m_percentage; }
    void setPercentage(float percentage) override;

    // Normalised over the sprite's picture: (0, 0) bottom-left, (1, 1) top-right. The centre
    // of a radial sweep, the point a bar grows from. Clamped to the picture.
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setMidpoint(const Vec2& midpoint);

    // Per axis, 1 makes the bar grow along that axis with the percentage, 0 always shows the
    // full extent: (0, 1) with midpoint (0, 0) fills from the bottom up.
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setBarChangeRate(const Vec2& rate);

    // Radial: sweep counter-clockwise instead. Bar: grow from the mirrored midpoint, that is
    // from the opposite side.
    bool isReverseDirection() const { return m_reverseDirection; }
    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }

protected:
    ~ProgressTimer() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    // The shown region as points in normalised picture space, as a fan around the first.
    std::vector<Vec2> barOutline() const;
    std::vector<Vec2> radialOutline() const;

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::eRadial;
    float m_percentage = 0.0f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
    bool m_reverseDirection = false;
};

} // namespace engine
