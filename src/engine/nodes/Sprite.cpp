// Sprites: frame selection and the one quad they draw.
#include "engine/nodes/Sprite.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    return createObject<Sprite>(frame);
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::shared().addImage(file));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    setContentSize(frame != nullptr ? frame->getOriginalSize() : Size());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const {
    return m_frame ? m_frame->getTexture() : nullptr;
}

Rect Sprite::getQuadRect() const {
    return m_frame ? m_frame->getTrimmedRectInOriginal() : Rect();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                  const Color3B& color) {
    if (!m_frame) {
        return;
    }
    const Rect quad = getQuadRect();
    const Vec2 positions[4] = {nodeToWorld.apply(Vec2(quad.getMinX(), quad.getMinY())),
                               nodeToWorld.apply(Vec2(quad.getMaxX(), quad.getMinY())),
                               nodeToWorld.apply(Vec2(quad.getMaxX(), quad.getMaxY())),
                               nodeToWorld.apply(Vec2(quad.getMinX(), quad.getMaxY()))};
    Vec2 texCoords[4];
    m_frame->getCornerTexCoords(texCoords);
    const Color4B vertexColor(color, opacity);
    Vertex vertices[4];
    for (int corner = 0; corner < 4; ++corner) {
        vertices[corner] = {positions[corner], vertexColor, texCoords[corner]};
    }
    DrawCommand command;
    command.texture = m_frame->getTexture();
    command.vertices = vertices;
    command.vertexCount = 4;
    command.indices = QuadBatch::kQuadIndices;
    command.indexCount = 6;
    command.blend = m_blend;
    command.grayscale = m_grayscale;
    renderer.draw(command);
}

} // namespace engine
