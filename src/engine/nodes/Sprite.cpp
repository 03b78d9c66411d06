// Sprites: frame selection and the one quad they draw.
#include "engine/nodes/Sprite.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"

namespace engine {

// A busy scene walks every sprite on every frame: three cache lines each, not five.
static_assert(sizeof(void*) != 8 || sizeof(Sprite) <= 192, "a sprite fits in three cache lines");

Sprite::Sprite() {
    markAsSprite();
}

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

// A failed load travels down the chain: a null texture makes a null frame, and that makes a null
// sprite.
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

// The call to init() is virtual, so a subclass's override runs here too, before the frame is set.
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
        Vec2 corners[4];
        frame->getCornerTexCoords(corners);
        m_texCorners[0] = corners[0];
        m_texCorners[1] = corners[2];
        // Upright, the second corner has the third's x and the first's y; on its side, the
        // other way round (see SpriteFrame::getCornerTexCoords).
        m_texTurned = frame->isRotated();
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

// Also resets the content size to the texture's; a null texture blanks the sprite.
void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const {
    return m_frame ? m_frame->getTexture() : nullptr;
}

Rect Sprite::getQuadRect() const {
    return m_quad;
}

} // namespace engine
