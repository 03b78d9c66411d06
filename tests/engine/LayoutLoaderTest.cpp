// The layout loader: a good file builds the node tree of the right kinds with every property,
// percent fields follow the root's size, lookups by name go depth-first from the root, bad or
// missing files give null with one log line, and a missing picture or font inside a good file
// leaves that node without it.
#include "engine/ui/LayoutLoader.h"

#include "UiTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutTimelineAction.h"
#include "engine/ui/Panel.h"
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
using engine::LayoutLoader;
using engine::Node;
using engine::Panel;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::TextBMFont;
using engine::Vec2;

// One node of every kind and every common property set away from its default somewhere.
const char* const kScreen = R"({
  "version": 1,
  "name": "TestLayer",
  "designSize": {"width": 640, "height": 1136},
  "nodes": [
    {"kind": "Node", "name": "NdoCenter", "tag": 7, "position": {"x": 320, "y": 568},
     "scale": {"x": 1.5, "y": 0.5}, "rotation": 30, "opacity": 128,
     "color": {"r": 10, "g": 20, "b": 30}, "cascadeOpacity": false, "cascadeColor": false,
     "children": [
       {"kind": "Sprite", "name": "SprLogo", "image": {"frame": "logo.png"}, "zOrder": 3},
       {"kind": "Sprite", "name": "SprPhoto", "image": {"file": "photo.png"}, "zOrder": -1,
        "anchor": {"x": 0, "y": 1}, "visible": false},
       {"kind": "ImageView", "name": "ImgPanel", "image": {"frame": "panel.png"},
        "nineSlice": {"left": 4, "right": 6, "top": 8, "bottom": 2},
        "size": {"width": 200, "height": 100}},
       {"kind": "TextBMFont", "name": "TxtScore", "text": "AB", "font": "fonts/ui.fnt",
        "scale": 2}
     ]},
    {"kind": "Button", "name": "BtnPlay", "position": {"x": 100, "y": 200},
     "normal": {"frame": "btn.png"}, "pressed": {"frame": "btn_down.png"},
     "disabled": {"file": "btn_off.png"},
     "nineSlice": {"left": 10, "right": 10, "top": 5, "bottom": 5},
     "title": {"text": "AB", "font": "fonts/ui.fnt", "color": {"r": 1, "g": 2, "b": 3}}},
    {"kind": "Button", "name": "BtnOff", "normal": {"frame": "btn.png"}, "enabled": false,
     "touchEnabled": false},
    {"kind": "CheckBox", "name": "CBoxSound", "background": {"frame": "box.png"},
     "backgroundSelected": {"frame": "box_on.png"}, "cross": {"frame": "tick.png"},
     "backgroundDisabled": {"frame": "box_off.png"}, "crossDisabled": {"frame": "tick_off.png"},
     "selected": true},
    {"kind": "Panel", "name": "PnlTouch", "percentPosition": {"x": 0.5, "y": 0},
     "percentSize": {"width": 0.5, "height": 0.25}, "touchEnabled": true,
     "backgroundColor": {"r": 0, "g": 0, "b": 0, "a": 100},
     "children": [
       {"kind": "Node", "name": "NdoInner", "percentPosition": {"x": 1, "y": 1},
        "percentSize": {"width": 0.5, "height": 0.5}}
     ]},
    {"kind": "Layer", "name": "LyrDim", "size": {"width": 10, "height": 20}},
    {"kind": "Node", "name": "NdoDeep", "children": [
       {"kind": "Node", "name": "Shared"}]},
    {"kind": "Node", "name": "Shared", "tag": 2}
  ]
})";

// Every test gets the same pictures, font and screen file. Sizes given here come back as expected
// values in the tests, for instance 50 by 60 for the logo, so changing one means changing the
// other.
class LayoutLoaderTest : public uitest::UiTest {
protected:
    // The base runs first because the frames and the temporary folder used below come from it.
    // Pictures the screen names by "frame" are registered with addFrame, while photo.png and
    // btn_off.png are named by "file" and so must exist on disk.
    void SetUp() override {
        UiTest::SetUp();
        addFrame("logo.png", 50, 60);
        addFrame("panel.png", 30, 30);
        addFrame("btn.png", 100, 40);
        addFrame("btn_down.png", 100, 40);
        addFrame("box.png", 40, 40);
        addFrame("box_on.png", 40, 40);
        addFrame("box_off.png", 40, 40);
        addFrame("tick.png", 30, 30);
        addFrame("tick_off.png", 30, 30);
        writePicture("photo.png", 64, 32);
        writePicture("btn_off.png", 100, 40);
        writeFont("fonts/ui.fnt");
        // Despite its extension the file holds JSON text, which is what the loader reads.
        nodetest::writeFile(temp.file("Screen.csb"), kScreen);
    }

