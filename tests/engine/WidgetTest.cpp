// Widgets: button touch events inside and outside, the pressed and disabled looks, widgets that
// take no touches (disabled, hidden, touch off), swallowing, hit tests in the widget's own
// space, check-box toggling and silent selection, image views, nine-slicing and bitmap texts.
#include "UiTestSupport.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::CheckBox;
using engine::ImageSource;
using engine::ImageView;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::TextBMFont;
using engine::Vec2;
using Type = engine::Widget::TouchEventType;
using CheckType = engine::CheckBox::EventType;

// The button of these tests covers x 150..250 and y 280..320.
const Vec2 kInside(200.0f, 300.0f);
// It keeps the height of kInside and lies 150 to the right of the button's right edge at 250, so x
// alone puts it outside.
const Vec2 kOutside(400.0f, 300.0f);

// Gives the words that end up in the log. The switch names the four events the tests expect, and a
// value outside them yields "?", which makes a comparison fail visibly instead of leaving the
// function without a result.
const char* typeName(Type type) {
    switch (type) {
    case Type::eBegan:
        return "began";
    case Type::eMoved:
        return "moved";
    case Type::eEnded:
        return "ended";
    case Type::eCanceled:
        return "canceled";
    }
    return "?";
}

// The tests send touches through the dispatcher, let the callbacks append to the log, and compare
// the whole sequence, so a missing, extra or misordered event fails. Looks are checked the same
// way, by drawing a frame and reading which pictures it used.
class WidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The frames have to be in the cache before a widget is created, because the widgets ask
        // for them by name. The 100 x 40 size matters too: centred on (200, 300) it gives the
        // button the bounds 150..250 and 280..320 that the touch points are chosen for.
        addFrame("btn.png", 100, 40);
        addFrame("btn_down.png", 100, 40);
        addFrame("btn_off.png", 100, 40);
        addFrame("box.png", 40, 40);
        addFrame("box_on.png", 40, 40);
        addFrame("tick.png", 30, 30);
    }

    // A 100 x 40 button centred on (200, 300) that writes its events into `log` as
    // "<name>:<event>".
    Button* addButton(const std::string& name = "btn", Node* parent = nullptr, int z = 0) {
        // The third picture, the disabled one, is left empty on purpose; the test of the disabled
        // look depends on a button that starts without it.
        Button* button = Button::create("btn.png", "btn_down.png", "", ImageSource::eFrame);
        EXPECT_NE(button, nullptr);
        // The position is in the parent's space, so it equals the design point only while the
        // parent sits untransformed at the origin.
        button->setPosition(kInside);
        // The name is captured by value because the callback runs long after this call has
        // returned and its parameter is gone.
        button->addTouchEventListener(
            [this, name](engine::Ref*, Type type) { log.push_back(name + ":" + typeName(type)); });
        (parent != nullptr ? parent : scene)->addChild(button, z);
        return button;
    }

    // A listener ranked after every widget, which hears what no widget swallowed.
    void addBackstop() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning false declines the touch, so a tap that reaches this listener leaves a single
        // "backstop" and no entry for the release.
        listener->onTouchBegan = [this](const engine::Touch&) {
            log.push_back("backstop");
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    // The picture the frame's only textured command shows.
    std::string drawnPicture() {
        // Paths are joined in draw order, with a ";" after each. A ticked check box gives
        // "box.png;tick.png;", and a frame without textured commands gives an empty string.
        std::string picture;
        for (const auto& command : drawFrame()) {
            if (command.texture != nullptr) {
                picture += command.texture->getPath() + ";";
            }
        }
        return picture;
    }

    // Shared by the callbacks of a test. Tests that go through several rounds clear it between
    // them, or the earlier events would count against the next expectation.
    std::vector<std::string> log;
};

