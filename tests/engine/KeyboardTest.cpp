// Tests of key dispatch: press and release with their key, every listener that can hear in
// order, listeners that follow their node, changes during a delivery and fades.
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::EventDispatcher;
using engine::EventListenerKeyboard;
using engine::KeyCode;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using Log = std::vector<std::string>;

// Sends keys through the shared director's dispatcher and compares what the listeners wrote into a
// log with the exact entries and order expected. The fixture resets the director and runs a fresh
// scene before each test, then hands out listeners whose callbacks append to its log. Listeners
// are registered either on a node, where z-order decides who hears first, or with a fixed
// priority. The dispatcher is asked for anew at each use and belongs to the director, so tests
// share its state unless the resets in SetUp and TearDown run.
EventDispatcher& dispatcher() {
    return Director::shared().getEventDispatcher();
}

// Keys other than the three used here become "other", so a wrong key reaching a callback shows up
// as a plain text difference in the log.
std::string keyName(KeyCode key) {
    switch (key) {
    case KeyCode::eBack:
        return "back";
    case KeyCode::eEnter:
        return "enter";
    case KeyCode::eSpace:
        return "space";
    default:
        return "other";
    }
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        m_scene = Scene::create();
        Director::shared().runWithScene(m_scene);
    }
    void TearDown() override { Director::shared().reset(); }

    Scene* scene() const { return m_scene; }

    // A listener that writes "<name>:<pressed|released>:<key>".
    EventListenerKeyboard* makeListener(const std::string& name) {
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        // The name is captured by value because the reference parameter is gone once makeListener
        // returns. The fixture is captured as a bare pointer, so no key may reach the listener
        // after the fixture is destroyed.
        listener->onKeyPressed = [this, name](KeyCode key) {
            log.push_back(name + ":pressed:" + keyName(key));
        };
        listener->onKeyReleased = [this, name](KeyCode key) {
            log.push_back(name + ":released:" + keyName(key));
        };
        return listener;
    }

    Node* addListening(const std::string& name, int z = 0) {
        Node* node = Node::create();
        m_scene->addChild(node, z);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a node.
        EXPECT_TRUE(dispatcher().addEventListenerWithSceneGraphPriority(makeListener(name), node));
        return node;
    }

    Log log;

private:
    Scene* m_scene = nullptr;
};

struct KeyCase {
    KeyCode key;
    bool pressed;
    const char* expected;
};

TEST_F(KeyboardTest, PressAndReleaseReachTheirCallbackWithTheKey) {
    addListening("layer");
    const KeyCase cases[] = {
        {KeyCode::eBack, true, "layer:pressed:back"},
        {KeyCode::eBack, false, "layer:released:back"},
        {KeyCode::eEnter, true, "layer:pressed:enter"},
        {KeyCode::eSpace, false, "layer:released:space"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.expected);
        log.clear();
        dispatcher().dispatchKey(c.key, c.pressed);
        EXPECT_EQ(log, (Log{c.expected}));
    }
}

TEST_F(KeyboardTest, EveryListenerHearsTheKeyInOrder) {
    // Both pairs are registered against the order expected: "back" before "front", "late" before
    // "early". Priority -1 is heard before the scene's nodes and 1 after them, and among the nodes
    // z 1 comes before z 0.
    addListening("back", 0);
    addListening("front", 1);
    dispatcher().addEventListenerWithFixedPriority(makeListener("late"), 1);
    dispatcher().addEventListenerWithFixedPriority(makeListener("early"), -1);

    dispatcher().dispatchKey(KeyCode::eBack, true);

    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(log, (Log{"early:pressed:back", "front:pressed:back", "back:pressed:back",
                        "late:pressed:back"}));
}

// An overlay laid over the game keeps the back key from the game below it, and once it is
// gone the game hears keys again.
TEST_F(KeyboardTest, SwallowingListenerHidesTheKeyFromThoseAfterIt) {
    addListening("game", 0);
    Node* overlay = Node::create();
    scene()->addChild(overlay, 10);
    EventListenerKeyboard* overlayListener = makeListener("overlay");
    overlayListener->setSwallowKeys(true);
    ASSERT_TRUE(dispatcher().addEventListenerWithSceneGraphPriority(overlayListener, overlay));

    dispatcher().dispatchKey(KeyCode::eBack, true);
    dispatcher().dispatchKey(KeyCode::eBack, false);
    EXPECT_EQ(log, (Log{"overlay:pressed:back", "overlay:released:back"}));

    log.clear();
    // Removing the overlay takes its listener out of the way at once: the next key is sent without
    // a tick in between and must reach the game.
    overlay->removeFromParent();
    dispatcher().dispatchKey(KeyCode::eBack, true);
    EXPECT_EQ(log, (Log{"game:pressed:back"}));
}

