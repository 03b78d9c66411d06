// The scene node that draws one block as a card. It only draws and never changes the model; it
// also owns the card size and the depth rule that every other view uses.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/Block.h"

namespace engine {
class Sprite;
}

class UIBlock : public engine::Node {
public:
    // Public for createObject; build through create().
    UIBlock();

    // Null when the node cannot be initialised.
    static UIBlock* create(const Block& block);
    // A view of the same block with its own face; position, opacity and colour are not
    // copied. Null (with a log line) for a null view.
    static UIBlock* create(UIBlock* other);

    // The overload beside the node's own init, which it would otherwise hide.
    using engine::Node::init;
    virtual bool init(const Block& block);
    virtual bool init(UIBlock* other);
    virtual Block getBlockInfo() const { return blockInfo; }
    virtual engine::Sprite* getSpriteFace() const { return spriteFace; }

    // Drops the background, rebuilds the face and switches both cascades on again.
    void initBlock();
    // There is never a background node; this only removes one if it were there.
    void initBlockBg();
    // Builds the holder at (0, 10) and the face sprite of the block's number inside it.
    void initBlockFace();

    // Sets the local z-order from the block's height on screen: lower blocks in front.
    void resetZOrder();
    // 100 minus a tenth of the world y, rounded to nearest with halves away from zero.
    static int getZOrderByPosition(const engine::Vec2& worldPosition);

    // Draws the face in gray (the dead board's look).
    void tintGray();

    // True when the world point lies on the block's cell: a square of one card width (times
    // the screen ratio) centred on the block's origin.
    bool containThePos(const engine::Vec2& worldPosition) const;

    static engine::Size getBlockSize() { return m_cardSize; }
    static float getBlockScale() { return m_scale; }

    // One card: the width is the board's cell pitch, the height the taller card picture, so
    // that every card overlaps the one above it.
    static const engine::Size m_cardSize;
    static const float m_scale;

protected:
    ~UIBlock() override;

private:
    Block blockInfo;
    // Not owned: the holder retains the face, the block retains the holder.
    engine::Sprite* spriteFace = nullptr;
    engine::Node* blockBg = nullptr;
    engine::Node* faceNode = nullptr;
};
