// The popup stack and the popup base: pushing, popping the caller (also out of order and from a
// popup not on the stack), clearing, the top; the touch barrier, the opening and closing
// animations with their times, and the exit message.
#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Menu.h"
#include "engine/services/EventBus.h"
#include "popups/BasePopup.h"
#include "popups/PopupManager.h"
#include "popups/PopupTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::RefPtr;

// A popup of any type with a plain panel and background (or none), which reports its
// after-show call on the bus and closes the way the popups that leave the stack at hide do.
class StubPopup : public BasePopup {
public:
    // Static because the layout is built during creation, before a test holds the popup and could
    // set a member on it.
    static bool s_withLayout;

    // The default type lets the fixture's open() call create() without arguments.
    static StubPopup* create(ePopupType type = ePopupPause) {
        return engine::createObject<StubPopup>(type);
    }

    // Without a layout the root, background and body stay null, which is the case the base class
    // has to cope with when it animates.
    void initRootCSBNode() override {
        if (!s_withLayout) {
            return;
        }
        engine::Node* root = engine::Node::create();
        root->setContentSize({640.0f, 1136.0f});
        root->setAnchorPoint({0.5f, 0.5f});
        addChild(root);
        m_rootNode = root;
        // Added before the body, as a sibling of it, because the opening and closing treat the two
        // differently: the body scales and fades, the background just fades.
        m_backgroundNode = engine::Node::create();
        root->addChild(m_backgroundNode.get());
        m_bodyNode = engine::Node::create();
        root->addChild(m_bodyNode.get());
    }
    // Makes the end of the opening visible on the timeline, where its time and the number of calls
    // can be checked.
    void todoAfterShowCallfunc() override { engine::EventBus::shared().post("after_show_msg"); }
    void hide() override {
        BasePopup::hide();
        runClosingAnimation();
    }
};

bool StubPopup::s_withLayout = true;

class PopupStackTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The flag is static and outlives a test that turned it off, so it is restored before each
        // one.
        StubPopup::s_withLayout = true;
        // The shared fixture watches just the real popups' messages, so the stub's two have to be
        // added for them to reach the timeline.
        watchMessage("after_show_msg");
        watchMessage("stub_closed_msg");
    }

    // Asks for the instance each time, since the fixture destroys the stack between tests and a
    // kept reference would dangle.
    static PopupManager& stack() { return *PopupManager::getInstance(); }

    // Lists the stack from bottom to top using its public calls alone. It empties the stack and
    // then fills it again, so the stack is the same afterwards.
    std::vector<BasePopup*> entries() {
        std::vector<BasePopup*> popups;
        while (stack().size() > 0) {
            // The top comes off first, so each entry goes in front of those already taken. A stack
            // of a, b, a is taken as a, b, a from the top and ends up listed in its own order.
            popups.insert(popups.begin(), stack().getTheLastPopup());
            // Naming the top as the caller removes exactly that entry, even for a null or a popup
            // that is on the stack twice, because the search starts at the top.
            stack().pop(stack().getTheLastPopup());
        }
        for (BasePopup* popup : popups) {
            stack().pushback(popup);
        }
        return popups;
    }
};

// ---- The stack ----------------------------------------------------------------------------------

TEST_F(PopupStackTest, AnEmptyStackHasNoTopAndPopsNothing) {
    // The test keeps its own reference, because this popup is never added to a scene that would
    // hold it.
    RefPtr<StubPopup> lone(StubPopup::create());

    stack().pop(lone.get());
    stack().pop(nullptr);

    EXPECT_EQ(stack().size(), 0u);
    EXPECT_EQ(stack().getTheLastPopup(), nullptr);
    EXPECT_EQ(stack().getTheLastPopupType(), ePopupNone);
}

TEST_F(PopupStackTest, PushingMakesTheNewTopAndClearingForgetsAll) {
    RefPtr<StubPopup> pause(StubPopup::create(ePopupPause));
    RefPtr<StubPopup> chance(StubPopup::create(ePopupChance));

    stack().pushback(pause.get());
    EXPECT_EQ(stack().getTheLastPopupType(), ePopupPause);
    stack().pushback(chance.get());
    EXPECT_EQ(stack().size(), 2u);
    EXPECT_EQ(stack().getTheLastPopup(), chance.get());
    EXPECT_EQ(stack().getTheLastPopupType(), ePopupChance);

    stack().clearPopup();
    EXPECT_EQ(stack().size(), 0u);
    EXPECT_EQ(stack().getTheLastPopupType(), ePopupNone);
    // The popups themselves are untouched.
    EXPECT_TRUE(chance->isShowing());
}

