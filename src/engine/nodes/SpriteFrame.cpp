// Sprite frames: the placement of a trimmed picture and its texture coordinates.
#include "engine/nodes/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return create(texture, Rect(0.0f, 0.0f, size.width, size.height), false, Vec2(), size);
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    const Size& shown = m_rect.size;
    return {(m_originalSize.width - shown.width) * 0.5f + m_offset.x,
            (m_originalSize.height - shown.height) * 0.5f + m_offset.y, shown.width, shown.height};
}

void SpriteFrame::getCornerTexCoords(Vec2 (&texCoords)[4]) const {
    const auto textureWidth = static_cast<float>(m_texture->getPixelWidth());
    const auto textureHeight = static_cast<float>(m_texture->getPixelHeight());
    // Extent of the region in the texture: a rotated picture lies on its side.
    const float texelsWide = m_rotated ? m_rect.size.height : m_rect.size.width;
    const float texelsHigh = m_rotated ? m_rect.size.width : m_rect.size.height;
    const float left = m_rect.origin.x / textureWidth;
    const float right = (m_rect.origin.x + texelsWide) / textureWidth;
    const float top = m_rect.origin.y / textureHeight;
    const float bottom = (m_rect.origin.y + texelsHigh) / textureHeight;
    if (!m_rotated) {
        texCoords[0] = {left, bottom};
        texCoords[1] = {right, bottom};
        texCoords[2] = {right, top};
        texCoords[3] = {left, top};
        return;
    }
    // Turned a quarter clockwise: the picture's left edge runs along the region's top edge,
    // its bottom edge down the region's left edge.
    texCoords[0] = {left, top};
    texCoords[1] = {left, bottom};
    texCoords[2] = {right, bottom};
    texCoords[3] = {right, top};
}

} // namespace engine
