// The five committed screen layouts under res/: each reads and builds with the game's search
// paths and sprite sheets without a missing picture or font, holds every node the game looks up
// exactly once and of the kind the game's code needs, and the chance popup's timeline has the
// three ranges its popup plays, each animating only its own variant.
#include "NodeTestSupport.h"
#include "engine/base/Rect.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextBMFont.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using engine::LayoutDocument;
using engine::LayoutLoader;
using engine::LayoutNodeDesc;
using engine::LayoutNodeKind;
using engine::Node;

// Reads the committed layouts, builds them into the running scene, and compares both the file's
// description and the built tree with the tables below. The fixture sets the resource root, search
// paths and sprite sheets before a test starts, so a bare name such as MainScene.csb is enough to
// load a layout. The root is found by going up three levels from this source file, past its own
// name, engine and tests, so the tests need the source tree in place when they run.
const std::filesystem::path kRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

// The game's resource search paths and sprite sheets, in start-up order.
const char* const kSearchPaths[] = {"res",          "res/Block", "res/Common", "res/Font",
                                    "res/GamePlay", "res/Pause", "res/PlayOn", "res/Particle"};
const char* const kSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                               "res/pause.plist", "res/gameplay.plist"};

// Layouts listed here are checked for design size, pictures and fonts. The nodes that must exist
// in them are listed separately in kRequired.
const char* const kScreens[] = {"MainScene.csb", "GameoverLayer.csb", "PlayOnLayer.csb",
                                "ChanceLayer.csb", "PauseLayer.csb"};

// One lookup to check. The name has to be unique within its own file only: NdoCenter, for example,
// appears in four of them.
struct RequiredNode {
    const char* file;
    const char* name;
    LayoutNodeKind kind;
};

// Short aliases that keep the table below readable. A kind used there also needs its own case in
// isBuiltAs.
constexpr LayoutNodeKind kNode = LayoutNodeKind::eNode;
constexpr LayoutNodeKind kSprite = LayoutNodeKind::eSprite;
constexpr LayoutNodeKind kImage = LayoutNodeKind::eImageView;
constexpr LayoutNodeKind kButton = LayoutNodeKind::eButton;
constexpr LayoutNodeKind kCheckBox = LayoutNodeKind::eCheckBox;
constexpr LayoutNodeKind kText = LayoutNodeKind::eTextBMFont;

// Every node the game screen, the score overlay and the four popups find by name.
const RequiredNode kRequired[] = {
    {"MainScene.csb", "SprBoardBot", kSprite},     {"MainScene.csb", "SprBoardTop", kSprite},
    {"MainScene.csb", "SprHoldLeft", kSprite},     {"MainScene.csb", "SprHoldCenter", kSprite},
    {"MainScene.csb", "SprHoldRight", kSprite},    {"MainScene.csb", "NdoTop", kNode},
    {"MainScene.csb", "NdoBoard", kNode},          {"MainScene.csb", "NdoBoardMiddle", kNode},
    {"MainScene.csb", "SprBgTutorial", kSprite},   {"MainScene.csb", "NdoQueue", kNode},
    {"MainScene.csb", "NdoBonus", kNode},          {"MainScene.csb", "BtnPause", kButton},
    {"MainScene.csb", "TxtTempScore", kText},      {"MainScene.csb", "TxtHiScore", kText},
    {"MainScene.csb", "SprHiScore", kSprite},      {"MainScene.csb", "SprGiftBg", kSprite},

    {"GameoverLayer.csb", "NdoCenter", kNode},     {"GameoverLayer.csb", "ImgBg", kImage},
    {"GameoverLayer.csb", "TxtTempScore", kText},  {"GameoverLayer.csb", "TxtHighScore", kText},
    {"GameoverLayer.csb", "ImgCup", kImage},       {"GameoverLayer.csb", "ImgHighScore", kImage},
    {"GameoverLayer.csb", "BtnReplay", kButton},   {"GameoverLayer.csb", "BtnRate", kButton},
    {"GameoverLayer.csb", "BtnShare", kButton},    {"GameoverLayer.csb", "BtnLeaderBoard", kButton},

    {"PlayOnLayer.csb", "NdoCenter", kNode},       {"PlayOnLayer.csb", "ImgBg", kImage},
    {"PlayOnLayer.csb", "BtnPlayOn", kButton},     {"PlayOnLayer.csb", "BtnNo", kButton},
    {"PlayOnLayer.csb", "TxtScore", kText},        {"PlayOnLayer.csb", "ImgTimer", kImage},

    {"ChanceLayer.csb", "NdoCenter", kNode},       {"ChanceLayer.csb", "ImgBg", kImage},
    {"ChanceLayer.csb", "BtnWatchAds", kButton},   {"ChanceLayer.csb", "BtnTryIt", kButton},
    {"ChanceLayer.csb", "BtnNo", kButton},         {"ChanceLayer.csb", "TxtDescriptionGold", kText},
    {"ChanceLayer.csb", "TxtDescription6", kText}, {"ChanceLayer.csb", "TxtDescriptionLine", kText},
    {"ChanceLayer.csb", "NdoBlock6", kNode},       {"ChanceLayer.csb", "NdoBlockGold", kNode},
    {"ChanceLayer.csb", "NdoBlockLine", kNode},    {"ChanceLayer.csb", "NdoTutGold", kNode},

    {"PauseLayer.csb", "NdoCenter", kNode},        {"PauseLayer.csb", "ImgBg", kImage},
    {"PauseLayer.csb", "BtnResume", kButton},      {"PauseLayer.csb", "BtnReplay", kButton},
    {"PauseLayer.csb", "BtnRate", kButton},        {"PauseLayer.csb", "BtnGooglePlay", kButton},
    {"PauseLayer.csb", "CBoxMusic", kCheckBox},    {"PauseLayer.csb", "CBoxSound", kCheckBox},
    {"PauseLayer.csb", "CBoxVibrate", kCheckBox},
};

