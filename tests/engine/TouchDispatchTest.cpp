// Tests of touch dispatch: front-most first, claiming and swallowing, follow-up reports only to
// claimers, listeners that follow their node, changes during a delivery, fades and the barrier.
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Menu.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::EventDispatcher;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Touch;
using engine::Vec2;
using Log = std::vector<std::string>;

// The dispatcher belongs to the shared Director, so listeners would leak from one test into the
// next if the fixture did not reset the Director before and after each test.
EventDispatcher& dispatcher() {
    return Director::shared().getEventDispatcher();
}

// Lets the pool go, so that parents (or RefPtrs) hold the only references.
void settle() {
    // No time passes in a tick of zero seconds. Tests that expect removeFromParent to destroy a
    // node must call this first, because the pool's reference would otherwise keep the node alive.
    Director::shared().tick(0.0f);
}

// How a test listener answers began.
struct Answer {
    bool claims = true;
    // This matters only together with a claim: a listener that refuses the touch lets it through
    // even when this is true.
    bool swallows = true;
};

// This is a plain class and not a gtest fixture, so it can be mixed into both Test and
// TestWithParam suites without a second ::testing::Test base. Each suite forwards SetUp to start
// and TearDown to stop.
class TouchFixture {
protected:
    void start() {
        // State left by an earlier test goes first, so that every test begins with an empty
        // dispatcher and its own scene.
        Director::shared().reset();
        m_scene = Scene::create();
        // The scene has to be running before any touch is sent, because listeners attached to
        // nodes outside the running scene hear nothing.
        Director::shared().runWithScene(m_scene);
    }
    void stop() {
        // The map holds raw pointers that would be stale once the reset lets the scene and its
        // nodes go.
        m_nodes.clear();
        Director::shared().reset();
    }

    Scene* scene() const { return m_scene; }
    // An unknown name makes at() throw. The pointer owns nothing, so it must not be used after a
    // test has destroyed the node.
    Node* node(const std::string& name) const { return m_nodes.at(name); }

    // A listener that writes "<name>:<phase>" for every report it gets.
    EventListenerTouchOneByOne* makeListener(const std::string& name, Answer answer = {}) {
        // The new listener must be registered or put in a RefPtr before the next settle(), since
        // nothing else here keeps it alive. Its callbacks capture the fixture, so they must not be
        // called after the fixture is gone; stop() resets the Director for that reason.
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(answer.swallows);
        // The name and the answer are captured by value because the callback runs long after this
        // call has returned. Tests that replace onTouchBegan must write their own log line, while
        // the other phases keep logging.
        listener->onTouchBegan = [this, name, answer](const Touch&) {
            log.push_back(name + ":began");
            return answer.claims;
        };
        listener->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](const Touch&) {
            log.push_back(name + ":cancelled");
        };
        return listener;
    }

    // A node named `name` under `parent` (the scene when null) with a logging listener.
    Node* addListening(const std::string& name, int z = 0, Answer answer = {},
                       Node* parent = nullptr) {
        // The child goes into the tree first and is registered second. With the scene or another
        // running node as parent, it can hear the very next touch.
        Node* child = Node::create();
        child->setName(name);
        (parent != nullptr ? parent : m_scene)->addChild(child, z);
        EXPECT_TRUE(
            dispatcher().addEventListenerWithSceneGraphPriority(makeListener(name, answer), child));
        // A second node with the same name replaces the first in the map, so node() then finds
        // only the newer one.
        m_nodes[name] = child;
        return child;
    }

    // Began and ended follow directly, with no moved and no tick between them. A listener that
    // claims therefore logs exactly two entries per tap.
    static void tap(int id = EventDispatcher::kMouseTouchId, Vec2 at = {10.0f, 10.0f}) {
        dispatcher().dispatchTouchBegan(id, at);
        dispatcher().dispatchTouchEnded(id, at);
    }

    // Reports are kept in the order of delivery across all listeners, so one comparison checks
    // both who heard a touch and in which order. Tests clear it midway when the began part is not
    // their subject.
    Log log;

private:
    // The pointer is not owning. The Director keeps the scene alive until it is reset, and after
    // that the pointer must not be used.
    Scene* m_scene = nullptr;
    std::map<std::string, Node*> m_nodes;
};

class TouchDispatchTest : public ::testing::Test, protected TouchFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

// ---- Order: front-most first ----

struct NodePlace {
    std::string name;
    // A parent has to appear earlier in the list than its children, because the test looks it up
    // by name while adding the nodes.
    std::string parent; // empty: the scene
    int z;
};

// The expected list holds bare node names; the test appends ":began" to each before comparing.
struct OrderCase {
    const char* title;
    std::vector<NodePlace> nodes;
    Log expected; // began, front-most first
};

// Failure messages and test lists show the case name instead of the record's bytes.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.title;
}

class TouchOrderTest : public ::testing::TestWithParam<OrderCase>, protected TouchFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

