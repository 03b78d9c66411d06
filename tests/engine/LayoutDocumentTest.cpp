// Tests of the layout file reader: a full document of every kind with a timeline, the defaults,
// the files it refuses (one log line each, naming the file and the JSON path) and file loading.
#include "engine/layout/LayoutDocument.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::LayoutDocument;
using engine::LayoutEase;
using engine::LayoutImage;
using engine::LayoutNodeDesc;
using engine::LayoutNodeKind;

// A popup-like screen using every node kind and every timeline property.
const char* const kFullLayout = R"({
  "version": 1,
  "name": "ChanceLayer",
  "designSize": {"width": 640, "height": 1136},
  "nodes": [
    {"kind": "ImageView", "name": "ImgBg", "image": {"file": "res/popup_dim.png"},
     "nineSlice": {"left": 10, "right": 12, "top": 8, "bottom": 6},
     "size": {"width": 640, "height": 1136}, "percentPosition": {"x": 0.5, "y": 0.25},
     "opacity": 201, "touchEnabled": true},
    {"kind": "Node", "name": "NdoCenter", "position": {"x": 320, "y": 568}, "zOrder": 5,
     "tag": 7, "cascadeColor": false, "children": [
      {"kind": "Panel", "name": "PnlBody", "size": {"width": 560, "height": 700},
       "anchor": {"x": 0.5, "y": 0.5},
       "backgroundColor": {"r": 20, "g": 30, "b": 40, "a": 220}},
      {"kind": "Sprite", "name": "NdoBlockGold", "image": {"frame": "block_gold.png"},
       "position": {"x": -10.5, "y": 120}, "scale": 0.8, "rotation": -15,
       "color": {"r": 255, "g": 200, "b": 0}, "visible": false},
      {"kind": "TextBMFont", "name": "TxtDescriptionGold", "text": "Golden block",
       "font": "res/fonts/EurostileBold.fnt", "scale": {"x": 1.5, "y": -0.5}},
      {"kind": "Button", "name": "BtnWatchAds", "normal": {"frame": "btn_video.png"},
       "pressed": {"frame": "btn_video_down.png"}, "disabled": {"file": "res/btn_off.png"},
       "nineSlice": {"left": 20, "right": 21, "top": 22, "bottom": 23},
       "size": {"width": 300, "height": 96},
       "title": {"text": "Watch", "font": "res/fonts/Title.fnt",
                 "color": {"r": 10, "g": 20, "b": 30}},
       "enabled": false},
      {"kind": "Button", "name": "BtnNo", "normal": {"frame": "btn_no.png"}},
      {"kind": "CheckBox", "name": "CBoxMusic", "background": {"frame": "box.png"},
       "backgroundSelected": {"frame": "box_on.png"}, "cross": {"frame": "tick.png"},
       "backgroundDisabled": {"frame": "box_off.png"}, "crossDisabled": {"file": "tick_off.png"},
       "selected": true, "enabled": false, "touchEnabled": false, "cascadeOpacity": false}
    ]},
    {"kind": "Layer", "name": "LyrFlash", "percentSize": {"width": 1, "height": 0.25}}
  ],
  "timeline": {
    "frameRate": 60,
    "duration": 300,
    "tracks": [
      {"node": "NdoBlockGold",
       "position": [{"frame": 0, "x": 0, "y": 100},
                    {"frame": 45, "x": 0, "y": 140, "ease": "sineInOut"},
                    {"frame": 90, "x": 2.5, "y": 100, "ease": "backOut"}],
       "scale": [{"frame": 0, "x": 1, "y": 1}, {"frame": 90, "x": 1.2, "y": 0.9,
                                                "ease": "elasticOut"}],
       "rotation": [{"frame": 10, "value": -5.5}],
       "opacity": [{"frame": 0, "value": 0}, {"frame": 300, "value": 255,
                                              "ease": "exponentialIn"}],
       "visible": [{"frame": 0, "value": true}, {"frame": 90, "value": false}]},
      {"node": "TxtDescriptionGold", "opacity": [{"frame": 180, "value": 128}]}
    ],
    "animations": [{"name": "gold", "start": 0, "end": 90},
                   {"name": "line", "start": 90, "end": 180},
                   {"name": "normal", "start": 180, "end": 300}]
  }
})";

// A document around a node list and an optional timeline object.
std::string document(const std::string& nodes, const std::string& timeline = "") {
    // Both arguments are pasted in as raw JSON and not checked, so a test can put a wrong shape
    // anywhere: document("{}") gives an object where the node list belongs. The closing brace
    // comes last so that the timeline lands inside the top-level object.
    std::string text =
        R"({"version": 1, "designSize": {"width": 640, "height": 1136}, "nodes": )" + nodes;
    // An empty string leaves the field out altogether. Writing it with nothing after the colon
    // would be invalid JSON and would fail before the layout rules are reached.
    if (!timeline.empty()) {
        text += R"(, "timeline": )" + timeline;
    }
    return text + "}";
}

// A track is refused unless exactly one node bears its name, so the timeline cases need this one
// "Star". The image is there because a Sprite without one is refused.
const char* const kStarNodes = R"([{"kind": "Sprite", "name": "Star",
                                     "image": {"frame": "star.png"}}])";

// A document with one sprite "Star" and a 300-frame timeline with the given members.
std::string timelineDocument(const std::string& members) {
    // The members follow a comma, so they must not be empty. The duration of 300 is what the frame
    // limits in the expected messages, such as "301 is outside 0..300", come from.
    return document(kStarNodes, R"({"frameRate": 60, "duration": 300, )" + members + "}");
}

// Nodes nested `depth` levels below the root, each the only child of the one above.
std::string nestedNodes(int depth) {
    std::string text;
    // Each level but the deepest opens a children list and leaves itself open; the deepest closes
    // only its own object. For depth 2 the text after this loop is Level1 with an open list,
    // followed by a complete Level2.
    for (int level = 1; level <= depth; ++level) {
        text += R"({"kind": "Node", "name": "Level)" + std::to_string(level) + R"(")";
        text += level < depth ? R"(, "children": [)" : "}";
    }
    // Closes the list and object of the levels left open, one fewer than the depth. Depth 2 needs
    // one "]}", and depth 1 needs none.
    for (int level = 1; level < depth; ++level) {
        text += "]}";
    }
    return "[" + text + "]";
}

// Parses a text that must be accepted without a log line. The capture exists before the parse and
// ends with this function, so a warning fails the test even when a document comes back. A null
// result is passed on, so callers assert on it before use.
std::unique_ptr<LayoutDocument> parseQuietly(const std::string& text) {
    testsupport::LogCapture log;
    auto parsed = LayoutDocument::parse(text, "good.csb");
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    return parsed;
}