// The caller's entry is searched from the top down, and a caller that is not found takes the top
// entry instead. With a, b, a on the stack, popping a must leave a, b; a search from the bottom
// would leave b, a.
TEST_F(PopupStackTest, PopRemovesTheCallersOwnEntry) {
    RefPtr<StubPopup> a(StubPopup::create(ePopupPause));
    RefPtr<StubPopup> b(StubPopup::create(ePopupChance));
    RefPtr<StubPopup> c(StubPopup::create(ePopupGameover));
    RefPtr<StubPopup> outsider(StubPopup::create(ePopupPlayOn));
    const struct {
        const char* name;
        std::vector<BasePopup*> pushed;
        BasePopup* caller;
        std::vector<BasePopup*> left;
    } cases[] = {
        {"the top pops itself", {a.get(), b.get()}, b.get(), {a.get()}},
        {"out of order: the bottom pops itself",
         {a.get(), b.get(), c.get()},
         a.get(),
         {b.get(), c.get()}},
        {"out of order: the middle pops itself",
         {a.get(), b.get(), c.get()},
         b.get(),
         {a.get(), c.get()}},
        {"twice on the stack: the entry nearer the top",
         {a.get(), b.get(), a.get()},
         a.get(),
         {a.get(), b.get()}},
        {"a caller not on the stack pops the top", {a.get(), b.get()}, outsider.get(), {a.get()}},
        {"a null entry is the null caller's",
         {a.get(), nullptr, b.get()},
         nullptr,
         {a.get(), b.get()}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one stack, and each must start from an empty one.
        stack().clearPopup();
        for (BasePopup* popup : test.pushed) {
            stack().pushback(popup);
        }

        stack().pop(test.caller);

        EXPECT_EQ(entries(), test.left);
    }
}

// A null entry counts towards the size like any other, but as the top it has no type to ask for,
// so the answer is the same as for an empty stack.
TEST_F(PopupStackTest, ANullTopHasNoType) {
    RefPtr<StubPopup> pause(StubPopup::create(ePopupPause));
    stack().pushback(pause.get());
    stack().pushback(nullptr);

    EXPECT_EQ(stack().getTheLastPopup(), nullptr);
    EXPECT_EQ(stack().getTheLastPopupType(), ePopupNone);
    EXPECT_EQ(stack().size(), 2u);
}

// ---- The popup base -----------------------------------------------------------------------------

TEST_F(PopupStackTest, InitBuildsAScreenWideBarrierBelowTheWidgets) {
    StubPopup* popup = open<StubPopup>();
    ASSERT_NE(popup, nullptr);

    // The barrier is looked for among the direct children, and the check inside the loop fails if
    // a second menu turns up.
    engine::Menu* barrier = nullptr;
    for (engine::Node* child : popup->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            EXPECT_EQ(barrier, nullptr) << "one barrier";
            barrier = menu;
        }
    }
    ASSERT_NE(barrier, nullptr);
    // The negative order puts it behind the popup's own widgets, so that they get a touch first
    // and the barrier takes what they leave.
    EXPECT_EQ(barrier->getLocalZOrder(), -1);
    const engine::Size window = CLDWinSize();
    // The barrier is centred on the popup's origin, which open() puts at the window's centre. At
    // three times the window it reaches one full window beyond each edge: for a width of 640 it
    // spans from -640 to 1280.
    EXPECT_FLOAT_EQ(barrier->getContentSize().width, window.width * 3.0f);
    EXPECT_FLOAT_EQ(barrier->getContentSize().height, window.height * 3.0f);
    EXPECT_FLOAT_EQ(barrier->getBoundingBox().getMidX(), 0.0f);
    EXPECT_FLOAT_EQ(barrier->getBoundingBox().getMidY(), 0.0f);
    EXPECT_TRUE(popup->isCascadeOpacityEnabled());
    EXPECT_EQ(popup->getPopupType(), ePopupPause);
    EXPECT_TRUE(popup->getExitMessage().empty());
}

TEST_F(PopupStackTest, OpeningScalesAndFadesThePanelInAndCallsAfterShowAtHalfASecond) {
    StubPopup* popup = open<StubPopup>();
    engine::Node* body = popup->getBodyNode();
    engine::Node* background = popup->getBackgroundNode();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(background, nullptr);

    // These are the starting values, set on creation before any step has run, so the first frame
    // does not flash the finished panel.
    EXPECT_TRUE(popup->isShowing());
    EXPECT_EQ(body->getOpacity(), 0);
    EXPECT_FLOAT_EQ(body->getScale(), 0.5f);
    EXPECT_EQ(background->getOpacity(), 0);

    step(29);
    EXPECT_EQ(countOf("msg after_show_msg"), 0);
    // The back-out easing overshoots just before it settles.
    EXPECT_GT(body->getScale(), 1.0f);
    step();
    EXPECT_NEAR(timeOf("msg after_show_msg"), 0.5, 1e-6);
    EXPECT_EQ(body->getOpacity(), 255);
    EXPECT_FLOAT_EQ(body->getScale(), 1.0f);
    // The background stops at its own opacity, not at 255 like the body.
    EXPECT_EQ(background->getOpacity(), BasePopup::kBackgroundOpacity);
    // Long enough to notice an after-show call that repeats.
    advance(2.0);
    EXPECT_EQ(countOf("msg after_show_msg"), 1);
}

