// The scene node that shows the waiting queue: the three offered pieces, each resting in a hold.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/Group.h"
#include "model/WaitingQueueArea.h"

#include <array>
#include <vector>

class UIEffect;
class UIGroup;

// The game layer places the node, asks it which piece is under a touch, removes landed pieces,
// refills it and swaps pieces in (a bonus piece from the gift slot, the golden version after a
// watched chance). It also drops the badge of locked pieces while no rewarded video is ready,
// and marks the piece of the ads tutorial.
//
// While the game layer drags a piece, the piece view lives in the drag layer but stays in its
// hold: a hold whose view is not a child of this node is the dragged one, and nothing here
// replaces or hit-tests it.
class UIWaitingCardArea : public engine::Node {
public:
    static constexpr int kHoldCount = WaitingQueueArea::kGroupCount;
    // What removeGroup answers for a view that no hold holds.
    static constexpr int kNoHold = kHoldCount;
    static constexpr float kRestScale = 0.5f;

    // Public for createObject; build through create().
    UIWaitingCardArea();

    // Null when the node cannot be initialised.
    static UIWaitingCardArea* create(const WaitingQueueArea& area);

    // The overload beside the node's own init, which it would otherwise hide.
    using engine::Node::init;
    virtual bool init(const WaitingQueueArea& area);

    // Not owned; the game layer sets it after creating the queue, so it may still be null.
    virtual UIEffect* getEffectNode() const { return effectNode; }
    virtual void setEffectNode(UIEffect* node) { effectNode = node; }
    virtual WaitingQueueArea getAreaData() const { return areaData; }
    // Stores the record only; initQueues() builds the views from it.
    virtual void setAreaData(const WaitingQueueArea& area) { areaData = area; }
    virtual bool getHasTutAds() const { return hasTutAds; }
    virtual void setHasTutAds(bool tutAds) { hasTutAds = tutAds; }

    // ---- Filling and emptying ----
    // addGroupAt for every entry of the record.
    void initQueues();
    // Puts the piece into hold i and returns its view; null for an index outside 0..2 (nothing
    // changes) and for a piece without blocks (the record takes it, the hold keeps its view).
    UIGroup* addGroupAt(const Group& group, int i);
    // Puts a bonus piece into the best hold for it, removing what was there with the particle
    // effect, and returns its view.
    UIGroup* replaceWithBonusGroup(const Group& group);
    // Swaps `old` for the piece in the same hold at once; null when no hold holds `old`.
    UIGroup* replaceGroup(const Group& group, UIGroup* old);
    // Swaps hold i's piece for `group`, the old one leaving with the particle effect. The last
    // argument is not used.
    UIGroup* replaceGroupAt(const Group& group, int i, bool unused);
    // Takes a landed piece out at once; returns its hold, or kNoHold (nothing changes).
    int removeGroup(UIGroup* view);
    void removeGroupAtId(int i, bool withEffect);
    // Everything out at once; also forgets the ads-tutorial mark.
    void clear();
    // Everything out with the particle effect; the ads-tutorial mark stays.
    void clearAllQueueWithEffect();

    // ---- Queries ----
    bool isEmpty() const;
    // The pieces still to be placed, in hold order: empty holds and landed pieces (no block
    // views left) are left out.
    std::vector<UIGroup*> getGroups() const;
    // The hold under a world point, or -1. The touch area is the piece's content size without
    // its scale, so at rest it is twice the drawn piece.
    int getGroupIndexByPos(const engine::Vec2& worldPoint) const;
    UIGroup* search(const engine::Vec2& worldPoint) const;
    // Hold i has a piece that can be picked up.
    bool checkGroup(int i) const;
    // The view in hold i, or null (also outside 0..2).
    UIGroup* getGroupAt(int i) const;
    // Where hold i rests in this node's space.
    static engine::Vec2 holdPosition(int i);

    // ---- Rewarded videos ----
    // Every 0.1 s: a locked piece loses its badge while no video is ready (it stays dimmed).
    void updateAds(float dt);
    // updateAds changes something only while a piece is locked and no video is ready.
    bool isTimerIdle(const std::string& key) const override;
    // Marks the ads tutorial's piece: the pieces that fit nowhere, or, when none does and a
    // video is ready, the first piece of the queue.
    void AdsTutMakeRandomAds();
    // Drops the ads-tutorial mark of every piece; locks stay.
    void AdsTutClear();

protected:
    ~UIWaitingCardArea() override;

private:
    static bool isValidHold(int i);
    // A hold whose view is alive, not landed and resting here (not dragged).
    bool holdsRestingPiece(int i) const;
    bool holdsLivePiece(int i) const;
    int holdOf(const UIGroup* view) const;
    int chooseBonusHold() const;
    void markForAdsTutorial(UIGroup* view);
    // Empties hold i and its record entry; the view leaves at once or with the particle effect.
    void emptyHold(int i, bool withEffect);
    void removeWithEffect(UIGroup* view);

    UIEffect* effectNode = nullptr;
    WaitingQueueArea areaData;
    bool hasTutAds = false;
    // Retained, so that a view taken out of this node (dragged) stays alive while a hold
    // still names it.
    std::array<engine::RefPtr<UIGroup>, kHoldCount> groupSlots;
};