// Looks a node up by name and returns a reference into the document, which must therefore outlive
// it. A missing name is reported here, and an empty static description is returned instead of
// following a null pointer, so the caller's checks go on and fail one by one. It is static because
// a reference to a local would dangle.
const LayoutNodeDesc& node(const LayoutDocument& layout, const std::string& name) {
    const LayoutNodeDesc* found = layout.findNode(name);
    EXPECT_NE(found, nullptr) << name;
    static const LayoutNodeDesc kMissing;
    return found != nullptr ? *found : kMissing;
}

// The source is checked along with the name because the same text may stand for a frame or for a
// file. A failure is reported at these lines and not at the caller's, so the expected name in the
// message tells which image was meant.
void expectImage(const LayoutImage& image, LayoutImage::Source source, const std::string& name) {
    EXPECT_EQ(image.source, source);
    EXPECT_EQ(image.name, name);
}

// The root has no entry of its own in the node list. It is a plain node made from the top-level
// fields: "name" gives its name and "designSize" its content size.
TEST(LayoutDocumentTest, FullDocumentReadsTheRootAndItsTree) {
    const auto layout = parseQuietly(kFullLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getSourceName(), "good.csb");
    EXPECT_EQ(layout->getVersion(), 1);
    EXPECT_EQ(layout->getDesignSize(), engine::Size(640, 1136));

    const LayoutNodeDesc& root = layout->getRoot();
    EXPECT_EQ(root.kind, LayoutNodeKind::eNode);
    EXPECT_EQ(root.name, "ChanceLayer");
    EXPECT_EQ(root.contentSize, engine::Size(640, 1136));
    EXPECT_EQ(root.anchor, engine::Vec2(0, 0));
    // Paths start below the root, so the root's own path is empty and the first list adds
    // "nodes[i]" with no dot in front.
    EXPECT_EQ(root.path, "");
    // Fatal, because the lines below index the list and reading past its end would be undefined
    // behaviour.
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].name, "ImgBg");
    EXPECT_EQ(root.children[1].name, "NdoCenter");
    EXPECT_EQ(root.children[2].name, "LyrFlash");

    const LayoutNodeDesc& center = root.children[1];
    // The path counts from zero in file order and has the same form as the places named in refusal
    // messages.
    EXPECT_EQ(center.path, "nodes[1]");
    EXPECT_EQ(center.position, engine::Vec2(320, 568));
    EXPECT_EQ(center.zOrder, 5);
    EXPECT_EQ(center.tag, 7);
    // The file turns off only the colour cascade. The opacity cascade must keep its default of
    // true, which shows that the two flags are read separately.
    EXPECT_TRUE(center.cascadeOpacity);
    EXPECT_FALSE(center.cascadeColor);
    // No size in the file stays "no size" and is not turned into 0 x 0, so a user of the
    // description can tell the two apart.
    EXPECT_FALSE(center.contentSize.has_value());
    std::vector<std::string> childNames;
    for (const LayoutNodeDesc& child : center.children) {
        childNames.push_back(child.name);
    }
    // Children keep the order of the file. The whole list is compared at once, so a missing, extra
    // or swapped child fails here with both lists printed.
    EXPECT_EQ(childNames, (std::vector<std::string>{"PnlBody", "NdoBlockGold", "TxtDescriptionGold",
                                                    "BtnWatchAds", "BtnNo", "CBoxMusic"}));
    EXPECT_EQ(center.children[5].path, "nodes[1].children[5]");
}