TEST_F(WidgetTest, ButtonEventsFollowWhereTheFingerIsReleased) {
    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        std::vector<std::string> expected;
    };
    // The edges belong to the button: (150, 280) and (250, 320) hit, x = 250.5 does not. In
    // "released outside" no move comes first, so the release point itself must decide between
    // ended and canceled. Moves are still reported while the finger is outside, and a touch that
    // began outside stays unheard even when it slides in.
    const Case cases[] = {
        {"tap inside", kInside, {}, kInside, {"btn:began", "btn:ended"}},
        {"tap on the corner", Vec2(150, 280), {}, Vec2(250, 320), {"btn:began", "btn:ended"}},
        {"released outside", kInside, {}, kOutside, {"btn:began", "btn:canceled"}},
        {"dragged out", kInside, {kOutside}, kOutside, {"btn:began", "btn:moved", "btn:canceled"}},
        {"dragged out and back",
         kInside,
         {kOutside, Vec2(210, 305)},
         Vec2(210, 305),
         {"btn:began", "btn:moved", "btn:moved", "btn:ended"}},
        {"begins outside", kOutside, {kInside}, kInside, {}},
        {"just past the edge", Vec2(250.5f, 300), {}, Vec2(250.5f, 300), {}},
    };
    // One button serves all the rows. That works because every row releases its touch, so the next
    // one starts with nothing held.
    addButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        press(c.down);
        for (const Vec2& move : c.moves) {
            moveTo(move);
        }
        release(c.up);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(WidgetTest, ACancelledTouchReportsCanceled) {
    addButton();
    press(kInside);
    // The point lies inside the button, where a release would report ended; the cancelled touch
    // has to report canceled regardless of position.
    dispatcher().dispatchTouchCancelled(0, kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"btn:began", "btn:canceled"}));
}

TEST_F(WidgetTest, PressedLookOnlyWhileHeldInside) {
    Button* button = addButton();
    EXPECT_EQ(drawnPicture(), "btn.png;");
    press(kInside);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(drawnPicture(), "btn_down.png;");
    // The finger is still down here. Leaving the button drops the pressed look at once, and coming
    // back restores it without a new press.
    moveTo(kOutside);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(drawnPicture(), "btn.png;");
    moveTo(kInside);
    EXPECT_EQ(drawnPicture(), "btn_down.png;");
    release(kInside);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(drawnPicture(), "btn.png;");
}

TEST_F(WidgetTest, DisabledLookUsesTheDisabledPictureOrFallsBackToNormal) {
    Button* button = addButton();
    button->setEnabled(false);
    // Disabling also clears the bright flag, and that flag picks the picture. With no disabled
    // picture loaded yet, the normal one stays on screen.
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(drawnPicture(), "btn.png;");
    // Loaded while the button is already disabled, so the new picture has to show in the next
    // frame without another state change.
    ASSERT_TRUE(button->loadTextureDisabled("btn_off.png", ImageSource::eFrame));
    EXPECT_EQ(drawnPicture(), "btn_off.png;");
    button->setEnabled(true);
    EXPECT_EQ(drawnPicture(), "btn.png;");
    // Bright is the look alone: a dimmed button still works.
    button->setBright(false);
    EXPECT_EQ(drawnPicture(), "btn_off.png;");
    tap(kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"btn:began", "btn:ended"}));
}