    // Builds a layout from its text, written to "<name>" in the resource folder.
    Node* load(const std::string& name, const std::string& text) {
        nodetest::writeFile(temp.file(name), text);
        return LayoutLoader::createNode(name);
    }

    // Looks a node up by name and casts it to the wanted class. A missing name and a node of
    // another class both give null and a recorded failure. EXPECT is used because ASSERT returns
    // without a value and so cannot stand in a function that returns a pointer; a test that must
    // stop on null asserts on the result itself.
    template <typename T>
    static T* find(Node* root, const std::string& name) {
        auto* node = dynamic_cast<T*>(LayoutLoader::findNodeByName(root, name));
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
};

TEST_F(LayoutLoaderTest, RootTakesTheFilesNameAndDesignSize) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "TestLayer");
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    // Only direct children count: the eight entries of the top-level list, without those nested
    // under NdoCenter, PnlTouch and NdoDeep.
    EXPECT_EQ(root->getChildrenCount(), 8u);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
}

TEST_F(LayoutLoaderTest, CommonPropertiesReachTheNodes) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    Node* center = find<Node>(root, "NdoCenter");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->getParent(), root);
    EXPECT_EQ(center->getTag(), 7);
    EXPECT_EQ(center->getPosition(), Vec2(320, 568));
    // The file gives no anchor here, so this is a plain node's default, (0, 0). The logo below
    // also has none and gets a sprite's default, the middle.
    EXPECT_EQ(center->getAnchorPoint(), Vec2(0, 0));
    // 1.5 and 0.5 have exact binary forms, so the floats can be compared without a tolerance.
    EXPECT_EQ(center->getScaleX(), 1.5f);
    EXPECT_EQ(center->getScaleY(), 0.5f);
    EXPECT_EQ(center->getRotation(), 30.0f);
    EXPECT_EQ(center->getOpacity(), 128);
    EXPECT_EQ(center->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(center->isCascadeOpacityEnabled());
    EXPECT_FALSE(center->isCascadeColorEnabled());
    EXPECT_TRUE(center->isVisible());

    // Children sorted by z-order: the photo (-1) first, the logo (3) last.
    std::vector<std::string> names;
    for (Node* child : center->getChildren()) {
        names.push_back(child->getName());
    }
    // The file lists the logo, photo, panel and text in that order. The panel and the text have no
    // zOrder, so they land between -1 and 3 and keep their file order between themselves.
    EXPECT_EQ(names, (std::vector<std::string>{"SprPhoto", "ImgPanel", "TxtScore", "SprLogo"}));

    Sprite* photo = find<Sprite>(root, "SprPhoto");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getLocalZOrder(), -1);
    EXPECT_FALSE(photo->isVisible());
    EXPECT_EQ(photo->getAnchorPoint(), Vec2(0, 1));
    // The file gives the photo no size, so it takes that of the picture written in SetUp.
    EXPECT_EQ(photo->getContentSize(), Size(64, 32));
    // A node whose entry has no tag keeps the invalid tag rather than 0.
    EXPECT_EQ(photo->getTag(), Node::kInvalidTag);

    Sprite* logo = find<Sprite>(root, "SprLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(logo->getContentSize(), Size(50, 60));
    // The sprite must hold the frame registered in the shared cache under that name.
    EXPECT_EQ(logo->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName("logo.png"));
    // Cascading is on unless the file turns it off, as it does for NdoCenter.
    EXPECT_TRUE(logo->isCascadeOpacityEnabled());
    EXPECT_TRUE(logo->isCascadeColorEnabled());
}

TEST_F(LayoutLoaderTest, ImageViewAndTextKeepTheirPicturesFontsAndSizes) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    ImageView* panel = find<ImageView>(root, "ImgPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getImageFile(), "panel.png");
    EXPECT_EQ(panel->getImageSource(), ImageSource::eFrame);
    // The size in the file wins over the 30 by 30 of the frame.
    EXPECT_EQ(panel->getContentSize(), Size(200, 100));
    EXPECT_TRUE(panel->isScale9Enabled());
    // The file gives margins, while the widget keeps the middle rectangle. From the 30 by 30
    // frame, x is the left margin 4 and y the top margin 8; the width is 30 - 4 - 6 = 20 and the
    // height 30 - 8 - 2 = 20.
    EXPECT_EQ(panel->getCapInsets(), Rect(4, 8, 20, 20));
    // An image view takes no touches unless the file asks for them, unlike the buttons and check
    // box, which take them by default.
    EXPECT_FALSE(panel->isTouchEnabled());

    TextBMFont* text = find<TextBMFont>(root, "TxtScore");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "AB");
    EXPECT_EQ(text->getFntFile(), "fonts/ui.fnt");
    // The content size is measured before scaling, so the scale of 2 does not show in it.
    EXPECT_EQ(text->getContentSize(), Size(20, 20));
    // A single number for scale sets both axes; NdoCenter uses the form with separate x and y.
    EXPECT_EQ(text->getScaleX(), 2.0f);
    EXPECT_EQ(text->getScaleY(), 2.0f);
}

