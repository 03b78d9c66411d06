// Progress timer: the shown region in normalised picture space, mapped onto the sprite's quad.
#include "engine/nodes/ProgressTimer.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/QuadBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Angles closer than this to the sweep's start or end count as on it, so that a corner lying
// on the sweep's edge does not add a degenerate triangle.
constexpr float kAngleEpsilon = 1e-5f;

uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

Vec2 clampToUnitSquare(const Vec2& p) {
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// Clockwise angle from 12 o'clock of `point` seen from `centre`, in [0, 2 pi).
float clockwiseAngle(const Vec2& centre, const Vec2& point) {
    const float angle = std::atan2(point.x - centre.x, point.y - centre.y);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// Where the ray from `centre` at the clockwise angle leaves the unit square.
Vec2 rayExit(const Vec2& centre, float angle) {
    const Vec2 direction(std::sin(angle), std::cos(angle));
    float reach = 2.0f; // longer than the square's diagonal
    if (direction.x > kAngleEpsilon) {
        reach = std::min(reach, (1.0f - centre.x) / direction.x);
    } else if (direction.x < -kAngleEpsilon) {
        reach = std::min(reach, -centre.x / direction.x);
    }
    if (direction.y > kAngleEpsilon) {
        reach = std::min(reach, (1.0f - centre.y) / direction.y);
    } else if (direction.y < -kAngleEpsilon) {
        reach = std::min(reach, -centre.y / direction.y);
    }
    return clampToUnitSquare(centre + direction * reach);
}

} // namespace

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (sprite == nullptr) {
        return nullptr;
    }
    return createObject<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init() || sprite == nullptr) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    m_sprite = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = clampToUnitSquare(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clampToUnitSquare(rate);
}

std::vector<Vec2> ProgressTimer::barOutline() const {
    const float fraction = m_percentage / 100.0f;
    const Vec2 from =
        m_reverseDirection ? Vec2(1.0f - m_midpoint.x, 1.0f - m_midpoint.y) : m_midpoint;
    // Per axis the shown share of the picture, spread around the midpoint in proportion to the
    // room on each side, so that the bar always stays inside the picture.
    const Vec2 shown(1.0f - m_barChangeRate.x + m_barChangeRate.x * fraction,
                     1.0f - m_barChangeRate.y + m_barChangeRate.y * fraction);
    const Vec2 min(from.x * (1.0f - shown.x), from.y * (1.0f - shown.y));
    const Vec2 max(from.x + (1.0f - from.x) * shown.x, from.y + (1.0f - from.y) * shown.y);
    if (max.x <= min.x || max.y <= min.y) {
        return {};
    }
    return {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
    const float fraction = m_percentage / 100.0f;
    if (fraction <= 0.0f) {
        return {};
    }
    // A counter-clockwise sweep is the clockwise one of the mirrored picture, mirrored back.
    const bool mirrored = m_reverseDirection;
    const Vec2 centre = mirrored ? Vec2(1.0f - m_midpoint.x, m_midpoint.y) : m_midpoint;
    const Vec2 start(centre.x, 1.0f);
    const float endAngle = fraction * kTwoPi;

    std::vector<Vec2> fan = {centre, start};
    const Vec2 corners[4] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
    std::vector<std::pair<float, Vec2>> passed;
    for (const Vec2& corner : corners) {
        if (corner == centre) {
            continue;
        }
        const float angle = clockwiseAngle(centre, corner);
        if (angle > kAngleEpsilon && angle < endAngle - kAngleEpsilon) {
            passed.emplace_back(angle, corner);
        }
    }
    std::sort(passed.begin(), passed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : passed) {
        fan.push_back(entry.second);
    }
    fan.push_back(fraction >= 1.0f ? start : rayExit(centre, endAngle));
    if (mirrored) {
        for (Vec2& point : fan) {
            point.x = 1.0f - point.x;
        }
    }
    return fan;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                         const Color3B& color) {
    SpriteFrame* frame = m_sprite->getSpriteFrame();
    if (frame == nullptr) {
        return;
    }
    const std::vector<Vec2> outline = m_type == Type::eBar ? barOutline() : radialOutline();
    if (outline.size() < 3) {
        return;
    }
    const Rect quad = m_sprite->getQuadRect();
    Vec2 corners[4];
    frame->getCornerTexCoords(corners);
    const Vec2 alongX = corners[QuadBatch::eBottomRight] - corners[QuadBatch::eBottomLeft];
    const Vec2 alongY = corners[QuadBatch::eTopLeft] - corners[QuadBatch::eBottomLeft];
    const Color3B& spriteColor = m_sprite->getColor();
    const Color4B vertexColor(
        multiplyChannel(color.r, spriteColor.r), multiplyChannel(color.g, spriteColor.g),
        multiplyChannel(color.b, spriteColor.b), multiplyChannel(opacity, m_sprite->getOpacity()));

    std::vector<Vertex> fan;
    fan.reserve(outline.size());
    for (const Vec2& alpha : outline) {
        const Vec2 local(quad.origin.x + alpha.x * quad.size.width,
                         quad.origin.y + alpha.y * quad.size.height);
        const Vec2 texCoord = corners[QuadBatch::eBottomLeft] + alongX * alpha.x + alongY * alpha.y;
        fan.push_back({nodeToWorld.apply(local), vertexColor, texCoord});
    }
    QuadBatch batch;
    batch.addFan(fan);
    batch.submit(renderer, frame->getTexture(), m_sprite->getBlendMode(), m_sprite->isGrayscale());
}

} // namespace engine
