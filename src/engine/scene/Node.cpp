// Scene-graph node.
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/CreateObject.h"
#include "engine/base/Prefetch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps a tree of retained nodes and turns it, on each visit, into draws with world transforms,
// opacity and colour. Setters only mark a node's matrix or its parent's child order as stale; the
// next reader rebuilds it, which is why const getters may write mutable fields. Entering and
// leaving the running scene passes from parent to children and resumes or pauses actions and
// schedules, which are held by the director's shared managers rather than by the node. The visit
// reads the same cached matrices and child order as the public getters.
constexpr const char* kUpdateKey = "__update";
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// One counter serves all nodes, so numbers stay comparable when a node moves between parents. The
// first number handed out is 1; 0 is the value of a node that was never added.
uint32_t nextOrderOfArrival() {
    static uint32_t counter = 0;
    return ++counter;
}

// Full opacity and white are the usual parents and leave the value as it is, which the
// rounded product gives too, so they skip the arithmetic.
uint8_t multiplyOpacity(uint8_t own, uint8_t parent) {
    if (parent == 255) {
        return own;
    }
    // Adding 127 before dividing rounds to the nearest value instead of down: 101 under 128 is
    // 12928 / 255 = 50.7, and (12928 + 127) / 255 gives 51.
    return static_cast<uint8_t>((static_cast<unsigned>(own) * parent + 127u) / 255u);
}

Color3B multiplyColor(const Color3B& own, const Color3B& parent) {
    if (parent == Color3B::white()) {
        return own;
    }
    auto channel = [](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
    };
    return {channel(own.r, parent.r), channel(own.g, parent.g), channel(own.b, parent.b)};
}

Scheduler& scheduler() {
    return Director::shared().getScheduler();
}
ActionManager& actionManager() {
    return Director::shared().getActionManager();
}

} // namespace

// The frame fields and the details pointer: a drawing subclass's fields start 8 bytes into the
// third cache line (see Sprite).
static_assert(sizeof(void*) != 8 || sizeof(Node) <= 136, "the node's frame fields grew");

Node::Node() = default;

// Allocates on the first write only. Getters test m_details for null instead of calling this, so
// reading a name or tag never allocates.
Node::Details& Node::details() {
    if (m_details == nullptr) {
        m_details = std::make_unique<Details>();
    }
    return *m_details;
}

const std::string& Node::getName() const {
    // A static, because the getter returns a reference that has to outlive the call even when the
    // node has no details.
    static const std::string kNoName;
    return m_details != nullptr ? m_details->name : kNoName;
}

const AffineTransform& Node::getAdditionalTransform() const {
    static constexpr AffineTransform kNone = AffineTransform::identity();
    return m_details != nullptr ? m_details->additionalTransform : kNone;
}

Node::~Node() {
    for (Node* child : m_children) {
        // A child that someone else still retains outlives this node, so its parent pointer is
        // cleared before the release; otherwise it would point at freed memory.
        child->m_parent = nullptr;
        child->release();
    }
    // A node dies only once no action retains it, but its schedules are not retaining.
    scheduler().unscheduleAllForTarget(this);
    // Listeners follow their node and must not outlive it.
    Director::shared().getEventDispatcher().removeEventListenersForTarget(this);
}

Node* Node::create() {
    return createObject<Node>();
}

bool Node::init() {
    return true;
}

// ---- Tree ----