TEST_F(KeyboardTest, UnsetCallbackIsSkipped) {
    Node* node = Node::create();
    scene()->addChild(node);
    EventListenerKeyboard* pressOnly = EventListenerKeyboard::create();
    // The release callback stays empty. Calling an empty std::function throws, so the release sent
    // first must be skipped and leave no entry.
    pressOnly->onKeyPressed = [this](KeyCode) { log.push_back("pressed"); };
    dispatcher().addEventListenerWithSceneGraphPriority(pressOnly, node);

    dispatcher().dispatchKey(KeyCode::eBack, false);
    dispatcher().dispatchKey(KeyCode::eBack, true);

    EXPECT_EQ(log, (Log{"pressed"}));
}

TEST_F(KeyboardTest, ListenerHearsOnlyWhileItsNodeIsShownInTheRunningScene) {
    // The reference keeps the node alive through the "removed" case, where it has no parent until
    // restore adds it back.
    const RefPtr<Node> node = addListening("layer");
    const std::vector<std::pair<const char*, void (*)(Node*)>> deafening = {
        {"hidden", [](Node* n) { n->setVisible(false); }},
        {"removed", [](Node* n) { n->removeFromParentAndCleanup(false); }},
        {"paused", [](Node* n) { dispatcher().pauseEventListenersForTarget(n); }},
    };
    // Undoes whichever of the three changes was made. Only the "removed" case leaves the node
    // without a parent, so it alone is added again.
    const auto restore = [this, &node]() {
        node->setVisible(true);
        if (node->getParent() == nullptr) {
            scene()->addChild(node.get());
        }
        dispatcher().resumeEventListenersForTarget(node.get());
    };
    for (const auto& [title, apply] : deafening) {
        SCOPED_TRACE(title);
        log.clear();
        apply(node.get());
        dispatcher().dispatchKey(KeyCode::eBack, true);
        EXPECT_TRUE(log.empty());
        restore();
        // The second press shows that the listener was only deaf for a while and is still
        // registered.
        dispatcher().dispatchKey(KeyCode::eBack, true);
        EXPECT_EQ(log, (Log{"layer:pressed:back"}));
    }
}

TEST_F(KeyboardTest, DisabledListenerHearsNothing) {
    EventListenerKeyboard* listener = makeListener("layer");
    listener->setEnabled(false);
    Node* node = Node::create();
    scene()->addChild(node);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    // The press sent while disabled is dropped, not kept for later: after enabling, the log holds
    // the release alone.
    dispatcher().dispatchKey(KeyCode::eBack, true);
    listener->setEnabled(true);
    dispatcher().dispatchKey(KeyCode::eBack, false);

    EXPECT_EQ(log, (Log{"layer:released:back"}));
}

TEST_F(KeyboardTest, DestroyedNodeDropsItsListener) {
    Node* node = addListening("layer");
    Director::shared().tick(0.0f); // the scene holds the only reference
    node->removeFromParent();
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    dispatcher().dispatchKey(KeyCode::eBack, true);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardTest, ListenerRemovedDuringDeliveryIsNotCalled) {
    Node* front = addListening("front", 1);
    Node* back = addListening("back", 0);
    EventListenerKeyboard* remover = EventListenerKeyboard::create();
    // The order is the logging listener on "front", then this remover on the same node, then
    // "back". The removal thus happens while "back" is still waiting for its turn in the same
    // delivery.
    remover->onKeyPressed = [back](KeyCode) { dispatcher().removeEventListenersForTarget(back); };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, front);

    dispatcher().dispatchKey(KeyCode::eBack, true);

    EXPECT_EQ(log, (Log{"front:pressed:back"}));
}

TEST_F(KeyboardTest, NoKeyIsDeliveredDuringAFade) {
    addListening("old");
    Scene* next = Scene::create();
    Node* arriving = Node::create();
    next->addChild(arriving);
    dispatcher().addEventListenerWithSceneGraphPriority(makeListener("new"), arriving);

    Director::shared().replaceSceneWithFade(next, 1.0f, {255, 255, 255});
    dispatcher().dispatchKey(KeyCode::eBack, true);
    // The fade lasts 1.0 second. After this tick 0.6 has passed and keys are still held off from
    // both scenes; after the next one 1.2 has passed, and the third press reaches the new scene's
    // listener alone.
    Director::shared().tick(0.6f);
    dispatcher().dispatchKey(KeyCode::eBack, true);
    Director::shared().tick(0.6f);
    dispatcher().dispatchKey(KeyCode::eBack, true);

    EXPECT_EQ(log, (Log{"new:pressed:back"}));
}

} // namespace
