// The scene node that shows one piece: up to four block views on the piece's small matrix and
// the badge of a piece locked behind a rewarded video. The waiting queue and the bonus slot park
// it at rest, the game layer drags, rotates and drops it, and the board takes its blocks over.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/Group.h"
#include "model/ModelTypes.h"
#include "views/PieceFootprint.h"

#include <vector>

namespace engine {
class Sprite;
}

class UIBlock;

class UIGroup : public engine::Node {
public:
    // Public for createObject; build through create().
    UIGroup();

    // Null when the node cannot be initialised.
    static UIGroup* create(const Group& group);

    // The overload beside the node's own init, which it would otherwise hide.
    using engine::Node::init;
    virtual bool init(const Group& group);

    virtual bool getIsTouchable() const { return isTouchable; }
    virtual float getInitScale() const { return initScale; }
    virtual void setInitScale(float scale) { initScale = scale; }
    virtual Group getGroupData() const { return groupData; }
    // A plain assignment: the block views are not rebuilt.
    virtual void setGroupData(const Group& group) {
        groupData = group;
        footprintStale = true;
    }
    virtual engine::Vec2 getInitPosition() const { return initPosition; }
    virtual void setInitPosition(const engine::Vec2& position) { initPosition = position; }
    virtual EGroupSourceArea getSourceArea() const { return sourceArea; }
    virtual void setSourceArea(EGroupSourceArea area) { sourceArea = area; }
    virtual bool getIsAdsTut() const { return isAdsTut; }
    virtual void setIsAdsTut(bool adsTut) { isAdsTut = adsTut; }
    virtual float getAdsSprSize() const { return adsSprSize; }
    virtual void setAdsSprSize(float size) { adsSprSize = size; }

    // ---- Content ----
    // One entry per slot 0..3, null where the slot is empty.
    void initBlocks();
    // The hidden, bobbing gift badge.
    void initAdsIcon();
    // Forgets the block views (the board has reparented them) and empties the piece.
    void clear();
    // Removes entry i's view from its parent and erases the entry; later entries move down.
    void removeBlockAtIndex(int i);
    void setBlockVisible(bool visible);
    // Rebuilds every block view's face.
    void updateBlock();
    // Detaches `node` from its parent; null is ignored.
    void removeSelf(engine::Node* node);

    // ---- Queries ----
    // Entry i of the block views, or null outside the list.
    UIBlock* getBlock(int i) const;
    // The block view at matrix index m, at the current rotation or at rotation r (r may be
    // negative, as the board's move search asks for -1, -2, -3).
    UIBlock* getBlockById(int m) const;
    UIBlock* getBlockByIdAndRotation(int m, int r) const;
    // The slot at matrix index m; -1 when there is none.
    int getOriginalId(int m) const;
    int getOriginalIdWithRotation(int m, int r) const;
    // The matrix index of slot i; -1 when there is none.
    int getRotateId(int i) const;
    int getRotateIdWithRotation(int i, int r) const;
    // Where slot i sits inside the piece at the current rotation.
    engine::Vec2 getRotatePositionById(int i) const;
    // Where matrix index m sits inside the piece, and the same in world space.
    engine::Vec2 getOriginalPositionById(int m) const;
    engine::Vec2 getWorldOriginalPositionById(int m) const;
    // Per matrix index: 0 where a block lies at rotation r, -1 where none does.
    std::vector<int> searchGroupMatrixWithAngle(int r) const;
    int matrixSize() const { return groupData.matrixSize(); }
    int getBlockCount() const { return groupData.getBlockCount(); }
    // True only before the build and after clear().
    bool isEmpty() const { return blockViews.empty(); }
    bool canRotate() const { return true; }
    // Holds an M, line or golden block, or is a single 6.
    bool isSpecialGroup() const;
    // The touch area, from the block count and rotation alone (no scale applied).
    engine::Size getContentSize() const override;
    // Locked behind a video: dimmed and flagged.
    bool IsAds() const;
    // The cells the piece covers at each rotation index of the board's move search. The move
    // search runs after every turn over every offered piece, so this is worked out once and
    // again only after the piece's blocks change.
    const PieceFootprint& getFootprint() const;

    // ---- State changes ----
    // Touchable pieces are fully opaque and never locked; untouchable ones are dimmed and show
    // the badge when flagged.
    void setIsTouchable(bool touchable);
    void setIsAds(bool ads);
    // The pulsing gift-box badge of the bonus slot.
    void updateBonusAdsSprite();
    // A quarter turn clockwise, at once, with its sound.
    void rotate();
    // Back to full size, as the piece leaves its area under the finger.
    void startDraging();
    // Home to the rest position and scale.
    void stopDraging();
    void resetZOrder();
    void logGroup() const;

protected:
    ~UIGroup() override;

private:
    // The piece's cell pitch on this screen, on both axes.
    static float slotPitch();
    engine::Vec2 positionOfMatrixIndex(int m) const;
    void setBlockOpacity(uint8_t opacity);
    void setBadgeVisible(bool visible);

    bool isTouchable = true;
    float initScale = 1.0f;
    Group groupData;
    engine::Vec2 initPosition;
    EGroupSourceArea sourceArea = eSourceNone;
    bool isAdsTut = false;
    float adsSprSize = 50.0f;
    // Not owned: the views are children of this node (or of the board once collected).
    std::vector<UIBlock*> blockViews;
    // Not owned: a child of this node; null when its frame is missing.
    engine::Sprite* adsIcon = nullptr;
    mutable PieceFootprint footprint;
    mutable bool footprintStale = true;
};