void Node::addChild(Node* child) {
    // The child keeps the z-order it already had. A null child passes 0 just to reach insertChild,
    // which logs it.
    addChild(child, child != nullptr ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // A child that already has a parent will be refused, so its name is left alone. The name is
    // set before inserting because insertChild may run onEnter, which can then already look it up.
    if (child != nullptr && child->m_parent == nullptr) {
        child->setName(name);
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child != nullptr && child->m_parent == nullptr) {
        child->setTag(tag);
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        Log::print("Node: addChild of a null node ignored");
        return;
    }
    // The second test catches a parentless node being added to itself, which the first would let
    // through.
    if (child->m_parent != nullptr || child == this) {
        Log::print("Node: addChild of '%s', which already has a parent, ignored",
                   child->getName().c_str());
        return;
    }
    // Balanced by the release in detachChild, or in the destructor for children still attached
    // then.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    // A fresh number on each adding puts a re-added child in front of siblings with the same
    // z-order, whatever place it had before.
    child->m_orderOfArrival = nextOrderOfArrival();
    child->m_transformDirty = true;
    m_children.push_back(child);
    // Sorting waits until someone reads the order, so adding a hundred children in a row costs one
    // sort.
    m_childrenNeedSort = true;
    // Entering comes last: the child's onEnter already finds its parent set and itself among the
    // children.
    if (m_running) {
        child->onEnter();
    }
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = m_children[index];
    // The child leaves the list before its callbacks run, so they see the parent without it, while
    // getParent() still answers until both are done. Erasing keeps the others in order, so no new
    // sort is needed.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    // Kept alive until the end: onExit and cleanup may drop the last other reference.
    if (child->m_running) {
        // onExit pauses the actions and schedules. Without cleanup they stay paused in the
        // managers, and the next onEnter resumes them.
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    // Also the way out for null, which a failed lookup by name or tag passes in: insertChild never
    // stores a null child.
    if (found == m_children.end()) {
        return;
    }
    detachChild(static_cast<std::size_t>(found - m_children.begin()), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking the last child avoids shifting the rest, and testing the list anew each time also
    // removes children that an onExit or cleanup adds meanwhile.
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent == nullptr) {
        return;
    }
    // The parent's reference may be the last; keep this node alive until the call returns.
    retain();
    m_parent->removeChild(this, cleanup);
    release();
}

void Node::sortChildrenIfNeeded() const {
    if (!m_childrenNeedSort) {
        return;
    }
    // Back to front: z-orders 0, 0 and -1 with arrivals 5, 7 and 9 come out as arrivals 9, 5, 7.
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenNeedSort = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live list, not a copy. A loop whose body may add or remove children has to copy
    // it first, as onEnter does.
    return m_children;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->getName() == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children report kInvalidTag too, so without this test the search would return the
    // first of them.
    if (tag == kInvalidTag) {
        return nullptr;
    }
    for (Node* child : getChildren()) {
        if (child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int localZOrder) {
    // Setting the same value must not renumber the node, or it would jump in front of its equals.
    if (localZOrder == m_localZOrder) {
        return;
    }
    m_localZOrder = localZOrder;
    if (m_parent != nullptr) {
        // A new z-order counts as a new arrival among equals, as when the node was added.
        m_orderOfArrival = nextOrderOfArrival();
        m_parent->m_childrenNeedSort = true;
    }
}

// ---- Geometry ----

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    m_transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    // Uses the stored size, not the virtual getContentSize(), so an override of that getter does
    // not move the anchor. Anchor (0.5, 0.5) on a 100 by 40 size gives (50, 20).
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_transformDirty = true;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(
        Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height));
}

void Node::setAdditionalTransform(const AffineTransform* transform) {
    m_hasAdditionalTransform = transform != nullptr;
    // Clearing a transform that was never set allocates nothing. If details exist, the old matrix
    // is overwritten with the identity so that getAdditionalTransform() does not go on returning
    // it.
    if (transform != nullptr || m_details != nullptr) {
        details().additionalTransform =
            transform != nullptr ? *transform : AffineTransform::identity();
    }
    m_transformDirty = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        refreshNodeToParent();
    }
    return m_nodeToParent;
}

// Inline: the visit, further down, recomputes the transform of every animated sprite on
// every frame, and a call for each would cost more than the arithmetic.
inline void Node::refreshNodeToParent() const {
    // parent = translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    if (m_rotation == 0.0f) {
        // Unrotated (nearly every node): the products with a cosine of 1 and a sine of 0
        // written out, zeros kept as products so that their signs stay what they were.
        t.a = m_scaleX;
        t.b = 0.0f * m_scaleX;
        t.c = -0.0f * m_scaleY;
        t.d = m_scaleY;
    } else {
        // Negated because degrees run clockwise while sine and cosine take counter-clockwise
        // angles with y up. At 90 degrees and scale 1, (a, b) is about (0, -1): the node's x axis
        // points down.
        const float radians = -m_rotation * kDegreesToRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        t.a = cosine * m_scaleX;
        t.b = sine * m_scaleX;
        t.c = -sine * m_scaleY;
        t.d = cosine * m_scaleY;
    }
    // Chosen so that the anchor lands exactly on the position. With scale 2, anchor (50, 20) and
    // position (200, 100), tx is 200 - 100 = 100 and ty is 100 - 40 = 60, and the anchor maps back
    // to (200, 100).
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    if (m_hasAdditionalTransform) {
        // The flag is set only together with the details, so the pointer needs no test here.
        t = m_details->additionalTransform.after(t);
    }
    m_nodeToParent = t;
    m_transformDirty = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root on every call; only each node's own matrix is cached. Moving an ancestor
    // therefore needs no marking of its descendants.
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before the transform because it is measured in the node's own space;
    // convertToNodeSpaceAR subtracts it after the inverse for the same reason.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// ---- Opacity and colour ----

uint8_t Node::getDisplayedOpacity() const {
    uint8_t opacity = m_opacity;
    // The first ancestor that does not cascade ends the climb, even if others above it do. Own 200
    // under a cascading 128 gives 100, and a non-cascading grandparent changes nothing.
    for (const Node* p = m_parent; p != nullptr && p->m_cascadeOpacity; p = p->m_parent) {
        opacity = multiplyOpacity(opacity, p->m_opacity);
    }
    return opacity;
}

Color3B Node::getDisplayedColor() const {
    Color3B color = m_color;
    for (const Node* p = m_parent; p != nullptr && p->m_cascadeColor; p = p->m_parent) {
        color = multiplyColor(color, p->m_color);
    }
    return color;
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        return nullptr;
    }
    // Outside the running scene the action is added paused, and the resume() in onEnter starts it.
    actionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- Schedules ----

void Node::schedule(Scheduler::Callback callback, float interval, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.0f,
                         !m_running, key);
}