// Every listener refuses the touch, so nothing stops it and a single began visits all of them. The
// log then shows the complete order, not just the first listener.
TEST_P(TouchOrderTest, BeganReachesFrontMostFirst) {
    for (const NodePlace& place : GetParam().nodes) {
        addListening(place.name, place.z, {false, false},
                     place.parent.empty() ? nullptr : node(place.parent));
    }
    dispatcher().dispatchTouchBegan(0, {5.0f, 5.0f});

    Log expected;
    for (const std::string& name : GetParam().expected) {
        expected.push_back(name + ":began");
    }
    EXPECT_EQ(log, expected);
}

// The z value ranks a node only among its siblings. In the last case back's child b1 has 100, yet
// front with 1 beats back with 0, so the whole front subtree comes first: f1, front, b1, back. In
// childrenInTheirOwnOrder x leads with 2, z and y tie at 1 and the later added z wins, and the
// parent p comes last.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TouchOrderTest,
    ::testing::Values(
        OrderCase{"siblingsByZOrder", {{"a", "", 0}, {"b", "", 1}, {"c", "", -1}}, {"b", "a", "c"}},
        OrderCase{"equalZLaterAddedInFront", {{"a", "", 0}, {"b", "", 0}}, {"b", "a"}},
        OrderCase{"childInFrontOfParent", {{"p", "", 0}, {"q", "p", 0}}, {"q", "p"}},
        OrderCase{"negativeChildBehindParent", {{"p", "", 0}, {"q", "p", -1}}, {"p", "q"}},
        OrderCase{"childrenInTheirOwnOrder",
                  {{"p", "", 0}, {"x", "p", 2}, {"y", "p", 1}, {"z", "p", 1}},
                  {"x", "z", "y", "p"}},
        OrderCase{"frontSubtreeBeatsDeepHighZBehindIt",
                  {{"front", "", 1}, {"f1", "front", 0}, {"back", "", 0}, {"b1", "back", 100}},
                  {"f1", "front", "b1", "back"}}),
    [](const ::testing::TestParamInfo<OrderCase>& caseInfo) {
        // gtest accepts only letters, digits and underscores in these names and needs them unique
        // within the suite, which is why the titles are written as one word.
        return std::string(caseInfo.param.title);
    });

TEST_F(TouchDispatchTest, ChangedZOrderTakesEffectOnTheNextTouch) {
    addListening("a", 0, {false, false});
    addListening("b", 1, {false, false});
    // At first b with 1 is in front of a with 0. Raising a to 2 reverses them although no listener
    // was added or removed, so a stored order must not survive a change of z.
    node("a")->setLocalZOrder(2);

    dispatcher().dispatchTouchBegan(0, {});

    EXPECT_EQ(log, (Log{"a:began", "b:began"}));
}

TEST_F(TouchDispatchTest, ListenersOfOneNodeKeepTheirOrderOfAdding) {
    Node* shared = addListening("first", 0, {false, false});
    // Both listeners share one node, so the tree cannot rank them and the order of adding decides.
    // This is the opposite of sibling nodes with equal z, where the later one is asked first.
    dispatcher().addEventListenerWithSceneGraphPriority(makeListener("second", {false, false}),
                                                        shared);
    dispatcher().dispatchTouchBegan(0, {});
    EXPECT_EQ(log, (Log{"first:began", "second:began"}));
}

// ---- Claiming and swallowing ----

struct ClaimCase {
    const char* title;
    Answer front;
    Answer back;
    // These are complete log entries with their phase, unlike the bare names in OrderCase.
    Log expected;
};

// Failure messages and test lists show the case name instead of the record's bytes.
void PrintTo(const ClaimCase& c, std::ostream* out) {
    *out << c.title;
}

class TouchClaimTest : public ::testing::TestWithParam<ClaimCase>, protected TouchFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

// With z 1 against 0, front is asked first in every case. Its answer decides whether back hears
// began at all, and each listener's own answer decides whether it hears moved and ended.
TEST_P(TouchClaimTest, BeganStopsAtASwallowingClaimerAndTheRestGoesToClaimers) {
    addListening("back", 0, GetParam().back);
    addListening("front", 1, GetParam().front);

    dispatcher().dispatchTouchBegan(0, {1.0f, 1.0f});
    dispatcher().dispatchTouchMoved(0, {2.0f, 2.0f});
    dispatcher().dispatchTouchEnded(0, {3.0f, 3.0f});

    EXPECT_EQ(log, GetParam().expected);
}