// Whether the built node is the engine node the game's code casts it to.
bool isBuiltAs(const Node& node, LayoutNodeKind kind) {
    switch (kind) {
    case LayoutNodeKind::eNode:
        // An exact type comparison, because the other node classes derive from Node and a cast
        // would accept them too. A button in place of NdoTop must fail here.
        return typeid(node) == typeid(Node);
    case LayoutNodeKind::eSprite:
        // From here on a cast is enough, so a class derived from the expected one is accepted as
        // well.
        return dynamic_cast<const engine::Sprite*>(&node) != nullptr;
    case LayoutNodeKind::eImageView:
        return dynamic_cast<const engine::ImageView*>(&node) != nullptr;
    case LayoutNodeKind::eButton:
        return dynamic_cast<const engine::Button*>(&node) != nullptr;
    case LayoutNodeKind::eCheckBox:
        return dynamic_cast<const engine::CheckBox*>(&node) != nullptr;
    case LayoutNodeKind::eTextBMFont:
        return dynamic_cast<const engine::TextBMFont*>(&node) != nullptr;
    default:
        // A kind without a case fails the check instead of passing unexamined.
        return false;
    }
}

// Counts the given node and its whole subtree. A plain search stops at its first match and so
// could not reveal a duplicate name.
int countNamed(const Node& node, const std::string& name) {
    int count = node.getName() == name ? 1 : 0;
    for (const Node* child : node.getChildren()) {
        count += countNamed(*child, name);
    }
    return count;
}

// Looks strictly below the given node: its own name is not compared, so a caller that wants to
// include it must test it separately.
bool isBelow(const LayoutNodeDesc& desc, const std::string& name) {
    for (const LayoutNodeDesc& child : desc.children) {
        if (child.name == name || isBelow(child, name)) {
            return true;
        }
    }
    return false;
}

// True when the log line reports a picture or font the build went without.
bool reportsMissingAsset(const std::string& line) {
    // Matches on the wording of the log, so these two phrases have to stay in step with the
    // messages the engine writes for missing assets.
    return line.find("not found") != std::string::npos || line.find("cannot") != std::string::npos;
}