TEST_F(WidgetTest, WidgetsThatTakeNoTouchesLetThemThrough) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they change
        // is passed in.
        void (*change)(Button& button, Node& parent);
        std::vector<std::string> expected;
    };
    // The button's own visible flag stays set in the "parent hidden" row, so the check has to look
    // at the ancestors as well.
    const Case cases[] = {
        {"enabled and shown", [](Button&, Node&) {}, {"btn:began", "btn:ended"}},
        {"disabled", [](Button& b, Node&) { b.setEnabled(false); }, {"backstop"}},
        {"hidden", [](Button& b, Node&) { b.setVisible(false); }, {"backstop"}},
        {"parent hidden", [](Button&, Node& p) { p.setVisible(false); }, {"backstop"}},
        {"touch off", [](Button& b, Node&) { b.setTouchEnabled(false); }, {"backstop"}},
        {"touch off and on again",
         [](Button& b, Node&) {
             b.setTouchEnabled(false);
             b.setTouchEnabled(true);
         },
         {"btn:began", "btn:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters. Clearing the dispatcher drops every listener, so the backstop and the
        // new button must come after it, or neither would hear the tap.
        scene->removeAllChildren();
        engine::Director::shared().getEventDispatcher().removeAllEventListeners();
        addBackstop();
        Node* parent = Node::create();
        scene->addChild(parent);
        Button* button = addButton("btn", parent);
        c.change(*button, *parent);
        log.clear();
        tap(kInside);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(WidgetTest, SwitchingTouchesOnAgainListensAfterTheDispatcherWasCleared) {
    Button* button = addButton();
    // This takes away the button's listener although the button itself was not switched off, so
    // the next tap reaches nobody. Turning touch off and on again makes it register anew.
    dispatcher().removeAllEventListeners();
    tap(kInside);
    EXPECT_TRUE(log.empty());
    button->setTouchEnabled(false);
    button->setTouchEnabled(true);
    tap(kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"btn:began", "btn:ended"}));
}

TEST_F(WidgetTest, DisablingOrHidingWhileHeldEndsTheTouchAsCanceled) {
    Button* button = addButton();
    press(kInside);
    button->setEnabled(false);
    // Both releases are at an inside point, which would normally report ended; the change made
    // during the hold turns them into canceled. The log is read once at the end, so the test does
    // not fix whether canceled arrives at the change or at the release.
    release(kInside);
    // Enabled again before the second press, since a disabled button would ignore it and the
    // hidden case would go untested.
    button->setEnabled(true);
    press(kInside);
    button->setVisible(false);
    release(kInside);
    EXPECT_EQ(log,
              (std::vector<std::string>{"btn:began", "btn:canceled", "btn:began", "btn:canceled"}));
}

TEST_F(WidgetTest, FrontWidgetSwallowsUnlessToldNotTo) {
    // The higher z puts this button in front of the other one at the same spot, so it is asked
    // first.
    Button* front = addButton("front", nullptr, 2);
    addButton("back", nullptr, 1);
    tap(kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));

    log.clear();
    // Both buttons now claim the same touch, and each phase goes through them front to back: both
    // begans come before the first ended.
    front->setSwallowTouches(false);
    tap(kInside);
    EXPECT_EQ(log,
              (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(WidgetTest, HitTestUsesTheWidgetsOwnSpace) {
    Node* parent = Node::create();
    parent->setScale(2.0f);
    parent->setRotation(90.0f);
    scene->addChild(parent);
    Button* button = addButton("btn", parent);
    // Moved to the parent's origin so that scale and rotation act around the button's centre. The
    // 100 x 40 button then covers x -40..40 and y -100..100.
    button->setPosition(Vec2(0, 0));
    // Scaled twice and turned a quarter clockwise: 80 wide and 200 high around the origin.
    EXPECT_TRUE(button->hitTest(Vec2(39, 99)));
    EXPECT_TRUE(button->hitTest(Vec2(-39, -99)));
    // This point would hit if the rotation were ignored, because the unturned button reaches x =
    // 100.
    EXPECT_FALSE(button->hitTest(Vec2(60, 0)));
    EXPECT_FALSE(button->hitTest(Vec2(0, 110)));
    parent->setPosition(Vec2(300, 500));
    // With the parent at (300, 500) the button covers x 260..340 and y 400..600. The tap at (335,
    // 410) hits and the one at (350, 500) misses by 10, so a single pair of events is expected.
    tap(Vec2(300 + 35, 500 - 90));
    tap(Vec2(300 + 50, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"btn:began", "btn:ended"}));
}

TEST_F(WidgetTest, ANewTouchCallbackReplacesTheOldOne) {
    Button* button = addButton();
    // addButton has already set a callback that writes "btn:" entries; none of them may appear in
    // the log after this call.
    button->addTouchEventListener([this, button](engine::Ref* sender, Type type) {
        EXPECT_EQ(sender, button);
        log.push_back(std::string("second:") + typeName(type));
    });
    tap(kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"second:began", "second:ended"}));
}

