// Layout-tree helpers: lookup order, button and check-box wiring (and refusing other kinds),
// silent selection, visibility and its three answers, image loading from files only, the
// runtime label that replaces a bitmap text, and the exact text of the tree dump.
#include "common/CSBHelper.h"

#include "common/STLabelBMFont.h"
#include "engine/UiTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "support/LogCapture.h"

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::CheckBox;
using engine::Color3B;
using engine::Color4B;
using engine::ImageSource;
using engine::ImageView;
using engine::Node;
using engine::TextBMFont;
using engine::TextHAlignment;
using engine::Vec2;
using Type = engine::Widget::TouchEventType;

// The three spots lie far enough apart that a tap reaches one widget. The button, 100 by 40 around
// its centre, covers x from 150 to 250, while the check box covers 380 to 420.
const Vec2 kButtonAt(200.0f, 300.0f);
const Vec2 kBoxAt(400.0f, 300.0f);
const Vec2 kImageAt(200.0f, 600.0f);

// Root "Root" > "NdoCenter" > a button, a check box, an image, a bitmap text and a sprite.
class CSBHelperTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Frames, the picture and the font must exist before the widgets below are created, since
        // they are looked up by these names.
        addFrame("btn.png", 100, 40);
        addFrame("box.png", 40, 40);
        addFrame("tick.png", 30, 30);
        addFrame("icon.png", 20, 20);
        writePicture("pic.png", 40, 30);
        writeFont("fonts/ui.fnt");

        root = Node::create();
        root->setName("Root");
        scene->addChild(root);
        center = Node::create();
        center->setName("NdoCenter");
        root->addChild(center);

        button = Button::create("btn.png", "", "", ImageSource::eFrame);
        button->setName("BtnOk");
        button->setPosition(kButtonAt);
        center->addChild(button);

        box = CheckBox::create("box.png", "tick.png", ImageSource::eFrame);
        box->setName("CBoxMusic");
        box->setPosition(kBoxAt);
        center->addChild(box);

        image = ImageView::create("icon.png", ImageSource::eFrame);
        image->setName("ImgIcon");
        image->setPosition(kImageAt);
        // Touch is switched on so that a silent tap on the image proves the helper refused to wire
        // it, and not merely that the image ignores touches.
        image->setTouchEnabled(true);
        center->addChild(image);

        text = TextBMFont::create("0", "fonts/ui.fnt");
        text->setName("TxtScore");
        // Uneven scale, a top-left anchor, an offset position and z-order 5 all differ from the
        // usual defaults, so the label tests can tell copied values from values that were never
        // set.
        text->setScale(0.8f, 0.6f);
        text->setAnchorPoint(Vec2(0.0f, 1.0f));
        text->setPosition(100.0f, 200.0f);
        center->addChild(text, 5);

        sprite = engine::Sprite::createWithSpriteFrameName("icon.png");
        sprite->setName("SprIcon");
        center->addChild(sprite);
    }

    // Every event but the ended one is folded into ":other", so a plain tap logs two entries: one
    // for the press and one for the release. The name is captured by value and outlives the call,
    // but the callback also holds the fixture.
    engine::Widget::TouchEventCallback recorder(const std::string& name) {
        return [this, name](engine::Ref*, Type type) {
            log.push_back(name + (type == Type::eEnded ? ":ended" : ":other"));
        };
    }

    // The children of `parent` called `name`.
    static int countNamed(const Node* parent, const std::string& name) {
        // Counts all matches, because a lookup by name returns a single node and would hide a
        // leftover duplicate.
        int count = 0;
        for (const Node* child : parent->getChildren()) {
            count += child->getName() == name ? 1 : 0;
        }
        return count;
    }

    STLabelBMFont* gameLabel() const {
        // Null both when no such child exists and when the child is of another type, so one check
        // for null covers both. The label hangs beside the text widget, under its name plus
        // "_in_game".
        return dynamic_cast<STLabelBMFont*>(center->getChildByName("TxtScore_in_game"));
    }

    // Plain pointers into the tree that SetUp() builds. GoogleTest makes a new fixture for each
    // test, so they are set afresh every time.
    Node* root = nullptr;
    Node* center = nullptr;
    Button* button = nullptr;
    CheckBox* box = nullptr;
    ImageView* image = nullptr;
    TextBMFont* text = nullptr;
    engine::Sprite* sprite = nullptr;
    std::vector<std::string> log;
};