// Only a claim combined with swallowing stops began. In claimedWithoutSwallowing both listeners
// claim, so each later phase visits front and then back. In refusedSwallowerLetsItThrough front's
// swallowing has no effect because it returned false, and back alone hears the rest.
INSTANTIATE_TEST_SUITE_P(
    Answers, TouchClaimTest,
    ::testing::Values(
        ClaimCase{
            "swallowed", {true, true}, {true, true}, {"front:began", "front:moved", "front:ended"}},
        ClaimCase{"claimedWithoutSwallowing",
                  {true, false},
                  {true, true},
                  {"front:began", "back:began", "front:moved", "back:moved", "front:ended",
                   "back:ended"}},
        ClaimCase{"claimedByTheFrontOnly",
                  {true, false},
                  {false, true},
                  {"front:began", "back:began", "front:moved", "front:ended"}},
        ClaimCase{"refusedSwallowerLetsItThrough",
                  {false, true},
                  {true, true},
                  {"front:began", "back:began", "back:moved", "back:ended"}},
        ClaimCase{"nobodyClaims", {false, true}, {false, true}, {"front:began", "back:began"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& caseInfo) {
        return std::string(caseInfo.param.title);
    });

// The silent listener is in front and set to swallow, but it has no onTouchBegan and so cannot
// claim. The touch must pass on to back, and its onTouchEnded must not run.
TEST_F(TouchDispatchTest, ListenerWithoutBeganNeverClaims) {
    addListening("back", 0);
    Node* front = Node::create();
    scene()->addChild(front, 1);
    EventListenerTouchOneByOne* silent = EventListenerTouchOneByOne::create();
    silent->setSwallowTouches(true);
    silent->onTouchEnded = [this](const Touch&) { log.push_back("silent:ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(silent, front);

    tap();

    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
}

TEST_F(TouchDispatchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Node* target = Node::create();
    scene()->addChild(target);
    std::vector<std::vector<Vec2>> seen; // location, previous, start per report
    std::vector<int> ids;
    // The lists are locals captured by reference, so no touch may reach this listener after the
    // test body has returned.
    auto record = [&seen, &ids](const Touch& touch) {
        seen.push_back(
            {touch.getLocation(), touch.getPreviousLocation(), touch.getStartLocation()});
        ids.push_back(touch.getId());
    };
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // Began must return the claim, so it wraps record, while moved and ended can take record
    // directly. Without the true here no later report would arrive.
    listener->onTouchBegan = [&record](const Touch& touch) {
        record(touch);
        return true;
    };
    listener->onTouchMoved = record;
    listener->onTouchEnded = record;
    dispatcher().addEventListenerWithSceneGraphPriority(listener, target);

    // An id other than zero shows that the touch carries the number it was dispatched with.
    dispatcher().dispatchTouchBegan(3, {10.0f, 20.0f});
    dispatcher().dispatchTouchMoved(3, {15.0f, 25.0f});
    dispatcher().dispatchTouchMoved(3, {30.0f, 45.0f});
    dispatcher().dispatchTouchEnded(3, {31.0f, 47.0f});

    const Vec2 start(10.0f, 20.0f);
    // Each row holds location, previous and start. At began all three are equal. Afterwards
    // previous is the location of the report before, so the second move to {30, 45} has {15, 25}
    // as previous, while start stays at {10, 20}.
    const std::vector<std::vector<Vec2>> expected = {
        {start, start, start},
        {{15.0f, 25.0f}, start, start},
        {{30.0f, 45.0f}, {15.0f, 25.0f}, start},
        {{31.0f, 47.0f}, {30.0f, 45.0f}, start},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ids, (std::vector<int>{3, 3, 3, 3}));
}

// Front swallows the touch, so back does not even hear began. Cancelled takes the place of ended
// for the claimer, and it ends the touch just as finally.
TEST_F(TouchDispatchTest, CancelledGoesToClaimersInsteadOfEnded) {
    addListening("back", 0, {false, false});
    addListening("front", 1, {true, true});

    dispatcher().dispatchTouchBegan(0, {});
    dispatcher().dispatchTouchCancelled(0, {});
    // The finger is finished: later reports under its id are ignored.
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});

    EXPECT_EQ(log, (Log{"front:began", "front:cancelled"}));
}

// Two kinds of unknown finger are covered: finger 0 began but was refused by the only listener,
// and finger 7 never began. Neither may produce a moved or an ended.
TEST_F(TouchDispatchTest, ReportsOfAnUnclaimedFingerAreIgnored) {
    addListening("only", 0, {false, true});
    dispatcher().dispatchTouchBegan(0, {});
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});
    dispatcher().dispatchTouchMoved(7, {});
    dispatcher().dispatchTouchEnded(7, {});
    EXPECT_EQ(log, (Log{"only:began"}));
}