void Node::schedule(Scheduler::Callback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, key);
}

void Node::scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key) {
    // Interval 0 and repeat count 0 leave a single call after the delay.
    scheduler().schedule(std::move(callback), this, 0.0f, 0, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The callback holds a plain pointer and does not retain the node, so a schedule cannot keep
    // it alive; the destructor drops the schedule.
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float /*dt*/) {}

void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// ---- Life in the running scene ----

void Node::onEnter() {
    // Set before the children enter, so that whatever they add or run on this node from their
    // onEnter starts at once.
    m_running = true;
    resume();
    // A copy: a child's onEnter may change the tree.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        // Skips a child that an earlier sibling's onEnter moved elsewhere or that has already
        // entered. Children added during the loop are not in the copy, but insertChild has entered
        // them itself.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered and an action started then
    // waits.
    m_running = false;
    pause();
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Leaves m_running and the event listeners alone; listeners go only in the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->cleanup();
    }
}

// ---- Drawing ----

inline void Node::visitLeaf(const VisitState& state) {
    // A hidden node takes no number and keeps the draw order of the last visit that reached it.
    if (!m_visible) {
        return;
    }
    // Counting does not depend on the renderer, so a visit without one still renumbers the nodes
    // without drawing.
    if (state.drawOrder != nullptr) {
        m_drawOrder = ++*state.drawOrder;
    }
    if (state.renderer == nullptr) {
        return;
    }
    const uint8_t opacity = multiplyOpacity(m_opacity, state.parentOpacity);
    const Color3B color = multiplyColor(m_color, state.parentColor);
    const AffineTransform& nodeToParent = getNodeToParentTransform();
    if (state.parentIsIdentity) {
        // Drawn straight from the node's own transform, without a copy.
        drawLeaf(*state.renderer, nodeToParent, opacity, color);
    } else {
        drawLeaf(*state.renderer, state.parentToWorld.after(nodeToParent), opacity, color);
    }
}