TEST_F(CSBHelperTest, LookupStartsAtTheRootAndGoesDepthFirstInChildOrder) {
    // The starting node is itself a candidate, not just its descendants.
    EXPECT_EQ(CSBHelper::seekNodeByName(root, "Root"), root);
    EXPECT_EQ(CSBHelper::seekNodeByName(root, "BtnOk"), button);
    EXPECT_EQ(CSBHelper::seekNodeByName(nullptr, "BtnOk"), nullptr);
    EXPECT_EQ(CSBHelper::seekNodeByName(root, "Nothing"), nullptr);

    // "Dup" deep under the first child wins over "Dup" right under the root, and children
    // count in child order (z-order first), not in the order they were added.
    Node* late = Node::create();
    late->setName("Dup");
    root->addChild(late, 0);
    Node* front = Node::create();
    root->addChild(front, 1);
    Node* inFront = Node::create();
    inFront->setName("Dup");
    front->addChild(inFront);
    Node* back = Node::create();
    // Added last but with z-order -1, so it sorts ahead of the other children of the root.
    root->addChild(back, -1);
    Node* deepBehind = Node::create();
    deepBehind->setName("Dup");
    Node* middle = Node::create();
    middle->addChild(deepBehind);
    back->addChild(middle);
    // The search goes through back and middle down to deepBehind before it reaches late at z-order
    // 0 or inFront below z-order 1. A breadth-first search would have found late, and one in order
    // of adding would have found late as well.
    EXPECT_EQ(CSBHelper::seekNodeByName(root, "Dup"), deepBehind);
    root->removeChild(back);
    // With that branch gone, late at z-order 0 comes before the subtree at z-order 1.
    EXPECT_EQ(CSBHelper::seekNodeByName(root, "Dup"), late);
}

TEST_F(CSBHelperTest, RegisterButtonInstallsTheCallbackOnButtonsOnly) {
    CSBHelper::registerButton(root, "BtnOk", recorder("first"));
    // A second registration takes the place of the first, which is why "first" never shows up in
    // the log below.
    CSBHelper::registerButton(root, "BtnOk", recorder("second"));
    // The image and the check box are found by name but are not buttons, so nothing is installed
    // on them. The missing name and the null root must simply return.
    CSBHelper::registerButton(root, "ImgIcon", recorder("image"));
    CSBHelper::registerButton(root, "CBoxMusic", recorder("box"));
    CSBHelper::registerButton(root, "Missing", recorder("missing"));
    CSBHelper::registerButton(nullptr, "BtnOk", recorder("null root"));
    tap(kButtonAt);
    tap(kImageAt);
    tap(kBoxAt);
    // One tap on the button gives both entries. The taps on the image and the box add none.
    EXPECT_EQ(log, (std::vector<std::string>{"second:other", "second:ended"}));
}

TEST_F(CSBHelperTest, CheckBoxesAreWiredAndSelectedSilently) {
    std::vector<CheckBox::EventType> events;
    CSBHelper::registerCheckBox(
        root, "CBoxMusic", [&events](engine::Ref*, CheckBox::EventType t) { events.push_back(t); });
    // Selecting from code changes the state without raising the event, so a screen can show a
    // stored setting without its own handler running.
    CSBHelper::setCheckBoxSelected(root, "CBoxMusic", true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(events.empty());
    // The box was selected above, so a real tap turns it off and reports exactly one event.
    tap(kBoxAt);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, std::vector<CheckBox::EventType>{CheckBox::EventType::eUnselected});

    // Not a check box, not found, no root: nothing happens.
    CSBHelper::setCheckBoxSelected(root, "BtnOk", true);
    CSBHelper::setCheckBoxSelected(root, "Missing", true);
    CSBHelper::setCheckBoxSelected(nullptr, "CBoxMusic", true);
    EXPECT_FALSE(box->isSelected());
}