TEST_F(TouchDispatchTest, FingersAreClaimedIndependently) {
    // Each claims only touches on its own half of the screen.
    auto halfListener = [this](const std::string& name, bool left) {
        Node* half = Node::create();
        scene()->addChild(half);
        EventListenerTouchOneByOne* listener = makeListener(name);
        // This replaces the logging began of makeListener, so it has to log for itself. Moved and
        // ended keep the original logging.
        listener->onTouchBegan = [this, name, left](const Touch& touch) {
            log.push_back(name + ":began");
            // At x 100 the comparison is true, which matches left and not right. At x 500 it is
            // false, which matches right and not left. Exactly one of the two listeners therefore
            // claims any touch.
            return (touch.getLocation().x < 320.0f) == left;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, half);
    };
    halfListener("left", true);
    halfListener("right", false); // in front

    // Finger 0 is refused by right, which was added later and is asked first, and then claimed by
    // left. Finger 1 is claimed and swallowed by right.
    dispatcher().dispatchTouchBegan(0, {100.0f, 0.0f});
    dispatcher().dispatchTouchBegan(1, {500.0f, 0.0f});
    log.clear();
    // The reports of the two fingers are interleaved on purpose, so that a dispatcher keeping only
    // one set of claimers would mix them up.
    dispatcher().dispatchTouchMoved(1, {510.0f, 0.0f});
    dispatcher().dispatchTouchMoved(0, {110.0f, 0.0f});
    dispatcher().dispatchTouchEnded(0, {110.0f, 0.0f});
    dispatcher().dispatchTouchEnded(1, {510.0f, 0.0f});

    EXPECT_EQ(log, (Log{"right:moved", "left:moved", "left:ended", "right:ended"}));
}

// A second began under an id that is still down closes the first touch with cancelled before the
// new one starts. A claimer therefore hears one ending for each began, and the single ended
// belongs to the second touch.
TEST_F(TouchDispatchTest, BeganAgainBeforeEndCancelsTheFirstTouch) {
    addListening("only", 0);
    dispatcher().dispatchTouchBegan(0, {});
    dispatcher().dispatchTouchBegan(0, {});
    dispatcher().dispatchTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"only:began", "only:cancelled", "only:began", "only:ended"}));
}

// ---- Listeners follow their node ----

struct DeafCase {
    const char* title;
    // The callback makes the target deaf by changing either the target itself or its parent; the
    // other argument is then ignored.
    std::function<void(Node* target, Node* parent)> apply;
};

// Failure messages and test lists show the case name instead of the record's bytes.
void PrintTo(const DeafCase& c, std::ostream* out) {
    *out << c.title;
}

class TouchDeafTest : public ::testing::TestWithParam<DeafCase>, protected TouchFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

// The target's parent has z 1 and back has 0, so a target that still heard would be asked first,
// would swallow the touch and would keep back silent. The expected log can only appear when the
// target is skipped entirely.
TEST_P(TouchDeafTest, TheNodeHearsNothingAndTheTouchGoesBehindIt) {
    // Claims without swallowing, so that a listener wrongly ranked behind it would show.
    addListening("back", 0, {true, false});
    Node* parent = Node::create();
    scene()->addChild(parent, 1);
    // Kept alive here so that removal from the tree does not destroy it.
    const RefPtr<Node> target = addListening("target", 0, {true, true}, parent);

    GetParam().apply(target.get(), parent);
    tap();

    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
}

// The cases reach the target directly or through its parent. Pausing or removing through the
// parent needs the true argument to include the nodes below it, since the parent has no listener
// of its own.
INSTANTIATE_TEST_SUITE_P(
    States, TouchDeafTest,
    ::testing::Values(
        DeafCase{"hidden", [](Node* target, Node*) { target->setVisible(false); }},
        DeafCase{"parentHidden", [](Node*, Node* parent) { parent->setVisible(false); }},
        DeafCase{"removedKeepingActions",
                 [](Node* target, Node*) { target->removeFromParentAndCleanup(false); }},
        DeafCase{"parentRemoved", [](Node*, Node* parent) { parent->removeFromParent(); }},
        DeafCase{"paused",
                 [](Node* target, Node*) { dispatcher().pauseEventListenersForTarget(target); }},
        DeafCase{
            "pausedThroughParent",
            [](Node*, Node* parent) { dispatcher().pauseEventListenersForTarget(parent, true); }},
        DeafCase{"disabled",
                 [](Node* target, Node*) {
                     // The logging listener is swapped for one that claims and swallows without
                     // logging. If the disabled listener were called after all, the mistake would
                     // show as back's entries missing.
                     dispatcher().removeEventListenersForTarget(target);
                     EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
                     listener->onTouchBegan = [](const Touch&) { return true; };
                     listener->setSwallowTouches(true);
                     listener->setEnabled(false);
                     dispatcher().addEventListenerWithSceneGraphPriority(listener, target);
                 }},
        DeafCase{
            "listenersRemovedThroughParent",
            [](Node*, Node* parent) { dispatcher().removeEventListenersForTarget(parent, true); }}),
    [](const ::testing::TestParamInfo<DeafCase>& caseInfo) {
        return std::string(caseInfo.param.title);
    });