// Takes one node of each kind from the full layout and checks the fields peculiar to it. Values
// differ from one another wherever fields could be mixed up, such as margins of 10, 12, 8 and 6
// for the four sides.
TEST(LayoutDocumentTest, FullDocumentReadsEveryKindsProperties) {
    const auto layout = parseQuietly(kFullLayout);
    ASSERT_NE(layout, nullptr);

    const LayoutNodeDesc& image = node(*layout, "ImgBg");
    EXPECT_EQ(image.kind, LayoutNodeKind::eImageView);
    expectImage(image.image, LayoutImage::Source::eFile, "res/popup_dim.png");
    // Fatal, since the optional margins are dereferenced right below.
    ASSERT_TRUE(image.nineSlice.has_value());
    EXPECT_EQ(image.nineSlice->left, 10);
    EXPECT_EQ(image.nineSlice->right, 12);
    EXPECT_EQ(image.nineSlice->top, 8);
    EXPECT_EQ(image.nineSlice->bottom, 6);
    EXPECT_EQ(image.contentSize, engine::Size(640, 1136));
    // The node is placed by fractions only, so the absolute position keeps its default of 0, 0.
    // The reader stores both forms side by side and does not work out points from the fraction.
    EXPECT_EQ(image.percentPosition, engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(image.position, engine::Vec2(0, 0));
    EXPECT_EQ(image.opacity, 201);
    EXPECT_TRUE(image.touchEnabled);

    const LayoutNodeDesc& panel = node(*layout, "PnlBody");
    EXPECT_EQ(panel.kind, LayoutNodeKind::ePanel);
    EXPECT_EQ(panel.anchor, engine::Vec2(0.5f, 0.5f));
    // Unlike node colours, which have three channels, a panel's background carries its own alpha:
    // 220 here.
    EXPECT_EQ(panel.backgroundColor, engine::Color4B(20, 30, 40, 220));

    const LayoutNodeDesc& sprite = node(*layout, "NdoBlockGold");
    EXPECT_EQ(sprite.kind, LayoutNodeKind::eSprite);
    expectImage(sprite.image, LayoutImage::Source::eFrame, "block_gold.png");
    EXPECT_EQ(sprite.position, engine::Vec2(-10.5f, 120));
    // A scale written as one number, 0.8, goes to both axes. The text node further down uses the
    // object form, which sets each axis by itself.
    EXPECT_FLOAT_EQ(sprite.scaleX, 0.8f);
    EXPECT_FLOAT_EQ(sprite.scaleY, 0.8f);
    EXPECT_FLOAT_EQ(sprite.rotation, -15);
    EXPECT_EQ(sprite.color, engine::Color3B(255, 200, 0));
    EXPECT_FALSE(sprite.visible);

    const LayoutNodeDesc& text = node(*layout, "TxtDescriptionGold");
    EXPECT_EQ(text.kind, LayoutNodeKind::eTextBMFont);
    EXPECT_EQ(text.text, "Golden block");
    EXPECT_EQ(text.font, "res/fonts/EurostileBold.fnt");
    EXPECT_FLOAT_EQ(text.scaleX, 1.5f);
    // A negative scale is kept as written, whereas a negative size is refused.
    EXPECT_FLOAT_EQ(text.scaleY, -0.5f);

    const LayoutNodeDesc& watch = node(*layout, "BtnWatchAds");
    EXPECT_EQ(watch.kind, LayoutNodeKind::eButton);
    // One button may mix its sources: the normal and pressed images are frames, the disabled one a
    // file.
    expectImage(watch.button.normal, LayoutImage::Source::eFrame, "btn_video.png");
    expectImage(watch.button.pressed, LayoutImage::Source::eFrame, "btn_video_down.png");
    expectImage(watch.button.disabled, LayoutImage::Source::eFile, "res/btn_off.png");
    ASSERT_TRUE(watch.button.nineSlice.has_value());
    EXPECT_EQ(watch.button.nineSlice->bottom, 23);
    // The size belongs to the node while the nine-slice margins belong to the button part, so the
    // two are read into different places.
    EXPECT_EQ(watch.contentSize, engine::Size(300, 96));
    ASSERT_TRUE(watch.button.title.has_value());
    EXPECT_EQ(watch.button.title->text, "Watch");
    EXPECT_EQ(watch.button.title->font, "res/fonts/Title.fnt");
    EXPECT_EQ(watch.button.title->color, engine::Color3B(10, 20, 30));
    // "enabled" and "touchEnabled" are separate fields. The file turns off the first only, so the
    // second keeps the button default of true.
    EXPECT_FALSE(watch.button.enabled);
    EXPECT_TRUE(watch.touchEnabled);

    const LayoutNodeDesc& no = node(*layout, "BtnNo");
    // This button gives nothing but its normal image. The other images stay unset and are not
    // filled with copies of the normal one, and the margins and title are absent, not empty.
    EXPECT_FALSE(no.button.pressed.isSet());
    EXPECT_FALSE(no.button.disabled.isSet());
    EXPECT_FALSE(no.button.nineSlice.has_value());
    EXPECT_FALSE(no.button.title.has_value());
    EXPECT_TRUE(no.button.enabled);

    const LayoutNodeDesc& box = node(*layout, "CBoxMusic");
    EXPECT_EQ(box.kind, LayoutNodeKind::eCheckBox);
    // The five images of a check box have names that differ in the file, so two of them read into
    // each other's place would be noticed.
    expectImage(box.checkBox.background, LayoutImage::Source::eFrame, "box.png");
    expectImage(box.checkBox.backgroundSelected, LayoutImage::Source::eFrame, "box_on.png");
    expectImage(box.checkBox.cross, LayoutImage::Source::eFrame, "tick.png");
    expectImage(box.checkBox.backgroundDisabled, LayoutImage::Source::eFrame, "box_off.png");
    expectImage(box.checkBox.crossDisabled, LayoutImage::Source::eFile, "tick_off.png");
    EXPECT_TRUE(box.checkBox.selected);
    EXPECT_FALSE(box.checkBox.enabled);
    // The file's explicit false overrides the check box default, which is true.
    EXPECT_FALSE(box.touchEnabled);
    EXPECT_FALSE(box.cascadeOpacity);

    const LayoutNodeDesc& layer = node(*layout, "LyrFlash");
    EXPECT_EQ(layer.kind, LayoutNodeKind::eLayer);
    // A Layer needs one of the two size forms. Here it has the percent form, so the absolute size
    // stays empty.
    EXPECT_FALSE(layer.contentSize.has_value());
    // A share of 1 means the whole width and 0.25 a quarter of the height. The numbers are kept as
    // written and are not multiplied by the design size.
    EXPECT_EQ(layer.percentSize, engine::Size(1, 0.25f));
    EXPECT_FALSE(layer.backgroundColor.has_value());
}

// Follows the timeline from its header through the tracks to the named ranges. The track lists are
// checked for length before they are indexed.
TEST(LayoutDocumentTest, FullDocumentReadsTheTimeline) {
    const auto layout = parseQuietly(kFullLayout);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->hasTimeline());
    // The reference points into the document, so it is good only as long as the layout above
    // lives.
    const engine::LayoutTimeline& timeline = *layout->getTimeline();
    EXPECT_FLOAT_EQ(timeline.frameRate, 60);
    EXPECT_EQ(timeline.duration, 300);
    // Frames become seconds by dividing by the frame rate: 90 / 60 = 1.5.
    EXPECT_FLOAT_EQ(timeline.frameToSeconds(90), 1.5f);
    ASSERT_EQ(timeline.tracks.size(), 2u);

    const engine::LayoutTrack* gold = timeline.findTrack("NdoBlockGold");
    ASSERT_NE(gold, nullptr);
    ASSERT_EQ(gold->position.size(), 3u);
    EXPECT_EQ(gold->position[1].frame, 45);
    EXPECT_EQ(gold->position[1].value, engine::Vec2(0, 140));
    // The first position keyframe names no easing and must be linear. The next two carry different
    // ones, so an easing stored on the neighbouring keyframe would fail.
    EXPECT_EQ(gold->position[0].ease, LayoutEase::eLinear);
    EXPECT_EQ(gold->position[1].ease, LayoutEase::eSineInOut);
    EXPECT_EQ(gold->position[2].ease, LayoutEase::eBackOut);
    EXPECT_EQ(gold->position[2].value, engine::Vec2(2.5f, 100));
    ASSERT_EQ(gold->scale.size(), 2u);
    EXPECT_EQ(gold->scale[1].value, engine::Vec2(1.2f, 0.9f));
    EXPECT_EQ(gold->scale[1].ease, LayoutEase::eElasticOut);
    ASSERT_EQ(gold->rotation.size(), 1u);
    // The first keyframe of a property need not sit on frame 0; this one starts at frame 10.
    EXPECT_EQ(gold->rotation[0].frame, 10);
    EXPECT_FLOAT_EQ(gold->rotation[0].value, -5.5f);
    ASSERT_EQ(gold->opacity.size(), 2u);
    EXPECT_EQ(gold->opacity[1].frame, 300);
    // Opacity keyframes are compared as floats, like rotation ones, though their values must lie
    // within 0..255 as a node's opacity does.
    EXPECT_FLOAT_EQ(gold->opacity[1].value, 255);
    EXPECT_EQ(gold->opacity[1].ease, LayoutEase::eExponentialIn);
    ASSERT_EQ(gold->visible.size(), 2u);
    EXPECT_TRUE(gold->visible[0].value);
    EXPECT_EQ(gold->visible[1].frame, 90);
    EXPECT_FALSE(gold->visible[1].value);

    const engine::LayoutTrack* text = timeline.findTrack("TxtDescriptionGold");
    ASSERT_NE(text, nullptr);
    // Properties that a track does not mention are empty lists. In a file an empty list is
    // refused, so an empty one here means that the property was left out.
    EXPECT_TRUE(text->position.empty());
    EXPECT_TRUE(text->visible.empty());
    EXPECT_EQ(text->opacity.size(), 1u);
    // "BtnNo" is a node of this layout but has no track, so the search gives null: having a node
    // does not imply having a track.
    EXPECT_EQ(timeline.findTrack("BtnNo"), nullptr);

    ASSERT_EQ(timeline.animations.size(), 3u);
    const engine::LayoutAnimation* line = timeline.findAnimation("line");
    ASSERT_NE(line, nullptr);
    // This range starts on frame 90, where "gold" ends. Neighbouring ranges may share a frame, and
    // the last one may end on the duration itself, 300.
    EXPECT_EQ(line->startFrame, 90);
    EXPECT_EQ(line->endFrame, 180);
    EXPECT_EQ(timeline.findAnimation("normal")->endFrame, 300);
    EXPECT_EQ(timeline.findAnimation("shine"), nullptr);
}