TEST_F(WidgetTest, ButtonWithoutExplicitSizeTakesTheNormalPictureSize) {
    Button* button = Button::create("btn.png", "", "", ImageSource::eFrame);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    EXPECT_TRUE(button->isTouchEnabled());
    // An explicit size takes over from the picture: loading the 40 x 40 box afterwards must leave
    // the button at 60 x 20.
    button->setContentSize(Size(60, 20));
    button->loadTextureNormal("box.png", ImageSource::eFrame);
    EXPECT_EQ(button->getContentSize(), Size(60, 20));

    testsupport::LogCapture capture;
    // Creation fails with null when the normal picture cannot be found, and it logs the failure.
    // The capture is set up beforehand so that it sees the message.
    EXPECT_EQ(Button::create("missing.png", "", "", ImageSource::eFrame), nullptr);
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(WidgetTest, ButtonTitleIsDrawnCentredInItsFont) {
    writeFont("fonts/ui.fnt");
    Button* button = addButton();
    // The text is set before there is a font, and it must still be there once the font has loaded.
    button->setTitleText("AB");
    ASSERT_TRUE(button->setTitleFontFile("fonts/ui.fnt"));
    button->setTitleColor(engine::Color3B(10, 20, 30));
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getString(), "AB");
    // The label's position is in the button's own space, where half of 100 x 40 is (50, 20).
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(50, 20));

    const auto& commands = drawFrame();
    // The button picture is drawn first and the title second, so index 1 is the caption.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].vertices.size(), 8u); // two glyphs
    EXPECT_EQ(commands[1].vertices[0].color, engine::Color4B(10, 20, 30, 255));
    // The caption of 20 x 20 sits on the button's centre (200, 300).
    const Rect title = uitest::boundsOf({commands[1]});
    // "AB" advances 20, from 190 to 210. With an x offset of 1 and a width of 8, the glyph quads
    // run from 191 to 209, inside these limits.
    EXPECT_GT(title.getMinX(), 189.0f);
    EXPECT_LT(title.getMaxX(), 211.0f);

    testsupport::LogCapture capture;
    // A font that fails to load also removes the label that was there, so callers must expect null
    // afterwards.
    EXPECT_FALSE(button->setTitleFontFile("fonts/none.fnt"));
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_EQ(button->getTitleLabel(), nullptr);
}

TEST_F(WidgetTest, CheckBoxTapTogglesAndReportsAfterTheTouchEvent) {
    CheckBox* box = CheckBox::create("box.png", "tick.png", ImageSource::eFrame);
    ASSERT_NE(box, nullptr);
    box->setPosition(kInside);
    scene->addChild(box);
    box->addTouchEventListener(
        [this](engine::Ref*, Type type) { log.push_back(std::string("touch:") + typeName(type)); });
    // The selection callback is separate from the touch callback. A tap runs the touch callback
    // with ended first and reports the new selection after it.
    box->addEventListener([this, box](engine::Ref* sender, CheckType type) {
        EXPECT_EQ(sender, box);
        log.push_back(type == CheckType::eSelected ? "selected" : "unselected");
    });

    tap(kInside);
    EXPECT_TRUE(box->isSelected());
    tap(kInside);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "touch:ended", "selected",
                                             "touch:began", "touch:ended", "unselected"}));

    log.clear();
    // Releasing outside cancels the touch, and a cancelled touch must not toggle the box.
    press(kInside);
    release(kOutside);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "touch:canceled"}));
}

TEST_F(WidgetTest, CheckBoxSetSelectedIsSilent) {
    CheckBox* box = CheckBox::create("box.png", "tick.png", ImageSource::eFrame);
    ASSERT_NE(box, nullptr);
    box->setPosition(kInside);
    scene->addChild(box);
    box->addEventListener([this](engine::Ref*, CheckType type) {
        log.push_back(type == CheckType::eSelected ? "selected" : "unselected");
    });
    // Set twice to cover both a real change and a repeated value; neither may call the listener.
    box->setSelected(true);
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(log.empty());
    // The next tap goes on from the state set in code.
    tap(kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"unselected"}));

    log.clear();
    // The box is unselected after the last tap, so if this tap got through, it would show up both
    // in the state and in the log.
    box->setEnabled(false);
    tap(kInside);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, CheckBoxDrawsTheCrossOnlyWhileSelected) {
    CheckBox* box = CheckBox::create("box.png", "tick.png", ImageSource::eFrame);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    EXPECT_EQ(drawnPicture(), "box.png;");
    box->setSelected(true);
    EXPECT_EQ(drawnPicture(), "box.png;tick.png;");
    // While the box is selected, this picture replaces the plain background, and the cross is
    // still drawn over it.
    box->loadTextureBackgroundSelected("box_on.png", ImageSource::eFrame);
    EXPECT_EQ(drawnPicture(), "box_on.png;tick.png;");
    box->loadTextureCrossDisabled("btn_off.png", ImageSource::eFrame);
    // Each part falls back on its own. The cross has a disabled picture and switches to it; the
    // background has none and keeps the selected one.
    box->setEnabled(false);
    EXPECT_EQ(drawnPicture(), "box_on.png;btn_off.png;");
}