TEST_F(CSBHelperTest, VisibilityAnswersNotFoundHiddenOrVisible) {
    struct Case {
        Node* root;
        const char* name;
        int expected;
    };
    // Hides the sprite for the table below. The other two calls find no node and must do nothing.
    CSBHelper::setChildVisible(root, "SprIcon", false);
    CSBHelper::setChildVisible(root, "Missing", false);
    CSBHelper::setChildVisible(nullptr, "BtnOk", false);
    // The answers are 0 for visible, 1 for hidden and 2 for not found, where a null root counts as
    // not found. Because 0 means visible, the result can't be used as a plain true or false. The
    // last row starts at center and asks for its parent: the search only goes down, so the answer
    // is 2.
    const Case cases[] = {
        {nullptr, "BtnOk", 2}, {root, "Missing", 2}, {root, "SprIcon", 1},
        {root, "BtnOk", 0},    {root, "Root", 0},    {center, "Root", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSBHelper::getChildVisible(c.root, c.name), c.expected);
    }
    CSBHelper::setChildVisible(root, "SprIcon", true);
    EXPECT_EQ(CSBHelper::getChildVisible(root, "SprIcon"), 0);
}

TEST_F(CSBHelperTest, ImageViewsLoadPictureFilesNotFrames) {
    CSBHelper::loadImageViewTexture(root, "ImgIcon", "pic.png");
    EXPECT_EQ(image->getImageFile(), "pic.png");
    EXPECT_EQ(image->getImageSource(), ImageSource::eFile);
    EXPECT_EQ(image->getImageSize(), engine::Size(40, 30));

    // "btn.png" is only a frame of the sheets, so no picture file is found.
    testsupport::LogCapture capture;
    CSBHelper::loadImageViewTexture(root, "ImgIcon", "btn.png");
    // A failed load does not keep the earlier picture: the image held "pic.png" a moment ago and
    // now has no file name.
    EXPECT_EQ(image->getImageFile(), "");

    // The sprite is found by name but is not an image view, so it must keep the very same frame
    // object.
    engine::SpriteFrame* frame = sprite->getSpriteFrame();
    CSBHelper::loadImageViewTexture(root, "SprIcon", "pic.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
}

TEST_F(CSBHelperTest, TextIsReplacedByALabelInTheGameFont) {
    // The label needs this font file in place before the call. Without it no label is made, as a
    // later test shows.
    writeFont("EurostileBold.fnt");
    CSBHelper::updateFntTextToLabel(root, "TxtScore", "score 10", 0.0f, TextHAlignment::eCenter,
                                    Color3B(1, 2, 3), -1.0f, Color4B(4, 5, 6, 7));
    // The widget is hidden, not removed, and so it can still be found by a second call.
    EXPECT_FALSE(text->isVisible());
    STLabelBMFont* label = gameLabel();
    ASSERT_NE(label, nullptr);
    // The first letter was raised on the way: "score 10" went in.
    EXPECT_EQ(label->getString(), "Score 10");
    EXPECT_EQ(label->getFontFile(), "EurostileBold.fnt");
    // A negative scale takes the smaller of 0.8 and 0.6.
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.6f);
    // Anchor, position and z-order are those SetUp() gave the widget, so the label stands exactly
    // where the text stood.
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(label->getPosition(), Vec2(100.0f, 200.0f));
    EXPECT_EQ(label->getLocalZOrder(), 5);
    EXPECT_EQ(label->getAlignment(), TextHAlignment::eCenter);
    // A width of 0 stays 0 whatever the scale is.
    EXPECT_EQ(label->getMaxLineWidth(), 0.0f);
    // The colours are not used.
    EXPECT_EQ(label->getColor(), Color3B::white());
    EXPECT_EQ(label->getOpacity(), 255);
}

