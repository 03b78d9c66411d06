// One picture inside a texture: the region a sprite shows, as a sprite-sheet packer stores it.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels with its origin at the region's top-left corner (y down, as
    // image files store rows) and the size of the picture as shown. A `rotated` region is
    // stored turned a quarter clockwise, so it covers rect.height x rect.width texels.
    // `offset` moves the trimmed picture's centre from the centre of `originalSize` (the
    // untrimmed picture), in pixels with y up. Null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

    // Where the trimmed picture sits inside the untrimmed one, y up from the bottom-left.
    Rect getTrimmedRectInOriginal() const;
    // Normalised texture coordinates of the shown picture's corners, in the order bottom-left,
    // bottom-right, top-right, top-left.
    void getCornerTexCoords(Vec2 (&texCoords)[4]) const;

private:
    SpriteFrame() = default;
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
