// A node that shows one sprite frame (a picture from a sprite sheet or a whole picture file).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"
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

    // What draw() does, without the virtual call: a node's visit calls it for a sprite child
    // without children of its own. Inline so that the visit's loop takes it in.
    void drawQuad(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                  const Color3B& color) const {
        if (!m_hasFrame) {
            return;
        }
        const float left = m_quad.getMinX();
        const float right = m_quad.getMaxX();
        const float bottom = m_quad.getMinY();
        const float top = m_quad.getMaxY();
        const Color4B vertexColor(color, opacity);
        const Vec2& first = m_texCorners[0];
        const Vec2& third = m_texCorners[1];
        const Vec2 second = m_texTurned ? Vec2(first.x, third.y) : Vec2(third.x, first.y);
        const Vec2 fourth = m_texTurned ? Vec2(third.x, first.y) : Vec2(first.x, third.y);
        const Vertex vertices[4] = {
            {nodeToWorld.apply(Vec2(left, bottom)), vertexColor, first},
            {nodeToWorld.apply(Vec2(right, bottom)), vertexColor, second},
            {nodeToWorld.apply(Vec2(right, top)), vertexColor, third},
            {nodeToWorld.apply(Vec2(left, top)), vertexColor, fourth},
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

protected:
    ~Sprite() override;
    // Final: the visit draws a sprite through drawQuad, which an override would not change.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) final {
        drawQuad(renderer, nodeToWorld, opacity, color);
    }

private:
    // Everything a draw reads, right after the node's frame fields: the sprite is aligned to a
    // cache line and fills three, all of which a frame reads. A scene of many sprites reads
    // them all on every frame.
    // The frame's quad and texture coordinates, worked out when the frame is set (a frame and
    // its texture never change) rather than on every draw.
    Rect m_quad;
    // The first and third corners' texture coordinates; the other two take one coordinate from
    // each, crosswise when the picture lies on its side in the texture.
    Vec2 m_texCorners[2];
    // The frame's texture, kept alive by the frame: a draw then need not reach into the frame.
    Texture* m_texture = nullptr;
    BlendMode m_blend = BlendMode::eAlpha;
    bool m_grayscale = false;
    // Whether m_frame is set, so that a draw need not read the pointer.
    bool m_hasFrame = false;
    bool m_texTurned = false;
    RefPtr<SpriteFrame> m_frame;
};

} // namespace engine