class ScreenLayoutFilesTest : public nodetest::NodeTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the settings made here lie
        // within its lifetime.
        NodeTest::SetUp();
        // Remembered before the change because FileUtils is shared: without restoring it, later
        // tests would go on looking in this root.
        m_savedRoot = engine::FileUtils::shared().getResourceRoot();
        engine::FileUtils::shared().setResourceRoot(kRoot.string());
        engine::FileUtils::shared().setSearchPaths(
            std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
        for (const char* sheet : kSheets) {
            // A fatal failure in SetUp makes GoogleTest skip the test body, so a sheet that does
            // not load is reported once by name and not as many missing pictures.
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }

    void TearDown() override {
        engine::FileUtils::shared().setResourceRoot(m_savedRoot);
        NodeTest::TearDown();
    }

    // The file's tree at the design size, kept alive by the running scene.
    Node* build(const LayoutDocument& document) {
        // Trees from earlier calls in the same test stay in the scene, so checks have to start at
        // the returned root and not at the scene. The returned pointer owns nothing.
        Node* root = LayoutLoader::createNode(document);
        scene->addChild(root);
        return root;
    }

private:
    std::string m_savedRoot;
};

TEST_F(ScreenLayoutFilesTest, EveryScreenBuildsWithAllItsPicturesAndFonts) {
    for (const char* file : kScreens) {
        SCOPED_TRACE(file);
        // A new capture for each file, opened before the load, so the lines cover both reading and
        // building and belong to this layout alone.
        testsupport::LogCapture log;
        const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(file);
        ASSERT_NE(document, nullptr);
        // Whole numbers of this size are exact in float, so plain equality works. The popup test
        // below relies on the same 640 by 1136.
        EXPECT_EQ(document->getDesignSize().width, 640.0f);
        EXPECT_EQ(document->getDesignSize().height, 1136.0f);
        ASSERT_NE(build(*document), nullptr);
        // Other log lines are allowed; only those that report a missing picture or font fail the
        // test.
        for (const std::string& line : log.lines()) {
            EXPECT_FALSE(reportsMissingAsset(line)) << line;
        }
    }
}

TEST_F(ScreenLayoutFilesTest, EveryLookedUpNodeExistsOnceWithTheKindTheGameNeeds) {
    for (const RequiredNode& required : kRequired) {
        SCOPED_TRACE(std::string(required.file) + " " + required.name);
        // The layout is read and built again for each row, so one row's result does not depend on
        // another's.
        const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(required.file);
        ASSERT_NE(document, nullptr);
        const LayoutNodeDesc* desc = document->findNode(required.name);
        ASSERT_NE(desc, nullptr);
        // Comparing the kinds' names instead of the enum values makes a failure print readable
        // text.
        EXPECT_STREQ(LayoutDocument::kindName(desc->kind), LayoutDocument::kindName(required.kind));

        Node* root = build(*document);
        // Checked before the lookup below, since with two nodes of the same name it would be
        // unclear which one the lookup returned.
        EXPECT_EQ(countNamed(*root, required.name), 1);
        const Node* node = LayoutLoader::findNodeByName(root, required.name);
        ASSERT_NE(node, nullptr);
        // The kind in the file was checked above. This checks the object made from it, which could
        // still be of another class.
        EXPECT_TRUE(isBuiltAs(*node, required.kind));
    }
}

TEST_F(ScreenLayoutFilesTest, PopupBodiesSitAtTheScreenCentreOverADimmedScreen) {
    const engine::Rect screen(0.0f, 0.0f, 640.0f, 1136.0f);
    for (const char* file :
         {"GameoverLayer.csb", "PlayOnLayer.csb", "ChanceLayer.csb", "PauseLayer.csb"}) {
        SCOPED_TRACE(file);
        const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(file);
        ASSERT_NE(document, nullptr);
        Node* root = build(*document);
        // The opening animation scales the body about its origin: it must be the centre.
        const Node* body = LayoutLoader::findNodeByName(root, "NdoCenter");
        ASSERT_NE(body, nullptr);
        // Half of the design size: 640 / 2 is 320 and 1136 / 2 is 568.
        EXPECT_EQ(body->getPosition(), engine::Vec2(320.0f, 568.0f));
        const Node* dim = LayoutLoader::findNodeByName(root, "ImgBg");
        ASSERT_NE(dim, nullptr);
        // Two opposite corners are enough, because the box is an upright rectangle: if it holds
        // (0, 0) and (640, 1136), it holds the whole screen between them.
        const engine::Rect covered = dim->getBoundingBox();
        EXPECT_TRUE(covered.containsPoint({screen.getMinX(), screen.getMinY()}));
        EXPECT_TRUE(covered.containsPoint({screen.getMaxX(), screen.getMaxY()}));
    }
}

