// A node that shows one sprite frame (a picture from a sprite sheet or a whole picture file).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendMode.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

// Aligned to a cache line: see the fields.
class alignas(64) Sprite : public Node {
public:
    // Public for createObject; build through the create functions.
    Sprite();
    // A sprite that shows nothing until given a frame or a texture.
    static Sprite* create();
    // Null, with a log line, when the frame is not in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A picture file through the texture cache; null (logged there) when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    bool init(SpriteFrame* frame);

    // Shows the frame; the content size becomes the frame's untrimmed size. Null shows nothing.
    void setSpriteFrame(SpriteFrame* frame);
    // Shows the frame of that name from the sprite-frame cache; false (and no change) when the
    // cache has no such frame.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // Shows the whole texture (the particle texture swap and picture files use it).
    void setTexture(Texture* texture);
    Texture* getTexture() const;

    BlendMode getBlendMode() const { return m_blend; }
    void setBlendMode(BlendMode blend) { m_blend = blend; }

    // The gray look of a dead board: the renderer draws the sprite's texels in gray.
    bool isGrayscale() const { return m_grayscale; }
    void setGrayscale(bool grayscale) { m_grayscale = grayscale; }

    // The drawn quad in the sprite's own space: the trimmed picture inside the content size.
    Rect getQuadRect() const;

protected:
    ~Sprite() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    // Everything a draw reads, in one cache line: the sprite is aligned to a line, the node's
    // own frame fields fill the first two and these start the fourth. A scene of many sprites
    // reads them all on every frame.
    // The frame's quad and corner texture coordinates, worked out when the frame is set (a
    // frame and its texture never change) rather than on every draw.
    Rect m_quad;
    Vec2 m_texCoords[4];
    // The frame's texture, kept alive by the frame: a draw then need not reach into the frame.
    Texture* m_texture = nullptr;
    BlendMode m_blend = BlendMode::eAlpha;
    bool m_grayscale = false;
    // Whether m_frame is set, so that a draw need not read the pointer in the next line.
    bool m_hasFrame = false;
    RefPtr<SpriteFrame> m_frame;
};

} // namespace engine