inline void Node::drawLeaf(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                           const Color3B& color) {
    if (m_isSprite) {
        // Sprite::draw is final and does just this.
        static_cast<const Sprite*>(this)->drawQuad(renderer, nodeToWorld, opacity, color);
    } else {
        draw(renderer, nodeToWorld, opacity, color);
    }
}

inline void Node::prefetchChild(std::size_t index) const {
    // The visit asks four children ahead, so its last four steps ask past the end: with 10
    // children, index 6 asks for 10.
    if (index < m_children.size()) {
        // The node's own fields that a frame reads (its first two cache lines) and the first
        // line of a drawing subclass's after the node (a sprite's quad), skipping the node's
        // name and other fields that no frame reads.
        const Node* child = m_children[index];
        prefetchObject(child, 2);
        prefetchObject(reinterpret_cast<const char*>(child) + sizeof(Node), 1);
    }
}

inline void Node::visitChild(Node* child, VisitState& childState) {
    if (child->m_children.empty()) {
        child->visitLeaf(childState);
    } else {
        child->visit(childState);
    }
}

void Node::visit(VisitState& state) {
    if (m_children.empty()) {
        visitLeaf(state);
        return;
    }
    // Returning here hides the whole subtree, whatever the children's own visibility.
    if (!m_visible) {
        return;
    }
    const AffineTransform& nodeToParent = getNodeToParentTransform();
    const AffineTransform nodeToWorld =
        state.parentIsIdentity ? nodeToParent : state.parentToWorld.after(nodeToParent);
    const uint8_t opacity = multiplyOpacity(m_opacity, state.parentOpacity);
    const Color3B color = multiplyColor(m_color, state.parentColor);
    const auto drawSelf = [&] {
        if (state.drawOrder != nullptr) {
            m_drawOrder = ++*state.drawOrder;
        }
        if (state.renderer != nullptr) {
            draw(*state.renderer, nodeToWorld, opacity, color);
        }
    };
    // Both loops below rely on the order: the first stops at the first child whose z-order is not
    // negative.
    sortChildrenIfNeeded();

    // The copy carries the same drawOrder pointer, so the count runs on through the subtree and
    // back into this node's later siblings.
    VisitState childState = state;
    childState.parentToWorld = nodeToWorld;
    // True only while every node from the root down to here is untransformed; one moved ancestor
    // makes all below it compose.
    childState.parentIsIdentity = state.parentIsIdentity && nodeToParent.isIdentity();
    // Without cascading, children start again from 255 and also lose what was inherited from
    // above, matching where getDisplayedOpacity() stops.
    childState.parentOpacity = m_cascadeOpacity ? opacity : 255;
    childState.parentColor = m_cascadeColor ? color : Color3B::white();

    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        prefetchChild(i + kPrefetchDistance);
        visitChild(m_children[i], childState);
    }
    // For leaf children with z-orders -2, -1, 0 and 3 and a count starting at 0, the children take
    // 1, 2, 4 and 5 and this node takes 3.
    drawSelf();
    for (; i < m_children.size(); ++i) {
        prefetchChild(i + kPrefetchDistance);
        visitChild(m_children[i], childState);
    }
}

// A plain node draws nothing but still takes its place in the draw order, so it can be ranked for
// touches.
void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/, uint8_t /*opacity*/,
                const Color3B& /*color*/) {}

} // namespace engine