TEST_F(LayoutLoaderTest, ButtonsAndCheckBoxesKeepTheirImagesAndStates) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    Button* play = find<Button>(root, "BtnPlay");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getNormalRenderer()->getImageName(), "btn.png");
    EXPECT_EQ(play->getPressedRenderer()->getImageName(), "btn_down.png");
    EXPECT_EQ(play->getDisabledRenderer()->getImageName(), "btn_off.png");
    // One button can mix sources: its disabled picture is a file, while the other two are frames.
    EXPECT_EQ(play->getDisabledRenderer()->getImageSource(), ImageSource::eFile);
    // With no size in the file the button takes that of its normal picture, 100 by 40.
    EXPECT_EQ(play->getContentSize(), Size(100, 40));
    EXPECT_TRUE(play->isScale9Enabled());
    // The margins set once on the button must reach its renderer.
    EXPECT_EQ(play->getNormalRenderer()->getInsetTop(), 5.0f);
    EXPECT_EQ(play->getNormalRenderer()->getInsetLeft(), 10.0f);
    EXPECT_EQ(play->getTitleText(), "AB");
    EXPECT_EQ(play->getTitleFontFile(), "fonts/ui.fnt");
    EXPECT_EQ(play->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_NE(play->getTitleLabel(), nullptr);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(play->isTouchEnabled());

    Button* off = find<Button>(root, "BtnOff");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
    // Disabling through the file also dims the button. Touches are a separate flag, switched off
    // by its own field.
    EXPECT_FALSE(off->isBright());
    EXPECT_FALSE(off->isTouchEnabled());
    EXPECT_FALSE(off->isScale9Enabled());
    // The title label exists only for a button whose entry has a title, so code that uses it has
    // to allow for null.
    EXPECT_EQ(off->getTitleLabel(), nullptr);

    CheckBox* box = find<CheckBox>(root, "CBoxSound");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getContentSize(), Size(40, 40));
    // Selected and enabled: the background comes from backgroundSelected and the tick from cross.
    EXPECT_EQ(box->getShownBackground()->getImageName(), "box_on.png");
    EXPECT_EQ(box->getShownCross()->getImageName(), "tick.png");
    // Disabling after loading must switch both pictures to their disabled versions. The box stays
    // selected, so a cross is still shown, now the disabled one.
    box->setEnabled(false);
    EXPECT_EQ(box->getShownBackground()->getImageName(), "box_off.png");
    EXPECT_EQ(box->getShownCross()->getImageName(), "tick_off.png");
}

TEST_F(LayoutLoaderTest, PanelsAndLayersAreSizedContainers) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    Panel* touch = find<Panel>(root, "PnlTouch");
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->isTouchEnabled());
    EXPECT_EQ(touch->getAnchorPoint(), Vec2(0, 0));
    // Asserted first, because the colour means something only when the panel has one. An alpha of
    // 100 shows that the fourth component is read too.
    ASSERT_TRUE(touch->hasBackgroundColor());
    EXPECT_EQ(touch->getBackgroundColor(), Color4B(0, 0, 0, 100));

    // The kind "Layer" also builds a Panel. Without the fields for touch and background it takes
    // no touches and has no colour.
    Panel* dim = find<Panel>(root, "LyrDim");
    ASSERT_NE(dim, nullptr);
    EXPECT_FALSE(dim->isTouchEnabled());
    EXPECT_FALSE(dim->hasBackgroundColor());
    EXPECT_EQ(dim->getContentSize(), Size(10, 20));
}