TEST_F(TouchDispatchTest, NodeOutsideTheRunningSceneHearsNothingUntilItEnters) {
    // The node has no parent yet, so this reference is what keeps it alive until the scene takes
    // it.
    const RefPtr<Node> outside = Node::create();
    // Registration is accepted although the node is not in the running scene. The listener just
    // stays silent until the node enters, with no need to register again.
    dispatcher().addEventListenerWithSceneGraphPriority(makeListener("outside"), outside.get());
    tap();
    EXPECT_TRUE(log.empty());

    scene()->addChild(outside.get());
    tap();
    EXPECT_EQ(log, (Log{"outside:began", "outside:ended"}));
}

// Hiding and pausing are separate conditions, and both must be lifted. The first tap meets both
// and the second still meets the pause, so only the third is heard.
TEST_F(TouchDispatchTest, HearsAgainOnceShownAndResumed) {
    Node* target = addListening("target");
    target->setVisible(false);
    dispatcher().pauseEventListenersForTarget(target);
    tap();
    target->setVisible(true);
    tap();
    dispatcher().resumeEventListenersForTarget(target);
    tap();
    EXPECT_EQ(log, (Log{"target:began", "target:ended"}));
}

// Visibility is judged when a touch begins. Once claimed, the touch goes on to its claimer, so a
// node that hides itself during a press can still finish its work on ended.
TEST_F(TouchDispatchTest, ClaimerHiddenMidTouchStillHearsTheEnd) {
    Node* target = addListening("target");
    dispatcher().dispatchTouchBegan(0, {});
    target->setVisible(false);
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"target:began", "target:moved", "target:ended"}));
}

// The RefPtr keeps the node alive after its removal, so the silence comes from leaving the running
// scene and not from destruction. Unlike hiding, leaving ends the reports of a touch already
// claimed.
TEST_F(TouchDispatchTest, ClaimerThatLeftTheSceneMidTouchHearsNoMore) {
    const RefPtr<Node> target = addListening("target");
    dispatcher().dispatchTouchBegan(0, {});
    target->removeFromParent();
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"target:began"}));
}

// ---- Node destruction ----

TEST_F(TouchDispatchTest, DestroyedNodeTakesItsListenersAlong) {
    addListening("back", 0);
    Node* target = addListening("target", 1);
    // The extra reference lets the test question this listener after the dispatcher has dropped
    // it.
    const RefPtr<EventListenerTouchOneByOne> kept = makeListener("kept");
    dispatcher().addEventListenerWithSceneGraphPriority(kept.get(), target);
    // Without this the pool would still hold the target, and the removal below would not destroy
    // it.
    settle();
    ASSERT_EQ(dispatcher().getListenerCount(), 3u);

    target->removeFromParent(); // the last reference: destroyed here

    // Of the three listeners only back's remains. The kept one survives as an object, but it is
    // unregistered and its target is null instead of pointing at the destroyed node.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_FALSE(kept->isRegistered());
    EXPECT_EQ(kept->getSceneGraphTarget(), nullptr);
    tap();
    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
}

TEST_F(TouchDispatchTest, NodeDestroyedWhileItsTouchIsClaimedIsForgotten) {
    Node* target = addListening("target");
    // From here the parent holds the only reference, so removeFromParent destroys the node while
    // finger 0 is still claimed. The later reports must not reach its listener, and the count of
    // zero shows that the registration went too.
    settle();
    dispatcher().dispatchTouchBegan(0, {});
    target->removeFromParent();
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"target:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, DirectorResetDropsEveryListener) {
    addListening("scene");
    // A fixed listener hangs on no node, so the destruction of the scene alone would not remove
    // it. The reset has to clear both kinds.
    const RefPtr<EventListenerTouchOneByOne> fixed = makeListener("fixed");
    dispatcher().addEventListenerWithFixedPriority(fixed.get(), 1);

    Director::shared().reset();

    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_FALSE(fixed->isRegistered());
}

