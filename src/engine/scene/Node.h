// The scene-graph node: children ordered by z-order, a 2D transform, opacity and colour that
// can cascade, actions and schedules, and drawing into a renderer.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// What a visit passes down the tree: the parent's world transform, displayed opacity and
// colour, and the running count that gives every drawn node its place in painter's order.
struct VisitState {
    Renderer* renderer = nullptr;
    AffineTransform parentToWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor;
    uint32_t* drawOrder = nullptr;
    // Set only where parentToWorld is known to be the identity (the scene's root visit and
    // the children of an untransformed node): a child then takes its own transform as its
    // world transform without composing the two.
    bool parentIsIdentity = false;
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Construct through create() (or createObject), which pairs the constructor with init()
    // and the autorelease pool; the destructor is reached only through release().
    Node();
    static Node* create();
    virtual bool init();

    // ---- Tree ----
    // Adds `child` (retained) in front of siblings with a lower or equal z-order. A child that
    // already has a parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void addChild(Node* child, int localZOrder, int tag);
    // With cleanup the child's actions and schedules are dropped; without, they survive and
    // resume when it is added somewhere again.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return m_parent; }
    // In drawing order (z-order, then the order of adding).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    // The first direct child with that name or tag, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    const std::string& getName() const;
    void setName(const std::string& name) { details().name = name; }
    int getTag() const { return m_details != nullptr ? m_details->tag : kInvalidTag; }
    void setTag(int tag) { details().tag = tag; }
    int getLocalZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int localZOrder);

    // ---- Geometry ----
    const Vec2& getPosition() const { return m_position; }
    // Inline, as is setScale: moves and scales set them for every animated node on every tick.
    void setPosition(const Vec2& position) {
        m_position = position;
        m_transformDirty = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    // getScale() is the horizontal scale; the two agree unless set apart.
    float getScale() const { return m_scaleX; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
        m_transformDirty = true;
    }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }
    void setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }

    // Degrees, clockwise on screen.
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees);

    // Normalised: (0, 0) is the bottom-left corner of the content, (0.5, 0.5) its centre.
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;

    // Virtual so that a node whose size is computed (a piece's touch area) answers the same
    // through a Node* as through its own type.
    virtual Size getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    // Whether this node and every ancestor are visible: what a visit would draw. Endless
    // actions of a node hidden this way wait until it is shown again.
    // Inline: the action manager asks it for every endless action on every tick.
    bool isVisibleInTree() const {
        for (const Node* node = this; node != nullptr; node = node->m_parent) {
            if (!node->m_visible) {
                return false;
            }
        }
        return true;
    }

    // An extra transform applied after the node's own, in its parent's space, leaving
    // position, scale and rotation untouched (the shake uses it). Null clears it.
    void setAdditionalTransform(const AffineTransform* transform);
    bool hasAdditionalTransform() const { return m_hasAdditionalTransform; }
    const AffineTransform& getAdditionalTransform() const;

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;

    // ---- Opacity and colour ----
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    // The opacity drawn: own opacity times that of every cascading ancestor chain above.
    uint8_t getDisplayedOpacity() const;
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }

    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    Color3B getDisplayedColor() const;
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }

    // ---- Actions ----
    // Runs `action` on this node and returns it. On a node outside the running scene it waits
    // until the node enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- Schedules ----
    // `callback` every `interval` seconds (every tick when 0) under `key`.
    void schedule(Scheduler::Callback callback, float interval, const std::string& key);
    void schedule(Scheduler::Callback callback, const std::string& key);
    void scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every tick.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Whether this node's every-tick callbacks have nothing to change on screen for now, so
    // the frame loop may sleep while they stay scheduled. A plain node never says so; a node
    // whose update can fall still (a particle system with no particle left) overrides it.
    virtual bool isIdle() const { return false; }
    // The same for the timed callback under `key`: true while it polls something that has not
    // changed since the last tick, so it would change nothing. Only a tick or an input can
    // change what it polls, and the frame loop asks again after each, so it may sleep past the
    // callback's time; the callback stays scheduled and keeps its rhythm.
    virtual bool isTimerIdle(const std::string& /*key*/) const { return false; }

    // Pauses or resumes this node's actions and schedules (not its children's).
    void pause();
    void resume();

    // ---- Life in the running scene ----
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onExit();
    // Drops actions and schedules of this node and its subtree.
    virtual void cleanup();

    // ---- Drawing ----
    // Visits the subtree: children with negative z-order, then this node, then the rest. Not
    // virtual: nodes differ in what they draw, not in how the tree is walked, and a parent
    // visits its leaf children inline.
    void visit(VisitState& state);
    // The place of this node in the last visit's painter's order (later is in front);
    // touch dispatch uses it to give the front-most listener the first chance.
    uint32_t getDrawOrder() const { return m_drawOrder; }

protected:
    ~Node() override;

    // Draws this node alone with its world transform and displayed opacity and colour.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                      const Color3B& color);
    void markTransformDirty() { m_transformDirty = true; }
    // Called by the sprite's constructor alone: the visit then draws this leaf through
    // Sprite::drawQuad, in its own loop, rather than through the virtual draw().
    void markAsSprite() { m_isSprite = true; }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;
    // Works out m_nodeToParent from the position, scale, rotation and anchor.
    void refreshNodeToParent() const;
    // The visit of a node without children (most sprites of a busy scene): no child state.
    // Both are inline in Node.cpp, so a parent walks its leaf children without a call each.
    void visitLeaf(const VisitState& state);
    void visitChild(Node* child, VisitState& childState);
    // A leaf's draw: a sprite's straight through its quad, any other node's through draw().
    void drawLeaf(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                  const Color3B& color);
    // Asks the cache for the child at `index` a few children before the visit reaches it: a
    // scene of many sprites is walked in z-order, not in the order they lie in memory.
    void prefetchChild(std::size_t index) const;
    static constexpr std::size_t kPrefetchDistance = 4;

    // What no frame reads, kept out of the node so that a drawing subclass's own fields follow
    // the frame fields in the same cache lines (a sprite fits in three). Made when first set.
    struct Details {
        int tag = kInvalidTag;
        std::string name;
        AffineTransform additionalTransform;
    };
    Details& details();

    // What a frame reads (the visit, the transform, the actions' setters) comes first, so that
    // it shares as few cache lines as it can; a scene of many sprites walks all of them. The
    // first line holds all that a tick's actions read and set (visibility up the tree, the
    // position, scale and opacity), so a tick over many nodes reads one line of each; the
    // second what only the visit reads. The order of arrival fills the padding after the
    // reference count.
    uint32_t m_orderOfArrival = 0;
    Node* m_parent = nullptr;
    mutable bool m_childrenNeedSort = false;
    bool m_visible = true;
    mutable bool m_transformDirty = true;
    bool m_hasAdditionalTransform = false;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    bool m_running = false;
    bool m_isSprite = false;
    int m_localZOrder = 0;
    uint32_t m_drawOrder = 0;
    Vec2 m_position;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    mutable std::vector<Node*> m_children;
    mutable AffineTransform m_nodeToParent;
    Vec2 m_anchorPoint;
    Size m_contentSize;

    std::unique_ptr<Details> m_details;
};

} // namespace engine
