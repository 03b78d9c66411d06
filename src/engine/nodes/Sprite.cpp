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
    m_hasFrame = frame != nullptr;
    m_texture = frame != nullptr ? frame->getTexture() : nullptr;
    m_quad = frame != nullptr ? frame->getTrimmedRectInOriginal() : Rect();
    if (frame != nullptr) {
        frame->getCornerTexCoords(m_texCoords);
    }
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
    return m_quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                  const Color3B& color) {
    if (!m_hasFrame) {
        return;
    }
    const float left = m_quad.getMinX();
    const float right = m_quad.getMaxX();
    const float bottom = m_quad.getMinY();
    const float top = m_quad.getMaxY();
    const Color4B vertexColor(color, opacity);
    const Vertex vertices[4] = {
        {nodeToWorld.apply(Vec2(left, bottom)), vertexColor, m_texCoords[0]},
        {nodeToWorld.apply(Vec2(right, bottom)), vertexColor, m_texCoords[1]},
        {nodeToWorld.apply(Vec2(right, top)), vertexColor, m_texCoords[2]},
        {nodeToWorld.apply(Vec2(left, top)), vertexColor, m_texCoords[3]},
    };
    DrawCommand command;
    command.texture = m_texture;
    command.vertices = vertices;
    command.vertexCount = 4;
    command.indices = QuadBatch::kQuadIndices;
    command.indexCount = 6;
    command.blend = m_blend;
    command.grayscale = m_grayscale;
    renderer.draw(command);
}

} // namespace engine