// Reads the smallest valid node of each kind and checks what the reader fills in. A new kind needs
// a row here with its required fields and its own defaults.
TEST(LayoutDocumentTest, OmittedPropertiesTakeTheDefaultsOfTheirKind) {
    struct Case {
        std::string node;
        // The kind's name as the file writes it, to check that kindName turns the enum back into
        // the same word.
        const char* spelling;
        LayoutNodeKind kind;
        engine::Vec2 anchor;
        bool touchEnabled;
    };
    // Each row gives only what its kind requires, so whatever else is found on the node is a
    // default. The anchor is the corner 0, 0 for Node, Layer and Panel and the middle for the
    // other kinds; touch starts on for Button and CheckBox alone.
    const std::vector<Case> cases = {
        {R"({"kind": "Node"})", "Node", LayoutNodeKind::eNode, {0, 0}, false},
        {R"({"kind": "Sprite", "image": {"frame": "a.png"}})",
         "Sprite",
         LayoutNodeKind::eSprite,
         {0.5f, 0.5f},
         false},
        {R"({"kind": "ImageView", "image": {"file": "a.png"}})",
         "ImageView",
         LayoutNodeKind::eImageView,
         {0.5f, 0.5f},
         false},
        {R"({"kind": "Button", "normal": {"frame": "a.png"}})",
         "Button",
         LayoutNodeKind::eButton,
         {0.5f, 0.5f},
         true},
        {R"({"kind": "CheckBox", "background": {"frame": "a.png"}, "cross": {"frame": "b.png"}})",
         "CheckBox",
         LayoutNodeKind::eCheckBox,
         {0.5f, 0.5f},
         true},
        {R"({"kind": "TextBMFont", "text": "", "font": "a.fnt"})",
         "TextBMFont",
         LayoutNodeKind::eTextBMFont,
         {0.5f, 0.5f},
         false},
        {R"({"kind": "Layer", "size": {"width": 1, "height": 2}})",
         "Layer",
         LayoutNodeKind::eLayer,
         {0, 0},
         false},
        {R"({"kind": "Panel", "size": {"width": 1, "height": 2}})",
         "Panel",
         LayoutNodeKind::ePanel,
         {0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const auto layout = parseQuietly(document("[" + c.node + "]"));
        // Fatal, and it ends the whole test: rows after a node that cannot be read are not tried.
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->getRoot().children.size(), 1u);
        const LayoutNodeDesc& desc = layout->getRoot().children[0];
        EXPECT_EQ(desc.kind, c.kind);
        // Compares the characters. EXPECT_EQ on two C strings would compare their addresses
        // instead.
        EXPECT_STREQ(LayoutDocument::kindName(desc.kind), c.spelling);
        EXPECT_EQ(desc.anchor, c.anchor);
        EXPECT_EQ(desc.touchEnabled, c.touchEnabled);
        EXPECT_EQ(desc.name, "");
        // A tag left out is -1, so a tag of 0 in a file remains distinct from no tag.
        EXPECT_EQ(desc.tag, -1);
        EXPECT_EQ(desc.position, engine::Vec2(0, 0));
        EXPECT_FALSE(desc.percentPosition.has_value());
        // The checks from here on hold for each kind alike; only the anchor and the touch flag
        // vary by row.
        EXPECT_FLOAT_EQ(desc.scaleX, 1);
        EXPECT_FLOAT_EQ(desc.scaleY, 1);
        EXPECT_FLOAT_EQ(desc.rotation, 0);
        EXPECT_TRUE(desc.visible);
        EXPECT_EQ(desc.opacity, 255);
        EXPECT_EQ(desc.color, engine::Color3B::white());
        EXPECT_EQ(desc.zOrder, 0);
        EXPECT_TRUE(desc.cascadeOpacity);
        EXPECT_TRUE(desc.cascadeColor);
        EXPECT_TRUE(desc.children.empty());
    }
}

// Builds one rotation track with a keyframe for each spelling, reads it once and checks the
// easings in both directions, from word to enum and back.
TEST(LayoutDocumentTest, EveryDocumentedEasingIsRead) {
    const std::vector<std::string> spellings = {
        "linear",         "sineIn",           "sineOut",     "sineInOut",   "exponentialIn",
        "exponentialOut", "exponentialInOut", "backIn",      "backOut",     "backInOut",
        "bounceIn",       "bounceOut",        "bounceInOut", "elasticIn",   "elasticOut",
        "elasticInOut",   "quarticIn",        "quarticOut",  "quarticInOut"};
    std::string keys;
    // The loop index doubles as the frame number, because keyframes must strictly increase. The 19
    // spellings take frames 0 to 18, well inside the 300 of the timeline. The comma is put before
    // each entry but the first, since JSON allows none at the end.
    for (size_t i = 0; i < spellings.size(); ++i) {
        keys += (i == 0 ? "" : ", ") + std::string(R"({"frame": )") + std::to_string(i) +
                R"(, "value": 0, "ease": ")" + spellings[i] + R"("})";
    }
    const auto layout = parseQuietly(
        timelineDocument(R"("tracks": [{"node": "Star", "rotation": [)" + keys + "]}]"));
    ASSERT_NE(layout, nullptr);
    const auto& rotation = layout->getTimeline()->tracks[0].rotation;
    // Fatal, so that the loop below can use one index for both lists.
    ASSERT_EQ(rotation.size(), spellings.size());
    std::vector<LayoutEase> seen;
    for (size_t i = 0; i < rotation.size(); ++i) {
        // Turning the enum back must give the very spelling that was read, so a wrong entry in
        // either direction fails with the easing's name.
        EXPECT_EQ(LayoutDocument::easeName(rotation[i].ease), spellings[i]);
        seen.push_back(rotation[i].ease);
    }
    // Distinct spellings must give distinct curves.
    for (size_t i = 0; i < seen.size(); ++i) {
        // Starting at i + 1 compares each pair once and never an easing with itself: 19 spellings
        // make 171 pairs.
        for (size_t j = i + 1; j < seen.size(); ++j) {
            EXPECT_NE(seen[i], seen[j]) << spellings[i] << " and " << spellings[j];
        }
    }
}

// Files at the edges of what is allowed: each must be read without a word.
TEST(LayoutDocumentTest, BoundaryValuesAreAccepted) {
    // Each row sits on the accepted side of a limit whose other side is refused in the next test.
    // Opacity may be 255 but not 256, a keyframe may sit on frame 300 but not 301, and a range may
    // start and end on one frame but not end earlier. Sharing a name is fine under different
    // parents, yet refused between siblings or once a track refers to it. When a limit moves,
    // change both tables.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no nodes at all", document("[]")},
        {"opacity 0 and 255, both colour extremes",
         document(R"([{"kind": "Node", "opacity": 0, "color": {"r": 0, "g": 0, "b": 0}},
                      {"kind": "Node", "opacity": 255, "color": {"r": 255, "g": 255, "b": 255}}])")},
        {"extreme tags and z-orders",
         document(R"([{"kind": "Node", "tag": -2147483648, "zOrder": 2147483647}])")},
        {"unnamed siblings", document(R"([{"kind": "Node"}, {"kind": "Node"}])")},
        {"the same name under different parents",
         document(R"([{"kind": "Node", "name": "A", "children": [{"kind": "Node", "name": "Icon"}]},
                      {"kind": "Node", "name": "B", "children": [{"kind": "Node", "name": "Icon"}]}])")},
        {"keyframes on the first and last frames",
         timelineDocument(R"("tracks": [{"node": "Star", "opacity": [{"frame": 0, "value": 0},
                                                               {"frame": 300, "value": 255}]}])")},
        {"a range of one frame and ranges at both ends",
         timelineDocument(R"("animations": [{"name": "pose", "start": 120, "end": 120},
                                            {"name": "all", "start": 0, "end": 300}])")},
        {"a timeline with neither tracks nor ranges", timelineDocument(R"("tracks": [])")},
        {"a fractional frame rate", document(kStarNodes, R"({"frameRate": 29.97, "duration": 1})")},
        {"an empty text and an empty name",
         document(R"([{"kind": "TextBMFont", "name": "", "text": "", "font": "a.fnt"}])")},
        {"nodes nested to the limit", document(nestedNodes(LayoutDocument::kMaxNodeDepth))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The helper checks that nothing was logged, and this line that a document came back;
        // either could fail without the other.
        EXPECT_NE(parseQuietly(c.second), nullptr);
    }
}