// Percent fields are fractions of the parent's size, so sizes have to be settled from the root
// downwards. A wrong order would give NdoInner figures based on a panel not yet sized.
TEST_F(LayoutLoaderTest, PercentFieldsFollowTheGivenVisibleSize) {
    struct Case {
        Size rootSize;
        Vec2 panelPosition;
        Size panelSize;
        Vec2 innerPosition;
        Size innerSize;
    };
    // First row: the panel is at 0.5 * 640 = 320 and measures 0.5 * 640 = 320 by 0.25 * 1136 =
    // 284. NdoInner sits at 1 times that size, (320, 284), and takes half of it, 160 by 142. The
    // second row changes the width alone, so the heights stay; the third changes both.
    const Case cases[] = {
        {Size(640, 1136), Vec2(320, 0), Size(320, 284), Vec2(320, 284), Size(160, 142)},
        {Size(800, 1136), Vec2(400, 0), Size(400, 284), Vec2(400, 284), Size(200, 142)},
        {Size(500, 1000), Vec2(250, 0), Size(250, 250), Vec2(250, 250), Size(125, 125)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootSize.width);
        // The size passed in replaces the file's design size of 640 by 1136 as the size of the
        // root.
        Node* root = LayoutLoader::createNode("Screen.csb", c.rootSize);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getContentSize(), c.rootSize);
        Node* panel = find<Node>(root, "PnlTouch");
        Node* inner = find<Node>(root, "NdoInner");
        ASSERT_TRUE(panel != nullptr && inner != nullptr);
        EXPECT_EQ(panel->getPosition(), c.panelPosition);
        EXPECT_EQ(panel->getContentSize(), c.panelSize);
        EXPECT_EQ(inner->getPosition(), c.innerPosition);
        EXPECT_EQ(inner->getContentSize(), c.innerSize);
        // Absolute positions do not follow.
        EXPECT_EQ(find<Node>(root, "NdoCenter")->getPosition(), Vec2(320, 568));
    }
}

TEST_F(LayoutLoaderTest, LookupByNameIsDepthFirstFromTheRootItself) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    // The search starts with the root itself, not with its children.
    EXPECT_EQ(LayoutLoader::findNodeByName(root, "TestLayer"), root);
    Node* shared = LayoutLoader::findNodeByName(root, "Shared");
    ASSERT_NE(shared, nullptr);
    // Two nodes are named Shared: one inside NdoDeep and one at the top level after it. Going
    // depth-first reaches the nested one first; a search level by level would give the other,
    // whose parent is the root.
    EXPECT_EQ(shared->getParent()->getName(), "NdoDeep");
    EXPECT_EQ(LayoutLoader::findNodeByName(root, "Nothing"), nullptr);
    // An empty name and a null root both give null, so a lookup can be made without checking for
    // them first.
    EXPECT_EQ(LayoutLoader::findNodeByName(root, ""), nullptr);
    EXPECT_EQ(LayoutLoader::findNodeByName(nullptr, "Shared"), nullptr);
}

TEST_F(LayoutLoaderTest, LoadedWidgetsTakeTouches) {
    Node* root = LayoutLoader::createNode("Screen.csb");
    ASSERT_NE(root, nullptr);
    // The tree has to be in the scene before the tap, or the touch has no way to reach the button.
    scene->addChild(root);
    std::vector<engine::Widget::TouchEventType> events;
    find<Button>(root, "BtnPlay")
        ->addTouchEventListener([&events](engine::Ref*, engine::Widget::TouchEventType type) {
            events.push_back(type);
        });
    // The point is the position the file gives BtnPlay. A tap that does not move gives a began and
    // an ended event with no moved event between them.
    tap(Vec2(100, 200));
    EXPECT_EQ(events,
              (std::vector<engine::Widget::TouchEventType>{
                  engine::Widget::TouchEventType::eBegan, engine::Widget::TouchEventType::eEnded}));
}

TEST_F(LayoutLoaderTest, TheTreeIsAutoreleased) {
    engine::RefPtr<Node> root(LayoutLoader::createNode("Screen.csb"));
    ASSERT_TRUE(root);
    // One reference belongs to the autorelease pool and one to the RefPtr. The tick drains the
    // pool and leaves the RefPtr's alone, so a caller that wants the tree past the current frame
    // must retain it or add it to a parent.
    EXPECT_EQ(root->getReferenceCount(), 2u);
    tick();
    EXPECT_EQ(root->getReferenceCount(), 1u);
}

