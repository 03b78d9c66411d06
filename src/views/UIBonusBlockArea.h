// The scene node that shows the bonus slot: the gift box waiting to be opened, or the open piece.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/BonusBlockArea.h"
#include "model/Group.h"

#include <functional>
#include <utility>

class UIEffect;
class UIGroup;

// A gift (a locked piece) is drawn as a pulsing box and is only visible and touchable while a
// rewarded video can be shown. Opening it hands the revealed piece to the waiting queue through
// the game layer's callback, flies it there with the gift opening, and then posts
// "gift_rewarded_msg". An open piece in the slot is dragged like a queue piece.
class UIBonusBlockArea : public engine::Node {
public:
    // Takes the revealed piece and the gift's world position; returns the queue's view of it.
    using AddBonusGroupCallback = std::function<UIGroup*(const Group&, const engine::Vec2&)>;

    static constexpr float kSingleRestScale = 0.7f;
    static constexpr float kMultiRestScale = 0.35f;
    static constexpr float kGiftRestScale = 1.0f;
    static constexpr float kGiftBadgeWidth = 40.0f;

    // Public for createObject; build through create().
    UIBonusBlockArea();

    // Null when the node cannot be initialised.
    static UIBonusBlockArea* create(const BonusBlockArea& area);

    // The overload beside the node's own init, which it would otherwise hide.
    using engine::Node::init;
    virtual bool init(const BonusBlockArea& area);

    virtual AddBonusGroupCallback getOnAddBonusGroup() const { return onAddBonusGroup; }
    virtual void setOnAddBonusGroup(AddBonusGroupCallback callback) {
        onAddBonusGroup = std::move(callback);
    }
    // Not owned; the game layer sets it after creating the slot, so it may still be null.
    virtual UIEffect* getEffectNode() const { return effectNode; }
    virtual void setEffectNode(UIEffect* node) { effectNode = node; }
    virtual BonusBlockArea getAreaData() const { return areaData; }
    // Stores the record only; the view is not rebuilt.
    virtual void setAreaData(const BonusBlockArea& area) { areaData = area; }
    virtual bool getIsShowingPopup() const { return isShowingPopup; }
    // While set, a gift stays as it is shown, whatever happens to the video.
    virtual void setIsShowingPopup(bool showing) { isShowingPopup = showing; }

    // ---- Content ----
    // addGroup with the record's piece when it has blocks.
    void initBonusBlock();
    // Shows the piece in the slot and returns its view; null (nothing changes) for a piece
    // without blocks.
    UIGroup* addGroup(const Group& group);
    // A new piece for the slot. An open piece is never replaced; a gift is replaced by another
    // gift, or opened when `group` is its unlocked version.
    void replaceGroup(const Group& group);
    // Opens the gift. "gift_rewarded_msg" follows once: at the end of the opening, or at once
    // when there is no gift to open.
    void archieveGift();
    // Takes the slot's piece out at once after it has landed; any other view is ignored.
    void removeGroup(UIGroup* view);
    void clear();
    // A gift goes at once and empties the record; an open piece leaves with the particle effect
    // and the record keeps it.
    void clearGroupWithEffect();

    // ---- Queries ----
    bool isEmpty() const;
    bool isEmptyOrIsGift() const;
    bool isGiftOpened() const;
    UIGroup* getGroup() const;
    // The number on the piece's first block view, or -1 without one.
    int getGroupBlockType() const;
    // The slot's view under a world point, or null. A gift is never found while no video is
    // ready. The touch area is the piece's content size without its scale.
    UIGroup* search(const engine::Vec2& worldPoint) const;

    // Every 0.5 s: a gift shows exactly while a video is ready, unless a popup is about it.
    void updateAds(float dt);
    // updateAds changes something only while a gift's visibility differs from the video's.
    bool isTimerIdle(const std::string& key) const override;

protected:
    ~UIBonusBlockArea() override;

private:
    static float restScaleOf(const Group& group);
    void dressAsGift(UIGroup* view);
    bool holdsGift() const;
    // Removes the view at once and empties the slot and its record.
    void dropView();
    void openGift(const Group& opened);
    static void postGiftRewarded();

    AddBonusGroupCallback onAddBonusGroup;
    UIEffect* effectNode = nullptr;
    BonusBlockArea areaData;
    bool isShowingPopup = false;
    // Retained, so that a view dragged out of this node stays alive while the slot names it.
    engine::RefPtr<UIGroup> groupView;
};