TEST_F(TouchDispatchTest, ReleasingAListenerMayDestroyNodesWithListeners) {
    // `held` is owned only by the callback of `owner`, and has a listener of its own.
    RefPtr<Node> held = Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(makeListener("held"), held.get());
    EventListenerTouchOneByOne* owner = EventListenerTouchOneByOne::create();
    // The lambda copies the RefPtr, which makes the callback an owner of the node. After
    // held.reset() and settle() it is the only one.
    owner->onTouchBegan = [held](const Touch&) { return held->isRunning(); };
    held.reset();
    dispatcher().addEventListenerWithFixedPriority(owner, 1);
    settle();
    ASSERT_EQ(dispatcher().getListenerCount(), 2u);

    // Dropping owner destroys its callback, which destroys the held node, which in turn removes
    // that node's listener. The second removal thus happens inside the first, and the count falls
    // from 2 to 0 in one call.
    dispatcher().removeEventListener(owner);

    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// ---- Changes during a delivery ----

TEST_F(TouchDispatchTest, ListenerRemovedByAnEarlierOneIsNotCalled) {
    addListening("back", 0, {false, false});
    Node* front = addListening("front", 1, {false, false});
    Node* back = node("back");
    EventListenerTouchOneByOne* remover = makeListener("remover", {false, false});
    // The remover shares front's node and was added after front's listener, so it runs between
    // front and back. Back was still registered when this delivery started, yet it must not be
    // called once it has been removed.
    remover->onTouchBegan = [this, back](const Touch&) {
        log.push_back("remover:began");
        dispatcher().removeEventListenersForTarget(back);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, front);

    dispatcher().dispatchTouchBegan(0, {});

    EXPECT_EQ(log, (Log{"front:began", "remover:began"}));
}

TEST_F(TouchDispatchTest, ListenerMayRemoveItselfAndItsNodeWhileCalled) {
    addListening("back", 0, {true, false});
    Node* front = Node::create();
    scene()->addChild(front, 1);
    settle();
    EventListenerTouchOneByOne* self = EventListenerTouchOneByOne::create();
    // The listener is captured as a raw pointer, because a RefPtr to itself inside its own
    // callback would form a cycle and keep it alive forever.
    self->onTouchBegan = [this, front, self](const Touch&) {
        log.push_back("self:began");
        // This gives up the dispatcher's registration while the callback is still running, so the
        // listener must stay alive until the call returns.
        dispatcher().removeEventListener(self);
        front->removeFromParent(); // destroys the node
        // The claim counts for nothing because the listener is no longer registered, so no
        // "self:ended" follows.
        return true;
    };
    self->onTouchEnded = [this](const Touch&) { log.push_back("self:ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(self, front);
    settle(); // the dispatcher holds the listener's only reference

    tap();
    tap();

    // The first tap gives self:began and then back's two entries, since the touch goes on past the
    // removed listener. The second tap is heard by back alone.
    EXPECT_EQ(log, (Log{"self:began", "back:began", "back:ended", "back:began", "back:ended"}));
}

TEST_F(TouchDispatchTest, NodeDestroyedByAnEarlierListenerIsSkipped) {
    Node* back = addListening("back", 0);
    Node* front = Node::create();
    scene()->addChild(front, 1);
    EventListenerTouchOneByOne* destroyer = EventListenerTouchOneByOne::create();
    // The captured pointer is stale after the first call, so this listener must not be asked a
    // second time; the test taps only once.
    destroyer->onTouchBegan = [this, back](const Touch&) {
        log.push_back("destroyer:began");
        back->removeFromParent(); // the last reference: destroyed here
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(destroyer, front);
    // Back's parent must hold its last reference, or the removal in the callback would leave the
    // node alive and the test would prove nothing about destruction.
    settle();

    tap();

    EXPECT_EQ(log, (Log{"destroyer:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(TouchDispatchTest, ListenerAddedDuringDeliveryHearsFromTheNextTouch) {
    Node* front = addListening("front", 1, {false, false});
    EventListenerTouchOneByOne* adder = makeListener("adder", {false, false});
    adder->onTouchBegan = [this](const Touch&) {
        log.push_back("adder:began");
        // At the first touch there are two listeners, front and adder, so late is added. At the
        // second there are three, and the condition prevents another one.
        if (dispatcher().getListenerCount() == 2) {
            addListening("late", 0, {false, false});
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(adder, front);

    // Late sits behind front, where this delivery has yet to go, but it must not be picked up
    // until the next one. The second touch uses a new id so that it does not count as a repeated
    // began.
    dispatcher().dispatchTouchBegan(0, {});
    dispatcher().dispatchTouchBegan(1, {});

    EXPECT_EQ(log, (Log{"front:began", "adder:began", "front:began", "adder:began", "late:began"}));
}

TEST_F(TouchDispatchTest, ClaimerRemovedBeforeTheEndDoesNotHearIt) {
    addListening("back", 0, {true, false});
    Node* front = addListening("front", 1, {true, false});
    Node* back = node("back");
    // All three listeners claim without swallowing, so each would hear every later phase in the
    // order front, remover, back.
    EventListenerTouchOneByOne* moveRemover = makeListener("remover", {true, false});
    // Only moved is replaced. Back is removed before its turn comes, so it misses this move as
    // well as the end, although it had claimed the touch.
    moveRemover->onTouchMoved = [this, back](const Touch&) {
        log.push_back("remover:moved");
        dispatcher().removeEventListenersForTarget(back);
    };
    dispatcher().addEventListenerWithSceneGraphPriority(moveRemover, front);

    dispatcher().dispatchTouchBegan(0, {});
    log.clear();
    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});

    EXPECT_EQ(log, (Log{"front:moved", "remover:moved", "front:ended", "remover:ended"}));
}

TEST_F(TouchDispatchTest, ResetFromInsideACallbackEndsTheDeliveryCleanly) {
    addListening("back", 0, {true, false});
    Node* front = Node::create();
    scene()->addChild(front, 1);
    EventListenerTouchOneByOne* resetter = EventListenerTouchOneByOne::create();
    resetter->onTouchBegan = [this](const Touch&) {
        log.push_back("resetter:began");
        // This clears the resetter itself and also back, which has not been asked yet. The
        // delivery has to stop here, and the claim returned afterwards must not bring an ended.
        dispatcher().removeAllEventListeners();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(resetter, front);

    tap();

    EXPECT_EQ(log, (Log{"resetter:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, ClearingTheDispatcherFromMovedStopsTheDelivery) {
    addListening("back", 0, {true, false});
    Node* front = addListening("front", 1, {true, false});
    EventListenerTouchOneByOne* clearer = makeListener("clearer", {true, false});
    // The clearing happens while a claimed touch is being delivered, not while claimers are still
    // being sought. Back had claimed, but it hears neither this move nor the end, and the
    // listeners already called hear no end either.
    clearer->onTouchMoved = [this](const Touch&) {
        log.push_back("clearer:moved");
        dispatcher().removeAllEventListeners();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(clearer, front);
    dispatcher().dispatchTouchBegan(0, {});
    log.clear();

    dispatcher().dispatchTouchMoved(0, {});
    dispatcher().dispatchTouchEnded(0, {});

    EXPECT_EQ(log, (Log{"front:moved", "clearer:moved"}));
}

// ---- Fixed priorities and registration ----

TEST_F(TouchDispatchTest, FixedPrioritiesBelowZeroComeFirstAndAboveZeroLast) {
    addListening("back", 0, {false, false});
    addListening("front", 1, {false, false});
    // The priorities are listed out of order, so the order of adding cannot produce the expected
    // result by chance. The exception is plus1 and plus1b, whose equal priority leaves the order
    // of adding to decide.
    const std::vector<std::pair<std::string, int>> fixed = {
        {"plus5", 5}, {"minus1", -1}, {"plus1", 1}, {"minus5", -5}, {"plus1b", 1}};
    for (const auto& [name, priority] : fixed) {
        ASSERT_TRUE(dispatcher().addEventListenerWithFixedPriority(
            makeListener(name, {false, false}), priority));
    }

    dispatcher().dispatchTouchBegan(0, {});

    // Negative priorities run in ascending order before all scene listeners, and positive ones in
    // ascending order after them: -5, -1, the scene from front to back, then 1, 1 and 5.
    EXPECT_EQ(log, (Log{"minus5:began", "minus1:began", "front:began", "back:began", "plus1:began",
                        "plus1b:began", "plus5:began"}));
}

TEST_F(TouchDispatchTest, FixedListenerHearsWithoutARunningScene) {
    // This ends the scene made by start(), so scene() and addListening without a parent must not
    // be used in the rest of this test.
    Director::shared().reset();
    dispatcher().addEventListenerWithFixedPriority(makeListener("fixed"), -1);
    tap();
    EXPECT_EQ(log, (Log{"fixed:began", "fixed:ended"}));
}

TEST_F(TouchDispatchTest, FixedListenerCanBeRemoved) {
    EventListenerTouchOneByOne* fixed = makeListener("fixed");
    dispatcher().addEventListenerWithFixedPriority(fixed, 1);
    dispatcher().removeEventListener(fixed);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, BadRegistrationsAreRefused) {
    Node* target = addListening("target");
    EventListenerTouchOneByOne* registered = makeListener("twice");
    ASSERT_TRUE(dispatcher().addEventListenerWithFixedPriority(registered, 2));
    // The count is taken after the two valid registrations, target and twice. Every refused call
    // below must leave it unchanged.
    const std::size_t before = dispatcher().getListenerCount();

    EXPECT_FALSE(dispatcher().addEventListenerWithSceneGraphPriority(nullptr, target));
    EXPECT_FALSE(dispatcher().addEventListenerWithSceneGraphPriority(makeListener("x"), nullptr));
    EXPECT_FALSE(dispatcher().addEventListenerWithFixedPriority(nullptr, 1));
    // Zero is no valid fixed priority; listeners below it run before the scene's listeners and
    // those above it run after them.
    EXPECT_FALSE(dispatcher().addEventListenerWithFixedPriority(makeListener("zero"), 0));
    // A listener can be registered only once. Neither another fixed priority nor a node is
    // accepted while it is registered, and its first priority of 2 stays in force.
    EXPECT_FALSE(dispatcher().addEventListenerWithFixedPriority(registered, 3));
    EXPECT_FALSE(dispatcher().addEventListenerWithSceneGraphPriority(registered, target));

    EXPECT_EQ(dispatcher().getListenerCount(), before);
    EXPECT_EQ(registered->getFixedPriority(), 2);
}

// ---- Fades ----

TEST_F(TouchDispatchTest, NoTouchIsDeliveredDuringAFade) {
    addListening("old");
    Scene* next = Scene::create();
    Node* arriving = Node::create();
    next->addChild(arriving);
    dispatcher().addEventListenerWithSceneGraphPriority(makeListener("new"), arriving);

    // The old scene claims finger 1 here, which accounts for the one old entry in the log. The
    // fade then cuts off its moved and ended.
    dispatcher().dispatchTouchBegan(1, {}); // claimed before the fade
    Director::shared().replaceSceneWithFade(next, 1.0f, {0, 0, 0});
    tap(0);
    dispatcher().dispatchTouchMoved(1, {});
    dispatcher().dispatchTouchEnded(1, {});
    // At 0.6 of 1.0 seconds the new scene is already in place but the fade is still running, so
    // the next tap must reach neither scene.
    Director::shared().tick(0.6f); // past the switch
    ASSERT_TRUE(Director::shared().isInTransition());
    tap(0);
    // Nobody can claim finger 2 while the fade runs. Its end is therefore ignored, even though it
    // arrives when touches are delivered again.
    dispatcher().dispatchTouchBegan(2, {}); // begun during the fade, ended after it
    // The total is now 1.2 seconds, beyond the length of 1.0, so the fade is over and the last tap
    // is the first one the new scene hears.
    Director::shared().tick(0.6f);
    ASSERT_FALSE(Director::shared().isInTransition());
    dispatcher().dispatchTouchEnded(2, {});
    tap(0);

    EXPECT_EQ(log, (Log{"old:began", "new:began", "new:ended"}));
}

// ---- The barrier ----

struct BarrierCase {
    const char* title;
    bool enabled;
    Vec2 point;
    // An empty list means that the barrier swallowed the touch before it reached the game.
    Log expected;
};

class MenuBarrierTest : public ::testing::TestWithParam<BarrierCase>, protected TouchFixture {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

TEST_P(MenuBarrierTest, GameBelowHearsOnlyWhatTheBarrierLetsThrough) {
    // The game listens on its layer and does not swallow, as the game layer does.
    addListening("game", 0, {true, false});
    Node* popup = Node::create();
    popup->setPosition(320.0f, 568.0f);
    // The high z puts the popup and everything in it in front of the game node, which has 0, so
    // the menu is asked first.
    scene()->addChild(popup, 1000);
    engine::Menu* menu = engine::Menu::create();
    ASSERT_NE(menu, nullptr);
    // Centred on the popup and covering the left half of the screen.
    menu->setContentSize({320.0f, 1136.0f});
    // The offset cancels the popup's position: 320 - 320 and 568 - 568 place the menu's corner at
    // the origin. It then spans x from 0 to 320 and y from 0 to 1136.
    menu->setPosition(-320.0f, -568.0f);
    // A negative z ranks the menu behind the popup itself and behind its other children, so it
    // catches only what they leave.
    popup->addChild(menu, -1);
    menu->setEnabled(GetParam().enabled);
    EXPECT_EQ(menu->isEnabled(), GetParam().enabled);

    tap(0, GetParam().point);

    EXPECT_EQ(log, GetParam().expected);
}

const Log kGameHears = {"game:began", "game:ended"};

// The point at x 320 and y 0 lies exactly on the border and still counts as covered, while x 400
// is outside and reaches the game. The disabled case reuses the inside point, so only the switch
// can explain the different result.
INSTANTIATE_TEST_SUITE_P(
    Points, MenuBarrierTest,
    ::testing::Values(BarrierCase{"inside", true, {100.0f, 500.0f}, {}},
                      BarrierCase{"onTheEdge", true, {320.0f, 0.0f}, {}},
                      BarrierCase{"outside", true, {400.0f, 500.0f}, kGameHears},
                      BarrierCase{"disabled", false, {100.0f, 500.0f}, kGameHears}),
    [](const ::testing::TestParamInfo<BarrierCase>& caseInfo) {
        return std::string(caseInfo.param.title);
    });

TEST_F(TouchDispatchTest, MenuCoversTheScreenAndLetsWidgetsInFrontClaimFirst) {
    addListening("game", 0, {true, false});
    Node* popup = Node::create();
    scene()->addChild(popup, 1000);
    engine::Menu* menu = engine::Menu::create();
    // A new menu takes the visible size without being told. With the popup left at its default
    // position, it covers the whole screen.
    EXPECT_EQ(menu->getContentSize().width, Director::shared().getVisibleSize().width);
    EXPECT_EQ(menu->getContentSize().height, Director::shared().getVisibleSize().height);
    popup->addChild(menu, -1);
    // The button has z 0 against the menu's -1, so it is asked first. It claims and swallows, and
    // neither the menu nor the game gets the touch.
    addListening("button", 0, {true, true}, popup);

    tap(0, {600.0f, 1100.0f});
    EXPECT_EQ(log, (Log{"button:began", "button:ended"}));

    log.clear();
    // With the button hidden the same touch falls to the menu, which swallows it without logging.
    // The empty log therefore means blocked, not lost.
    node("button")->setVisible(false);
    tap(0, {600.0f, 1100.0f});
    EXPECT_TRUE(log.empty());

    popup->removeFromParent(); // the barrier goes with the popup
    tap(0, {600.0f, 1100.0f});
    EXPECT_EQ(log, kGameHears);
}

} // namespace