TEST_F(LayoutLoaderTest, MissingOrBadFilesGiveNullAndOneLogLine) {
    struct Case {
        const char* file;
        const char* text; // null: the file is not written
        // Null where the reason is the JSON library's own wording; then just the file name in
        // front is checked.
        const char* line;
    };
    // The bad opacity shows the form of a line for a faulty field: file, path to the field, then
    // the value and its range.
    const Case cases[] = {
        {"Missing.csb", nullptr, "Missing.csb: cannot read the file"},
        {"NotJson.csb", "{ nope", nullptr},
        {"BadOpacity.csb",
         R"({"version": 1, "designSize": {"width": 640, "height": 1136},
             "nodes": [{"kind": "Node", "opacity": 300}]})",
         "BadOpacity.csb: nodes[0].opacity: 300 is outside 0..255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text != nullptr) {
            nodetest::writeFile(temp.file(c.file), c.text);
        }
        // Made after the file is written and anew for each case, so it holds just the lines of the
        // two calls below.
        testsupport::LogCapture capture;
        EXPECT_EQ(LayoutLoader::createNode(c.file), nullptr);
        EXPECT_EQ(LayoutLoader::createNode(c.file, Size(800, 1136)), nullptr);
        // Two calls, one line each. The second overload logs again for the same file, so a failure
        // is reported every time and is not remembered silently.
        ASSERT_EQ(capture.lines().size(), 2u);
        if (c.line != nullptr) {
            EXPECT_EQ(capture.lines()[0], c.line);
        } else {
            EXPECT_EQ(capture.lines()[0].rfind(std::string(c.file) + ": ", 0), 0u);
        }
    }
}

// A missing resource costs the node its picture or font and not the whole layout, unlike a bad
// field, which refuses the file. Each hole is logged with the path of its entry.
TEST_F(LayoutLoaderTest, MissingPicturesAndFontsLeaveTheirNodesWithoutThem) {
    testsupport::LogCapture capture;
    Node* root = load("Holes.csb", R"({"version": 1, "designSize": {"width": 640, "height": 1136},
      "nodes": [
        {"kind": "Button", "name": "BtnGone", "normal": {"frame": "gone.png"},
         "pressed": {"frame": "btn_down.png"}, "size": {"width": 80, "height": 30}},
        {"kind": "Sprite", "name": "SprGone", "image": {"file": "gone.png"}},
        {"kind": "ImageView", "name": "ImgGone", "image": {"frame": "gone.png"}},
        {"kind": "TextBMFont", "name": "TxtGone", "text": "12", "font": "gone.fnt"},
        {"kind": "Node", "name": "NdoTouch", "touchEnabled": true}
      ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.contains(
        R"(Holes.csb: nodes[0].normal: frame "gone.png" not found; the node is built without it)"));
    EXPECT_TRUE(capture.contains(
        R"(Holes.csb: nodes[1].image: file "gone.png" not found; the node is built without it)"));
    EXPECT_TRUE(capture.contains(
        R"(Holes.csb: nodes[2].image: frame "gone.png" not found; the node is built without it)"));
    EXPECT_TRUE(capture.contains(R"(Holes.csb: nodes[3].font: font "gone.fnt" cannot be loaded; )"
                                 R"(the text is kept but not drawn)"));
    // A plain node cannot take touches, so the field is logged and dropped instead of failing the
    // load.
    EXPECT_TRUE(
        capture.contains("Holes.csb: nodes[4]: a Node takes no touches; touchEnabled is ignored"));

    Button* button = find<Button>(root, "BtnGone");
    ASSERT_NE(button, nullptr);
    // The renderer is there even without a picture, so it can be asked for one. The pressed
    // picture was found and is kept.
    EXPECT_FALSE(button->getNormalRenderer()->hasImage());
    EXPECT_EQ(button->getPressedRenderer()->getImageName(), "btn_down.png");
    // The size comes from the file, so the missing normal picture does not change it.
    EXPECT_EQ(button->getContentSize(), Size(80, 30));
    Sprite* sprite = find<Sprite>(root, "SprGone");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    ImageView* image = find<ImageView>(root, "ImgGone");
    ASSERT_NE(image, nullptr);
    // With neither a picture nor a size in the file there is nothing to measure, which leaves 0 by
    // 0.
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    TextBMFont* text = find<TextBMFont>(root, "TxtGone");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "12");

    // The holes draw nothing and break nothing.
    scene->addChild(root);
    // BtnGone does have a pressed picture, but it is in its normal state, so that one is not drawn
    // either.
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(LayoutLoaderTest, TimelineOfAFileWithoutOneIsNull) {
    testsupport::LogCapture capture;
    // A layout without a timeline still loads as a node tree, yet asking for its timeline gives
    // null and a log line. The next call shows that an unreadable file gives null with a different
    // line.
    EXPECT_EQ(LayoutLoader::createTimeline("Screen.csb"), nullptr);
    EXPECT_TRUE(capture.contains("Screen.csb: the layout has no timeline"));
    // Emptied so that the second check sees the second call's lines alone.
    capture.clear();
    EXPECT_EQ(LayoutLoader::createTimeline("Missing.csb"), nullptr);
    EXPECT_TRUE(capture.contains("Missing.csb: cannot read the file"));
}

} // namespace