TEST_F(WidgetTest, ImageViewLoadsFilesAndFrames) {
    // The folder is made first so that the picture has somewhere to be written.
    std::filesystem::create_directories(temp.file("pics"));
    writePicture("pics/photo.png", 64, 48);
    ImageView* view = ImageView::create();
    scene->addChild(view);
    ASSERT_TRUE(view->loadTexture("pics/photo.png"));
    EXPECT_EQ(view->getImageFile(), "pics/photo.png");
    EXPECT_EQ(view->getImageSource(), ImageSource::eFile);
    EXPECT_EQ(view->getContentSize(), Size(64, 48));
    // Unlike a button, an image view starts with touches off.
    EXPECT_FALSE(view->isTouchEnabled());

    ASSERT_TRUE(view->loadTexture("box.png", ImageSource::eFrame));
    EXPECT_EQ(view->getImageFile(), "box.png");
    // No explicit size was set, so the view follows each newly loaded picture, here from 64 x 48
    // to 40 x 40.
    EXPECT_EQ(view->getContentSize(), Size(40, 40));
    EXPECT_EQ(drawnPicture(), "box.png;");

    testsupport::LogCapture capture;
    // The name is known as a frame but there is no such file, so the source decides the outcome.
    // The failed load does not keep the previous picture: the name becomes empty and nothing is
    // drawn.
    EXPECT_FALSE(view->loadTexture("box.png", ImageSource::eFile));
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_EQ(view->getImageFile(), "");
    EXPECT_EQ(drawnPicture(), "");
}

TEST_F(WidgetTest, CapInsetsAreTheCentreRectangleOfTheMargins) {
    ImageView* view = ImageView::create("btn.png", ImageSource::eFrame);
    ASSERT_NE(view, nullptr);
    view->setScale9Enabled(true);
    // The margins come in the order left, right, top, bottom. On the 100 x 40 picture the centre
    // starts at (10, 5) and measures 100 - 10 - 20 = 70 by 40 - 5 - 15 = 20. Four different values
    // make swapped sides show up.
    view->setCapInsetMargins(10, 20, 5, 15);
    EXPECT_EQ(view->getCapInsets(), Rect(10, 5, 70, 20));
    // The same sum backwards: right is 100 - 30 - 40 = 30 and bottom is 40 - 10 - 10 = 20.
    view->setCapInsets(Rect(30, 10, 40, 10));
    const engine::Scale9Sprite* sprite = view->getRenderer();
    EXPECT_EQ(sprite->getInsetLeft(), 30.0f);
    EXPECT_EQ(sprite->getInsetRight(), 30.0f);
    EXPECT_EQ(sprite->getInsetTop(), 10.0f);
    EXPECT_EQ(sprite->getInsetBottom(), 20.0f);
}

TEST_F(WidgetTest, NineSliceKeepsTheCornersWhileStretchingTheRest) {
    addFrame("panel.png", 30, 30);
    ImageView* view = ImageView::create("panel.png", ImageSource::eFrame);
    ASSERT_NE(view, nullptr);
    // With the anchor at the corner the view starts at (0, 0), so vertex positions can be read
    // directly as distances from its bottom-left.
    view->setAnchorPoint(Vec2());
    view->setContentSize(Size(90, 60));
    scene->addChild(view);

    // Stretched as a whole: one quad over the whole size.
    auto commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].vertices.size(), 4u);
    EXPECT_EQ(uitest::boundsOf(commands), Rect(0, 0, 90, 60));

    view->setScale9Enabled(true);
    view->setCapInsetMargins(10, 10, 10, 10);
    commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    // Nine cells of four vertices in one command. The cells run row by row from the bottom left,
    // so cell n starts at vertex 4n: the centre is cell 4 at 16 and the top right is cell 8 at 32.
    // Two vertices further on is the opposite corner of the cell.
    ASSERT_EQ(commands[0].vertices.size(), 36u);
    // The bottom-left corner cell: 10 x 10 on screen and the bottom-left third of the picture.
    const auto& v = commands[0].vertices;
    EXPECT_EQ(v[0].position, Vec2(0, 0));
    EXPECT_EQ(v[2].position, Vec2(10, 10));
    EXPECT_NEAR(v[2].texCoord.x, 1.0f / 3.0f, 1e-5f);
    // Texture y grows downwards, so the top of the bottom third lies at 2/3.
    EXPECT_NEAR(v[2].texCoord.y, 2.0f / 3.0f, 1e-5f);
    // The centre cell stretches to 70 x 40.
    EXPECT_EQ(v[16].position, Vec2(10, 10));
    EXPECT_EQ(v[18].position, Vec2(80, 50));
    // The top-right corner cell keeps its size.
    EXPECT_EQ(v[32].position, Vec2(80, 50));
    EXPECT_EQ(v[34].position, Vec2(90, 60));

    // Margins wider than the drawn size shrink together.
    view->setContentSize(Size(10, 60));
    commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    // Left and right margins of 10 each need 20, but the width is 10; the drawing must still not
    // spill over the sides.
    EXPECT_EQ(uitest::boundsOf(commands), Rect(0, 0, 10, 60));
}