// One refused text with the line it must log. The label appears only in the trace of a failing
// case.
struct Refusal {
    const char* label;
    std::string text;
    std::string line;        // the one log line expected
    bool prefixOnly = false; // for the JSON reader's own wording, only the start is fixed
};

// Some texts hold several faults, and the expected line fixes which one is told, as reading stops
// at the first. Version 2 comes with an unknown "layers" and without a design size, yet only the
// version is named. The misspelt "node" is reported ahead of the missing "nodes", and the zero
// width ahead of the missing node list. Reordering the reader's checks therefore changes these
// results.
TEST(LayoutDocumentTest, BrokenFilesAreRefusedWithOneLineNamingTheFault) {
    // The depth limit of 100 counts the brackets that document() adds. The top object and the node
    // list make 2, so 99 inner arrays reach 101 and are refused, while 98 reach exactly 100 and
    // fail later, because nodes[0] is an array. The two oversized numbers fail at different
    // stages: 1e400 does not fit a double and stops the JSON reader, whereas 1e39 fits a double
    // but not a float and is refused with its path.
    const std::vector<Refusal> cases = {
        // ---- Not a layout at all ----
        {"truncated JSON", R"({"version": 1,)", "bad.csb: not valid JSON: parse error at line 1",
         true},
        {"empty text", "", "bad.csb: not valid JSON: parse error at line 1", true},
        {"a number too large for JSON numbers",
         document(R"([{"kind": "Node", "rotation": 1e400}])"), "bad.csb: not valid JSON: ", true},
        {"top level not an object", "[]", "bad.csb: expected an object, found an array"},
        {"hostile nesting", std::string(1000000, '['),
         "bad.csb: arrays and objects nested deeper than 100 levels"},
        {"nesting just past the limit",
         document("[" + std::string(99, '[') + std::string(99, ']') + "]"),
         "bad.csb: arrays and objects nested deeper than 100 levels"},
        {"nesting at the limit passes the depth check and fails on the shape",
         document("[" + std::string(98, '[') + std::string(98, ']') + "]"),
         "bad.csb: nodes[0]: expected an object, found an array"},
        {"a field written twice",
         document(R"([{"kind": "Node"}, {"kind": "Node", "opacity": 1, "opacity": 2}])"),
         "bad.csb: nodes[1]: duplicate field \"opacity\""},

        // ---- The document ----
        {"no version", R"({"designSize": {"width": 1, "height": 1}, "nodes": []})",
         "bad.csb: missing required field \"version\""},
        {"a later version", R"({"version": 2, "nodes": [], "layers": []})",
         "bad.csb: version: version 2 is not supported (this build reads version 1)"},
        {"version as text", R"({"version": "1"})",
         "bad.csb: version: expected an integer, found the string \"1\""},
        {"an unknown top-level field",
         R"({"version": 1, "designSize": {"width": 1, "height": 1}, "node": []})",
         "bad.csb: unknown field \"node\""},
        {"no design size", R"({"version": 1, "nodes": []})",
         "bad.csb: missing required field \"designSize\""},
        {"a zero design width", R"({"version": 1, "designSize": {"width": 0, "height": 1}})",
         "bad.csb: designSize.width: 0 is not positive"},
        {"no node list", R"({"version": 1, "designSize": {"width": 1, "height": 1}})",
         "bad.csb: missing required field \"nodes\""},
        {"a node list that is an object", document("{}"),
         "bad.csb: nodes: expected an array, found an object"},

        // ---- Nodes: kinds and fields ----
        {"a node that is a number", document("[5]"),
         "bad.csb: nodes[0]: expected an object, found 5"},
        {"no kind", document(R"([{"name": "A"}])"),
         "bad.csb: nodes[0]: missing required field \"kind\""},
        {"an unknown kind", document(R"([{"kind": "Slider"}])"),
         "bad.csb: nodes[0].kind: unknown node kind \"Slider\""},
        {"a kind that is a number", document(R"([{"kind": 3}])"),
         "bad.csb: nodes[0].kind: expected a string, found 3"},
        {"a misspelt field", document(R"([{"kind": "Node", "opactiy": 10}])"),
         "bad.csb: nodes[0]: unknown field \"opactiy\""},
        {"a field of another kind", document(R"([{"kind": "Node", "image": {"frame": "a.png"}}])"),
         "bad.csb: nodes[0]: unknown field \"image\""},
        {"opacity above 255 deep in the tree", document(R"([{"kind": "Node"}, {"kind": "Node"},
                      {"kind": "Node", "children": [{"kind": "Node", "opacity": 300}]}])"),
         "bad.csb: nodes[2].children[0].opacity: 300 is outside 0..255"},
        {"negative opacity", document(R"([{"kind": "Node", "opacity": -1}])"),
         "bad.csb: nodes[0].opacity: -1 is outside 0..255"},
        {"fractional opacity", document(R"([{"kind": "Node", "opacity": 2.5}])"),
         "bad.csb: nodes[0].opacity: expected an integer, found 2.5"},
        {"a name that is a boolean", document(R"([{"kind": "Node", "name": true}])"),
         "bad.csb: nodes[0].name: expected a string, found true"},
        {"visible as text", document(R"([{"kind": "Node", "visible": "yes"}])"),
         "bad.csb: nodes[0].visible: expected true or false, found the string \"yes\""},
        {"a position without y", document(R"([{"kind": "Node", "position": {"x": 1}}])"),
         "bad.csb: nodes[0].position: missing required field \"y\""},
        {"a position given as text",
         document(R"([{"kind": "Node", "position": {"x": "10", "y": 0}}])"),
         "bad.csb: nodes[0].position.x: expected a number, found the string \"10\""},
        {"a position given as an array", document(R"([{"kind": "Node", "position": [1, 2]}])"),
         "bad.csb: nodes[0].position: expected an object, found an array"},
        {"both position forms", document(R"([{"kind": "Node", "position": {"x": 1, "y": 1},
                       "percentPosition": {"x": 0.5, "y": 0.5}}])"),
         "bad.csb: nodes[0]: \"position\" and \"percentPosition\" exclude each other"},
        {"both size forms", document(R"([{"kind": "Node", "size": {"width": 1, "height": 1},
                       "percentSize": {"width": 1, "height": 1}}])"),
         "bad.csb: nodes[0]: \"size\" and \"percentSize\" exclude each other"},
        {"a negative height", document(R"([{"kind": "Node", "size": {"width": 1, "height": -4}}])"),
         "bad.csb: nodes[0].size.height: -4 is negative"},
        {"a colour channel above 255",
         document(R"([{"kind": "Node", "color": {"r": 1, "g": 256, "b": 1}}])"),
         "bad.csb: nodes[0].color.g: 256 is outside 0..255"},
        {"a colour without blue", document(R"([{"kind": "Node", "color": {"r": 1, "g": 2}}])"),
         "bad.csb: nodes[0].color: missing required field \"b\""},
        {"a tag beyond 32 bits", document(R"([{"kind": "Node", "tag": 3000000000}])"),
         "bad.csb: nodes[0].tag: 3000000000 is outside -2147483648..2147483647"},
        {"a rotation beyond float", document(R"([{"kind": "Node", "rotation": 1e39}])"),
         "bad.csb: nodes[0].rotation: 1e+39 is too large"},
        {"a scale given as text", document(R"([{"kind": "Node", "scale": "big"}])"),
         "bad.csb: nodes[0].scale: expected a number or an object, found the string \"big\""},
        {"children that are an object", document(R"([{"kind": "Node", "children": {}}])"),
         "bad.csb: nodes[0].children: expected an array, found an object"},
        {"two siblings of the same name",
         document(R"([{"kind": "Node", "name": "Twin"}, {"kind": "Node"},
                      {"kind": "Node", "name": "Twin"}])"),
         "bad.csb: nodes[2].name: \"Twin\" is already the name of nodes[0]"},

        // ---- Nodes: fields of single kinds ----
        {"a sprite without image", document(R"([{"kind": "Sprite"}])"),
         "bad.csb: nodes[0]: missing required field \"image\""},
        {"an image naming both sources",
         document(R"([{"kind": "Sprite", "image": {"frame": "a.png", "file": "a.png"}}])"),
         "bad.csb: nodes[0].image: needs exactly one of \"frame\" and \"file\""},
        {"an image naming no source", document(R"([{"kind": "ImageView", "image": {}}])"),
         "bad.csb: nodes[0].image: needs exactly one of \"frame\" and \"file\""},
        {"an empty frame name", document(R"([{"kind": "Sprite", "image": {"frame": ""}}])"),
         "bad.csb: nodes[0].image.frame: must not be empty"},
        {"a nine-slice margin below zero",
         document(R"([{"kind": "ImageView", "image": {"file": "a.png"},
                       "nineSlice": {"left": -1, "right": 0, "top": 0, "bottom": 0}}])"),
         "bad.csb: nodes[0].nineSlice.left: -1 is negative"},
        {"a nine-slice without bottom",
         document(R"([{"kind": "ImageView", "image": {"file": "a.png"},
                       "nineSlice": {"left": 1, "right": 1, "top": 1}}])"),
         "bad.csb: nodes[0].nineSlice: missing required field \"bottom\""},
        {"a button without normal image",
         document(R"([{"kind": "Button", "pressed": {"frame": "a.png"}}])"),
         "bad.csb: nodes[0]: missing required field \"normal\""},
        {"a button title without font",
         document(R"([{"kind": "Button", "normal": {"frame": "a.png"}, "title": {"text": "Go"}}])"),
         "bad.csb: nodes[0].title: missing required field \"font\""},
        {"a button enabled flag as number",
         document(R"([{"kind": "Button", "normal": {"frame": "a.png"}, "enabled": 1}])"),
         "bad.csb: nodes[0].enabled: expected true or false, found 1"},
        {"a check box without cross",
         document(R"([{"kind": "CheckBox", "background": {"frame": "a.png"}}])"),
         "bad.csb: nodes[0]: missing required field \"cross\""},
        {"a text without font", document(R"([{"kind": "TextBMFont", "text": "12"}])"),
         "bad.csb: nodes[0]: missing required field \"font\""},
        {"a text whose text is a number",
         document(R"([{"kind": "TextBMFont", "text": 12, "font": "a.fnt"}])"),
         "bad.csb: nodes[0].text: expected a string, found 12"},
        {"a layer without size", document(R"([{"kind": "Layer"}])"),
         "bad.csb: nodes[0]: a Layer needs \"size\" or \"percentSize\""},
        {"a panel background with alpha above 255",
         document(R"([{"kind": "Panel", "size": {"width": 1, "height": 1},
                       "backgroundColor": {"r": 0, "g": 0, "b": 0, "a": 999}}])"),
         "bad.csb: nodes[0].backgroundColor.a: 999 is outside 0..255"},

        // ---- Timeline ----
        {"a timeline that is a list", document(kStarNodes, "[]"),
         "bad.csb: timeline: expected an object, found an array"},
        {"no frame rate", document(kStarNodes, R"({"duration": 10})"),
         "bad.csb: timeline: missing required field \"frameRate\""},
        {"a zero frame rate", document(kStarNodes, R"({"frameRate": 0, "duration": 10})"),
         "bad.csb: timeline.frameRate: 0 is not positive"},
        {"a zero duration", document(kStarNodes, R"({"frameRate": 60, "duration": 0})"),
         "bad.csb: timeline.duration: 0 is outside 1..1000000"},
        {"a keyframe past the end",
         timelineDocument(R"("tracks": [{"node": "Star", "position": [{"frame": 0, "x": 0, "y": 0},
                                                                     {"frame": 301, "x": 1, "y": 1}]}])"),
         "bad.csb: timeline.tracks[0].position[1].frame: 301 is outside 0..300"},
        {"a keyframe before frame 0",
         timelineDocument(
             R"("tracks": [{"node": "Star", "rotation": [{"frame": -1, "value": 0}]}])"),
         "bad.csb: timeline.tracks[0].rotation[0].frame: -1 is outside 0..300"},
        {"keyframes out of order",
         timelineDocument(R"("tracks": [{"node": "Star", "opacity": [{"frame": 45, "value": 0},
                                                                    {"frame": 30, "value": 9}]}])"),
         "bad.csb: timeline.tracks[0].opacity[1].frame: frame 30 does not come after frame 45"},
        {"two keyframes on one frame",
         timelineDocument(R"("tracks": [{"node": "Star", "visible": [{"frame": 45, "value": true},
                                                                    {"frame": 45, "value": false}]}])"),
         "bad.csb: timeline.tracks[0].visible[1].frame: frame 45 does not come after frame 45"},
        {"a keyframe without frame",
         timelineDocument(R"("tracks": [{"node": "Star", "scale": [{"x": 1, "y": 1}]}])"),
         "bad.csb: timeline.tracks[0].scale[0]: missing required field \"frame\""},
        {"a scale keyframe without y",
         timelineDocument(R"("tracks": [{"node": "Star", "scale": [{"frame": 0, "x": 1}]}])"),
         "bad.csb: timeline.tracks[0].scale[0]: missing required field \"y\""},
        {"a track for a node that does not exist",
         timelineDocument(
             R"("tracks": [{"node": "Ghost", "opacity": [{"frame": 0, "value": 0}]}])"),
         "bad.csb: timeline.tracks[0].node: no node is named \"Ghost\""},
        {"a track for a name two nodes share",
         document(R"([{"kind": "Node", "name": "A", "children": [{"kind": "Node", "name": "Icon"}]},
                      {"kind": "Node", "name": "B", "children": [{"kind": "Node", "name": "Icon"}]}])",
                  R"({"frameRate": 60, "duration": 300,
                      "tracks": [{"node": "Icon", "opacity": [{"frame": 0, "value": 0}]}]})"),
         "bad.csb: timeline.tracks[0].node: more than one node is named \"Icon\", so the track's "
         "node is ambiguous"},
        {"two tracks for one node",
         timelineDocument(R"("tracks": [{"node": "Star", "opacity": [{"frame": 0, "value": 0}]},
                                        {"node": "Star", "rotation": [{"frame": 0, "value": 0}]}])"),
         "bad.csb: timeline.tracks[1].node: \"Star\" already has a track at timeline.tracks[0]"},
        {"a track without properties", timelineDocument(R"("tracks": [{"node": "Star"}])"),
         "bad.csb: timeline.tracks[0]: a track needs at least one of \"position\", \"scale\", "
         "\"rotation\", \"opacity\" and \"visible\""},
        {"a track without node",
         timelineDocument(R"("tracks": [{"opacity": [{"frame": 0, "value": 0}]}])"),
         "bad.csb: timeline.tracks[0]: missing required field \"node\""},
        {"an empty keyframe list", timelineDocument(R"("tracks": [{"node": "Star", "scale": []}])"),
         "bad.csb: timeline.tracks[0].scale: needs at least one keyframe"},
        {"an unknown easing",
         timelineDocument(R"("tracks": [{"node": "Star", "position": [{"frame": 0, "x": 0, "y": 0,
                                                                      "ease": "sineInOutt"}]}])"),
         "bad.csb: timeline.tracks[0].position[0].ease: unknown easing \"sineInOutt\""},
        {"an easing on a visibility keyframe",
         timelineDocument(R"("tracks": [{"node": "Star", "visible": [{"frame": 0, "value": true,
                                                                     "ease": "linear"}]}])"),
         "bad.csb: timeline.tracks[0].visible[0]: unknown field \"ease\""},
        {"an opacity keyframe above 255",
         timelineDocument(
             R"("tracks": [{"node": "Star", "opacity": [{"frame": 0, "value": 300}]}])"),
         "bad.csb: timeline.tracks[0].opacity[0].value: 300 is outside 0..255"},
        {"a range that ends before it starts",
         timelineDocument(R"("animations": [{"name": "gold", "start": 90, "end": 80}])"),
         "bad.csb: timeline.animations[0].end: end 80 is before start 90"},
        {"a range past the end",
         timelineDocument(R"("animations": [{"name": "normal", "start": 180, "end": 301}])"),
         "bad.csb: timeline.animations[0].end: 301 is outside 0..300"},
        {"a range starting before frame 0",
         timelineDocument(R"("animations": [{"name": "early", "start": -5, "end": 10}])"),
         "bad.csb: timeline.animations[0].start: -5 is outside 0..300"},
        {"two ranges of one name",
         timelineDocument(R"("animations": [{"name": "gold", "start": 0, "end": 90},
                                            {"name": "gold", "start": 90, "end": 180}])"),
         "bad.csb: timeline.animations[1].name: \"gold\" already names timeline.animations[0]"},
        {"a range without name", timelineDocument(R"("animations": [{"start": 0, "end": 90}])"),
         "bad.csb: timeline.animations[0]: missing required field \"name\""},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew in each round, so the count below covers this case alone and no line of an
        // earlier one.
        testsupport::LogCapture log;
        EXPECT_EQ(LayoutDocument::parse(c.text, "bad.csb"), nullptr);
        // Exactly one line is part of the contract: a refusal must neither be silent nor be
        // reported again by an outer level. It is fatal because the first line is read next.
        ASSERT_EQ(log.lines().size(), 1u);
        if (c.prefixOnly) {
            // With a start position of 0, rfind can match only at the very beginning, so a result
            // of 0 means "starts with". The rest of the line is the JSON reader's own text and may
            // vary.
            EXPECT_EQ(log.lines()[0].rfind(c.line, 0), 0u) << log.lines()[0];
        } else {
            EXPECT_EQ(log.lines()[0], c.line);
        }
    }
}