TEST_F(CSBHelperTest, ASecondCallReplacesTheFirstLabel) {
    writeFont("EurostileBold.fnt");
    CSBHelper::updateFntTextToLabel(root, "TxtScore", "first", 0.0f, TextHAlignment::eLeft,
                                    Color3B(), -1.0f, Color4B());
    // The hidden widget is found again by its name, and the label from the first call has to go,
    // or two texts would be drawn on top of each other.
    CSBHelper::updateFntTextToLabel(root, "TxtScore", "second", 100.0f, TextHAlignment::eRight,
                                    Color3B(), 2.0f, Color4B());
    EXPECT_EQ(countNamed(center, "TxtScore_in_game"), 1);
    STLabelBMFont* label = gameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Second");
    // A positive scale is used for both axes as given, and the widget's own 0.8 and 0.6 play no
    // part.
    EXPECT_EQ(label->getScaleX(), 2.0f);
    EXPECT_EQ(label->getScaleY(), 2.0f);
    // 100 points on screen at scale 2.
    EXPECT_EQ(label->getMaxLineWidth(), 50.0f);
    EXPECT_EQ(label->getAlignment(), TextHAlignment::eRight);
}

TEST_F(CSBHelperTest, OnlyTheFirstLetterBecomesACapital) {
    writeFont("EurostileBold.fnt");
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only a first ASCII letter changes. Later words stay as they are, a digit or empty text
    // passes through, and the last row begins with a two-byte UTF-8 letter whose bytes must not be
    // altered.
    const Case cases[] = {{"best", "Best"},     {"Best", "Best"},
                          {"a b", "A b"},       {"", ""},
                          {"10 pts", "10 pts"}, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSBHelper::updateFntTextToLabel(root, "TxtScore", c.text, 0.0f, TextHAlignment::eLeft,
                                        Color3B(), 1.0f, Color4B());
        // Even the empty text must produce a label. Each round replaces the label of the round
        // before, so the string read here belongs to the current case.
        ASSERT_NE(gameLabel(), nullptr);
        EXPECT_EQ(gameLabel()->getString(), c.shown);
    }
}

TEST_F(CSBHelperTest, TextWidgetsWithoutParentOrFontOnlyHide) {
    // No game font in the resource folder: the widget hides and no label appears.
    CSBHelper::updateFntTextToLabel(root, "TxtScore", "x", 0.0f, TextHAlignment::eLeft, Color3B(),
                                    -1.0f, Color4B());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(gameLabel(), nullptr);

    writeFont("EurostileBold.fnt");
    // This widget is the root of its own search and has no parent that could hold a label, so even
    // with the font present it is only hidden.
    TextBMFont* alone = TextBMFont::create("0", "fonts/ui.fnt");
    alone->setName("TxtAlone");
    CSBHelper::updateFntTextToLabel(alone, "TxtAlone", "x", 0.0f, TextHAlignment::eLeft, Color3B(),
                                    -1.0f, Color4B());
    EXPECT_FALSE(alone->isVisible());
    EXPECT_EQ(alone->getChildrenCount(), 0u);

    // Not a bitmap text: untouched.
    const std::size_t before = center->getChildrenCount();
    // The button is found but is of the wrong kind, so it is neither hidden nor given a label.
    CSBHelper::updateFntTextToLabel(root, "BtnOk", "x", 0.0f, TextHAlignment::eLeft, Color3B(),
                                    -1.0f, Color4B());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(center->getChildrenCount(), before);
}