TEST_F(WidgetTest, NineSliceOfATrimmedFrameDrawsOnlyThePixelsThatExist) {
    // A 40 x 40 picture whose packer kept only the middle 20 x 20.
    engine::Texture* texture = engine::Texture::create("trimmed.png", 20, 20, 0);
    // The kept 20 x 20 has no offset from the centre of the 40 x 40 original, so 10 pixels are
    // missing on each side.
    engine::SpriteFrameCache::shared().addSpriteFrame(
        engine::SpriteFrame::create(texture, Rect(0, 0, 20, 20), false, Vec2(), Size(40, 40)),
        "trimmed.png");
    ImageView* view = ImageView::create("trimmed.png", ImageSource::eFrame);
    ASSERT_NE(view, nullptr);
    view->setAnchorPoint(Vec2());
    view->setContentSize(Size(80, 80));
    scene->addChild(view);
    // Stretched as a whole, the picture doubles from 40 to 80. The kept pixels 10..30 land on
    // 20..60, and the trimmed border stays empty.
    EXPECT_EQ(uitest::boundsOf(drawFrame()), Rect(20, 20, 40, 40));

    // Margins of 15: the kept pixels start 5 inside the corners, which keep their size.
    view->setScale9Enabled(true);
    view->setCapInsetMargins(15, 15, 15, 15);
    const auto& commands = drawFrame();
    // The outer 10 of each margin was trimmed and stays unscaled, so drawing starts at 10. Across
    // come 5 of the left margin, 80 - 30 = 50 of stretched centre and 5 of the right margin, which
    // makes 60.
    EXPECT_EQ(uitest::boundsOf(commands), Rect(10, 10, 60, 60));
    ASSERT_EQ(commands.size(), 1u);
    // All nine cells still contain kept pixels, so none of them drops out.
    EXPECT_EQ(commands[0].vertices.size(), 36u);
}

TEST_F(WidgetTest, TextBMFontFollowsItsText) {
    writeFont("fonts/ui.fnt");
    TextBMFont* text = TextBMFont::create("AB", "fonts/ui.fnt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFntFile(), "fonts/ui.fnt");
    EXPECT_EQ(text->getString(), "AB");
    // Two advances of 10 give the width, and the line height gives 20. Adding the space of 5 below
    // makes it 25, so the size must follow the text.
    EXPECT_EQ(text->getContentSize(), Size(20, 20));
    text->setString("A B");
    EXPECT_EQ(text->getString(), "A B");
    EXPECT_EQ(text->getContentSize(), Size(25, 20));
    ASSERT_NE(text->getLabel(), nullptr);
    EXPECT_EQ(text->getLabel()->getString(), "A B");
    EXPECT_FALSE(text->isTouchEnabled());
}

TEST_F(WidgetTest, TextBMFontWithoutItsFontKeepsTheText) {
    testsupport::LogCapture capture;
    TextBMFont* text = TextBMFont::create("AB", "fonts/none.fnt");
    // A missing font does not make creation fail, unlike a missing button picture; the widget
    // exists without a label.
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_EQ(text->getLabel(), nullptr);
    // With no label to pass the text to, the widget itself has to remember it, along with the
    // font's file name.
    text->setString("12");
    EXPECT_EQ(text->getString(), "12");
    EXPECT_EQ(text->getFntFile(), "fonts/none.fnt");
    // Drawing without a label must work and produce no commands.
    scene->addChild(text);
    EXPECT_TRUE(drawFrame().empty());
}

} // namespace