// The counterpart of the boundary case that nests exactly to the limit. The message must point to
// the node that is one level too deep, not to the top of the chain.
TEST(LayoutDocumentTest, NodesNestedPastTheLimitAreRefusedAtTheFirstTooDeepNode) {
    // With the limit of 32 this makes 33 nodes. Each node and each list adds a JSON level, so the
    // deepest node is at level 67, still under the 100 that the general depth check allows. That
    // check would otherwise answer first, with a different message.
    const int depth = LayoutDocument::kMaxNodeDepth + 1;
    std::string path = "nodes[0]";
    // Level 1 is "nodes[0]" itself, so counting starts at 2, and 33 levels add ".children[0]" 32
    // times.
    for (int level = 2; level <= depth; ++level) {
        path += ".children[0]";
    }
    testsupport::LogCapture log;
    EXPECT_EQ(LayoutDocument::parse(document(nestedNodes(depth)), "deep.csb"), nullptr);
    // The 32 in the text is written out while the depth comes from the constant, so changing the
    // limit means changing this line too.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"deep.csb: " + path +
                                                    ": nodes nested deeper than 32 levels"});
}

// Names may repeat under different parents, so callers depend on which match is returned. A search
// level by level would give the second "Icon" here, the one nearer to the root.
TEST(LayoutDocumentTest, FindNodeSearchesDepthFirstFromTheRoot) {
    // "Icon" appears inside the first subtree and again, later, at the top level: the depth-first
    // search must reach the nested one first.
    const auto layout = parseQuietly(R"({"version": 1, "name": "Screen",
        "designSize": {"width": 640, "height": 1136}, "nodes": [
          {"kind": "Node", "name": "Panel", "children": [
            {"kind": "Node", "name": "Row", "children": [{"kind": "Node", "name": "Icon", "tag": 1}]}]},
          {"kind": "Node", "name": "Icon", "tag": 2}]})");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->findNode("Icon"), nullptr);
    // The tags exist just to tell the two nodes of one name apart: 1 is the nested one, 2 the one
    // at the top level.
    EXPECT_EQ(layout->findNode("Icon")->tag, 1);
    EXPECT_EQ(layout->findNode("Icon")->path, "nodes[0].children[0].children[0]");
    // Addresses are compared: the root takes part in the search under its own name, and the result
    // is the document's node, not a copy.
    EXPECT_EQ(layout->findNode("Screen"), &layout->getRoot());
    // A name that is not there gives null without a word in the log, and so does the empty name.
    EXPECT_EQ(layout->findNode("Missing"), nullptr);
    EXPECT_EQ(layout->findNode(""), nullptr);
    // Without a "timeline" field the flag is false and the pointer null, so either can be tested
    // before use.
    EXPECT_FALSE(layout->hasTimeline());
    EXPECT_EQ(layout->getTimeline(), nullptr);
}