TEST_F(ScreenLayoutFilesTest, ChanceTryButtonStartsHiddenBecauseOnlyTheTutorialShowsIt) {
    const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile("ChanceLayer.csb");
    ASSERT_NE(document, nullptr);
    Node* root = build(*document);
    const Node* tryIt = LayoutLoader::findNodeByName(root, "BtnTryIt");
    const Node* watch = LayoutLoader::findNodeByName(root, "BtnWatchAds");
    ASSERT_NE(tryIt, nullptr);
    ASSERT_NE(watch, nullptr);
    // Hidden in the file itself: nothing between building the tree and this check changes the
    // node's visibility.
    EXPECT_FALSE(tryIt->isVisible());
    EXPECT_TRUE(watch->isVisible());
    // The tutorial hand points at the watch button's place, where the try button stands in.
    EXPECT_EQ(tryIt->getPosition(), watch->getPosition());
}

TEST_F(ScreenLayoutFilesTest, ChanceTimelineAnimatesEachVariantInItsOwnRange) {
    // One timeline range with the frames it must span and the nodes it may move. Nodes below a
    // listed one count as part of the variant.
    struct Variant {
        const char* range;
        int start;
        int end;
        std::vector<std::string> nodes;
    };
    // Neighbouring ranges share a frame: gold ends at 90, where line begins, and line ends at 180,
    // where normal begins.
    const Variant variants[] = {
        {"gold", 0, 90, {"NdoBlockGold", "NdoTutGold", "TxtDescriptionGold"}},
        {"line", 90, 180, {"NdoBlockLine", "TxtDescriptionLine"}},
        {"normal", 180, 300, {"NdoBlock6", "TxtDescription6"}},
    };
    const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile("ChanceLayer.csb");
    ASSERT_NE(document, nullptr);
    const engine::LayoutTimeline* timeline = document->getTimeline();
    ASSERT_NE(timeline, nullptr);
    // An exact count, so a range added to the file has to be added to the table above too.
    EXPECT_EQ(timeline->animations.size(), 3u);

    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.range);
        const engine::LayoutAnimation* range = timeline->findAnimation(variant.range);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->startFrame, variant.start);
        EXPECT_EQ(range->endFrame, variant.end);

        // Every track that moves inside this range drives a node of this variant only.
        int tracksInRange = 0;
        for (const engine::LayoutTrack& track : timeline->tracks) {
            bool keyedInRange = false;
            // Generic so that one body can scan the five key lists whatever their key types. It
            // only ever sets the flag, so a hit in one list survives the scans of the others.
            auto scan = [&](const auto& keys) {
                for (const auto& key : keys) {
                    // Both bounds are strict because of the shared frames. A key at 90 closes gold
                    // and opens line, and counting it would blame a gold track for moving in the
                    // line range, whereas a key at 45 belongs to gold alone.
                    keyedInRange |= key.frame > variant.start && key.frame < variant.end;
                }
            };
            scan(track.position);
            scan(track.scale);
            scan(track.rotation);
            scan(track.opacity);
            scan(track.visible);
            // A track with no key strictly inside the range is not tested against this variant.
            if (!keyedInRange) {
                continue;
            }
            ++tracksInRange;
            bool inVariant = false;
            for (const std::string& name : variant.nodes) {
                const LayoutNodeDesc* owner = document->findNode(name);
                // This also checks that the table's own names exist in the file. The test ends
                // here if one does not, before the pointer is used.
                ASSERT_NE(owner, nullptr) << name;
                // A track may drive the listed node itself or something nested in it, such as a
                // child of NdoBlockGold.
                inVariant |= owner->name == track.node || isBelow(*owner, track.node);
            }
            EXPECT_TRUE(inVariant) << track.node;
        }
        // Without this, a range in which nothing is keyed would pass, since the loop would have
        // found no track to object to.
        EXPECT_GT(tracksInRange, 0);
    }
}

} // namespace