TEST_F(CSBHelperTest, TheTreeDumpHasItsExactLines) {
    Node* dumped = Node::create();
    Node* a = Node::create();
    a->setName("NdoA");
    // The fractions show that the dump cuts towards zero: 10.7 prints as 10 and -3.7 as -3, where
    // rounding down would give -4. Rotation 30.9 and width 100.9 are cut to 30 and 100 in the same
    // way.
    a->setPosition(10.7f, -3.7f);
    a->setScale(1.5f, 2.0f);
    a->setRotation(30.9f);
    a->setContentSize(engine::Size(100.9f, 50.2f));
    dumped->addChild(a);

    ImageView* picture = ImageView::create("pic.png");
    ASSERT_NE(picture, nullptr);
    picture->setName("ImgPic");
    picture->setScale9Enabled(true);
    // The centre rectangle is 28.3 wide; truncating before subtracting gives a right of 7.
    picture->setCapInsetMargins(5.5f, 6.2f, 7.0f, 8.0f);
    a->addChild(picture);

    Button* nine = Button::create("btn.png", "", "", ImageSource::eFrame);
    nine->setName("BtnNine");
    nine->setScale9Enabled(true);
    nine->setCapInsetMargins(1, 2, 3, 4);
    a->addChild(nine);
    // Without nine-slice mode a button gets neither a file name line nor a margin line, so this
    // one adds a single entry.
    Button* plain = Button::create("btn.png", "", "", ImageSource::eFrame);
    plain->setName("BtnPlain");
    a->addChild(plain);

    // A node without a name is still listed, with nothing between the dash and the line break, and
    // its children follow.
    Node* unnamed = Node::create();
    unnamed->setPosition(1, 2);
    dumped->addChild(unnamed);
    Node* leaf = Node::create();
    leaf->setName("Leaf");
    unnamed->addChild(leaf);

    testsupport::LogCapture capture;
    // The node passed in is not printed itself. Its children carry the bare prefix, and each level
    // below adds "|-----|" to it.
    CSBHelper::logAllChildrenPosition(dumped, "T");
    const std::vector<std::string> expected = {
        "T - NdoA \n\t<pos : 10, -3 \t- anchor 0.00, 0.00 \t- scale : 1.5, 2.0 \t- rotation : 30 "
        "\t- size : 100, 50>",
        "T|-----| - ImgPic \n\t<pos : 0, 0 \t- anchor 0.50, 0.50 \t- scale : 1.0, 1.0 \t- "
        "rotation : 0 \t- size : 40, 30>",
        "\t<filename : pic.png>",
        "\t<img9 - left 5 - right 7 - top 7 - bot 8>",
        "T|-----| - BtnNine \n\t<pos : 0, 0 \t- anchor 0.50, 0.50 \t- scale : 1.0, 1.0 \t- "
        "rotation : 0 \t- size : 100, 40>",
        "\t<filename : btn.png>",
        "\t<btn9 - left 1 - right 2 - top 3 - bot 4>",
        "T|-----| - BtnPlain \n\t<pos : 0, 0 \t- anchor 0.50, 0.50 \t- scale : 1.0, 1.0 \t- "
        "rotation : 0 \t- size : 100, 40>",
        "T -  \n\t<pos : 1, 2 \t- anchor 0.00, 0.00 \t- scale : 1.0, 1.0 \t- rotation : 0 \t- "
        "size : 0, 0>",
        "T|-----| - Leaf \n\t<pos : 0, 0 \t- anchor 0.00, 0.00 \t- scale : 1.0, 1.0 \t- "
        "rotation : 0 \t- size : 0, 0>",
    };
    // Comparing the whole list also checks the order, with a subtree finished before the next
    // sibling starts, and catches any extra line.
    EXPECT_EQ(capture.lines(), expected);

    capture.clear();
    CSBHelper::logAllChildrenPosition(nullptr, "T");
    // A node without children prints nothing, which follows from the starting node being left out.
    CSBHelper::logAllChildrenPosition(leaf, "T");
    EXPECT_TRUE(capture.lines().empty());
}

} // namespace