// Goes through the three outcomes of loading by path: read, read but refused, and not readable.
// The last two both give null, so only the log line tells them apart.
TEST(LayoutDocumentTest, LoadFileReadsAFileAndNamesItInLogLines) {
    testsupport::TempDirectory temp;
    {
        // The inner block closes the stream and so writes out its buffer before the file is
        // loaded. Binary mode keeps line ends as they are in the text on every platform.
        std::ofstream out(temp.file("Good.csb"), std::ios::binary);
        out << kFullLayout;
    }
    {
        std::ofstream out(temp.file("Bad.csb"), std::ios::binary);
        // 256 is one above the highest opacity, so the file is valid JSON and fails only on the
        // layout rules.
        out << document(R"([{"kind": "Node", "opacity": 256}])");
    }
    // One capture spans all the loads below. It is checked as empty after the good file, so the
    // two lines at the end belong to the two failures.
    testsupport::LogCapture log;

    const auto good = LayoutDocument::loadFile(temp.file("Good.csb"));
    ASSERT_NE(good, nullptr);
    // The source name is the path just as it was passed in, and it opens the log lines of a
    // refused file.
    EXPECT_EQ(good->getSourceName(), temp.file("Good.csb"));
    EXPECT_NE(good->findNode("CBoxMusic"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(LayoutDocument::loadFile(temp.file("Bad.csb")), nullptr);
    EXPECT_EQ(LayoutDocument::loadFile(temp.file("Missing.csb")), nullptr);
    // The lines come in the order of the loads. The missing file's line has no place inside the
    // JSON, since nothing was read.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               temp.file("Bad.csb") + ": nodes[0].opacity: 256 is outside 0..255",
                               temp.file("Missing.csb") + ": cannot read the file"}));
}