TEST_F(PopupStackTest, ClosingPostsTheExitMessageWhenThePopupRemovesItselfHalfASecondLater) {
    StubPopup* popup = open<StubPopup>();
    advance(1.0);
    engine::Node* body = popup->getBodyNode();
    engine::Node* background = popup->getBackgroundNode();
    // The popup is destroyed when it removes itself, and its nodes would go with it. These
    // references keep both alive, so their final values can be read afterwards.
    const RefPtr<engine::Node> keptBody(body);
    const RefPtr<engine::Node> keptBackground(background);
    popup->setExitMessage("stub_closed_msg");

    popup->hide();
    // The popup counts as hidden and is off the stack before a single step of the closing
    // animation has run.
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    step(29);
    EXPECT_TRUE(isOpen(popup));
    EXPECT_EQ(countOf("msg stub_closed_msg"), 0);
    step();

    EXPECT_FALSE(isOpen(popup));
    // The close began at 1.0 s and takes 0.5 s. The message comes in the same step that removes
    // the popup, not one before it.
    EXPECT_NEAR(timeOf("msg stub_closed_msg"), 1.5, 1e-6);
    // The closing mirrors the opening and ends at the scale and opacity the opening started from.
    EXPECT_FLOAT_EQ(keptBody->getScale(), 0.5f);
    EXPECT_EQ(keptBody->getOpacity(), 0);
    EXPECT_EQ(keptBackground->getOpacity(), 0);
    advance(1.0);
    EXPECT_EQ(countOf("msg stub_closed_msg"), 1);
}

TEST_F(PopupStackTest, AnEmptyExitMessagePostsNothing) {
    StubPopup* popup = open<StubPopup>();
    advance(0.5);
    // Drops the after-show message of the opening, which would otherwise count as a posted message
    // below.
    clearEvents();

    popup->hide();
    advance(1.0);

    EXPECT_FALSE(isOpen(popup));
    EXPECT_TRUE(eventNames("msg ").empty());
}

TEST_F(PopupStackTest, HidingTwicePopsOnce) {
    RefPtr<StubPopup> below(StubPopup::create(ePopupChance));
    // The entry below is what makes a second pop visible. A caller that is no longer on the stack
    // pops the top, so a second hide that popped again would take this innocent popup away.
    PopupManager::getInstance()->pushback(below.get());
    StubPopup* popup = open<StubPopup>();

    popup->hide();
    popup->hide();

    EXPECT_EQ(entries(), std::vector<BasePopup*>{below.get()});
}

// The after-show call and the removal must not depend on the animated nodes: with neither panel
// nor background they still come 0.5 s after the opening and the hiding.
TEST_F(PopupStackTest, WithoutPanelOrBackgroundTheDelayedCallsStillHappen) {
    StubPopup::s_withLayout = false;
    StubPopup* popup = open<StubPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBodyNode(), nullptr);
    popup->setExitMessage("stub_closed_msg");

    advance(0.5);
    popup->hide();
    advance(0.5);

    EXPECT_NEAR(timeOf("msg after_show_msg"), 0.5, 1e-6);
    EXPECT_NEAR(timeOf("msg stub_closed_msg"), 1.0, 1e-6);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(PopupStackTest, NoTouchReachesTheGameBelowWhileAPopupIsOpenOrClosing) {
    int touchesBelow = 0;
    engine::Node* game = engine::Node::create();
    scene->addChild(game);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, as a game layer would. The count rises just when a touch
    // gets past the popup.
    listener->onTouchBegan = [&touchesBelow](const engine::Touch&) {
        ++touchesBelow;
        return true;
    };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           game);
    const engine::Size window = CLDWinSize();
    // Two opposite corners, the centre and a point close to a third corner, so that a barrier that
    // is too small or off centre lets one through.
    const engine::Vec2 points[] = {{0.0f, 0.0f},
                                   {window.width, window.height},
                                   {window.width * 0.5f, window.height * 0.5f},
                                   {5.0f, window.height - 5.0f}};
    auto tapEverywhere = [&] {
        for (const engine::Vec2& point : points) {
            tapAt(point);
        }
    };

    StubPopup* popup = open<StubPopup>();
    tapEverywhere();
    advance(1.0);
    tapEverywhere();
    popup->hide();
    // One step before the popup is removed, where it has almost faded out but must still block.
    step(29);
    tapEverywhere();
    EXPECT_EQ(touchesBelow, 0);

    step();
    ASSERT_FALSE(isOpen(popup));
    tapEverywhere();
    // All four points arrive once the popup is gone. This also proves that the listener works,
    // without which the zero above would mean nothing.
    EXPECT_EQ(touchesBelow, 4);
}

} // namespace