// Loads one path repeatedly while its text changes from valid to different to refused. Each stage
// relies on the file the previous one left, so their order matters.
TEST(LayoutDocumentTest, AFileIsParsedAgainOnceItsTextChanges) {
    // A popup loads its layout each time it opens; what is kept of a file must follow it.
    testsupport::TempDirectory temp;
    const std::string path = temp.file("Popup.csb");
    // Replaces the whole file; truncating keeps no tail of a longer earlier text. The stream
    // closes when the lambda returns, so the next load sees the complete file.
    auto rewrite = [&path](const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    };
    rewrite(document(R"([{"kind": "Node", "name": "First"}])"));
    const auto first = LayoutDocument::loadFile(path);
    // Loaded while the first document is still held, so the two addresses can be compared. Were
    // the first already freed, a new one might get the same address.
    const auto again = LayoutDocument::loadFile(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(first.get(), again.get()) << "each load gives a document of its own";
    // The second load of an unchanged file must be as complete as the first, not an empty or
    // emptied document.
    EXPECT_NE(again->findNode("First"), nullptr);

    rewrite(document(R"([{"kind": "Node", "name": "Second"}])"));
    // The load follows the rewrite at once, so the change has to be noticed without a pause
    // between them. The old name must be gone as well as the new one present, which rules out both
    // a stale document and a merged one.
    const auto changed = LayoutDocument::loadFile(path);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->findNode("First"), nullptr);
    EXPECT_NE(changed->findNode("Second"), nullptr);

    rewrite(document(R"([{"kind": "Node", "opacity": 256}])"));
    // Made only now, so the count of 2 below comes from these two loads alone.
    testsupport::LogCapture log;
    // This path has been read well before, yet the text it holds now decides: the earlier document
    // must not be handed out in place of a refusal.
    EXPECT_EQ(LayoutDocument::loadFile(path), nullptr);
    EXPECT_EQ(LayoutDocument::loadFile(path), nullptr);
    EXPECT_EQ(log.lines().size(), 2u) << "a broken file is refused, and said, every time";
}

} // namespace
