// The layout pictures: the chance popup built whole shows its three descriptions over one
// another; staged as one variant it shows that variant's nodes only, with no texts stacked; the
// other screens have no stacked texts as they are; every variant names a range of the timeline.
#include "LayoutVariants.h"

#include "PreviewResources.h"
#include "StackedTextFinder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::LayoutLoader;
using engine::Node;
using preview::LayoutVariant;
using preview::LayoutVariants;
using preview::StackedTextFinder;

// The engine's headless texture loader: pictures and fonts are read for their sizes only,
// which is all the node geometry needs.
class LayoutVariantsTest : public ::testing::Test {
protected:
    // The resource root and search paths have to be in place before the loop, because the sheets
    // are given by short names that are looked up through them. A sheet that fails to load ends
    // SetUp with a fatal failure; GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(FUSECELL_SOURCE_DIR);
        files.setSearchPaths({std::begin(preview::kSearchPaths), std::end(preview::kSearchPaths)});
        for (const char* sheet : preview::kSheets) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet));
        }
    }

    // The pool and the caches are shared by the whole process, so whatever one test loaded would
    // otherwise be found by the next. The pool is drained first, so that nodes held only by it are
    // released before the frames, fonts and textures are dropped.
    void TearDown() override {
        engine::AutoreleasePool::shared().drain();
        engine::SpriteFrameCache::shared().removeAll();
        engine::FontAtlasCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
        engine::FileUtils::shared().setSearchPaths({});
        engine::FileUtils::shared().setResourceRoot("");
    }

    // Builds a new tree on each call at a size of 640 by 1136. The returned RefPtr is what keeps
    // the tree alive for the rest of the test.
    static engine::RefPtr<Node> build(const char* layout) {
        return LayoutLoader::createNode(layout, {640.0f, 1136.0f});
    }

    // All labels carry the same string and font and so have the same size. Whether two of them
    // overlap then depends on the positions alone.
    static engine::RefPtr<Node> text(const std::string& name, float x, float y) {
        engine::TextBMFont* label = engine::TextBMFont::create("SOUND", preview::kLabelFont);
        label->setName(name);
        label->setPosition(x, y);
        return label;
    }

    // A node's own flag is not enough: a visible node under a hidden parent is not drawn. The walk
    // therefore goes from the named node through its parents up to the root and stops at the first
    // hidden one.
    static bool shown(Node* root, const std::string& name) {
        for (Node* node = LayoutLoader::findNodeByName(root, name); node != nullptr;
             node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(LayoutVariantsTest, ChancePopupBuiltWholeStacksItsDescriptions) {
    const engine::RefPtr<Node> root = build("ChanceLayer.csb");
    ASSERT_TRUE(root);
    const std::vector<StackedTextFinder::Overlap> overlaps = StackedTextFinder::find(root.get());
    // Three texts lying over one another give three pairs: gold with line, gold with 6, and line
    // with 6. The size is asserted, not merely expected, because the lines below index up to
    // element 2.
    ASSERT_EQ(overlaps.size(), 3u);
    EXPECT_EQ(overlaps[0].first, "TxtDescriptionGold");
    EXPECT_EQ(overlaps[0].second, "TxtDescriptionLine");
    EXPECT_EQ(overlaps[2].first, "TxtDescriptionLine");
    EXPECT_EQ(overlaps[2].second, "TxtDescription6");
}

TEST_F(LayoutVariantsTest, EachChanceVariantShowsOnlyItsOwnNodesAndNoStackedTexts) {
    const LayoutVariants variants = LayoutVariants::of("ChanceLayer.csb");
    ASSERT_EQ(variants.all().size(), 3u);
    for (const LayoutVariant& variant : variants.all()) {
        // show() changes visibility flags in the tree, so each variant gets a tree of its own and
        // nothing hidden for the previous variant carries over.
        const engine::RefPtr<Node> root = build("ChanceLayer.csb");
        ASSERT_TRUE(root);
        // The returned list holds names missing from the tree, so an empty one means the layout
        // really has the nodes the variants speak of.
        EXPECT_TRUE(variants.show(root.get(), variant).empty()) << variant.name;
        for (const LayoutVariant& other : variants.all()) {
            for (const std::string& name : other.nodes) {
                // Checks both directions at once: the nodes of the staged variant must be shown
                // and those of the other two hidden. A node name listed under two variants would
                // fail here, since it would have to be both.
                EXPECT_EQ(shown(root.get(), name), other.name == variant.name)
                    << variant.name << ": " << name;
            }
        }
        EXPECT_TRUE(StackedTextFinder::find(root.get()).empty()) << variant.name;
        // The parts every offer shares stay.
        for (const char* common : {"ImgPanel", "TxtTitle", "ImgShowcase", "BtnWatchAds", "BtnNo"}) {
            EXPECT_TRUE(shown(root.get(), common)) << variant.name << ": " << common;
        }
    }
}

TEST_F(LayoutVariantsTest, EveryVariantIsARangeOfItsTimeline) {
    for (const char* layout : preview::kLayouts) {
        const LayoutVariants variants = LayoutVariants::of(layout);
        // Layouts without variants are skipped, as they need no timeline for this check. For the
        // others the document and its timeline are asserted before the timeline is used.
        if (variants.empty()) {
            continue;
        }
        const auto document = engine::LayoutDocument::loadFile(layout);
        ASSERT_TRUE(document) << layout;
        ASSERT_TRUE(document->hasTimeline()) << layout;
        for (const LayoutVariant& variant : variants.all()) {
            // The variant's name doubles as the name of an animation in the layout's timeline, so
            // renaming either one alone breaks this lookup.
            EXPECT_NE(document->getTimeline()->findAnimation(variant.name), nullptr)
                << layout << ": " << variant.name;
        }
    }
}

TEST_F(LayoutVariantsTest, ScreensWithoutVariantsHaveNoStackedTexts) {
    std::size_t whole = 0;
    for (const char* layout : preview::kLayouts) {
        if (!LayoutVariants::of(layout).empty()) {
            continue;
        }
        ++whole;
        const engine::RefPtr<Node> root = build(layout);
        ASSERT_TRUE(root) << layout;
        // ADD_FAILURE does not stop the test, so one run lists every overlapping pair of every
        // such layout.
        for (const StackedTextFinder::Overlap& overlap : StackedTextFinder::find(root.get())) {
            ADD_FAILURE() << layout << ": " << overlap.first << " over " << overlap.second;
        }
    }
    // Guards against a loop that passes because it looked at nothing. The count has to be adjusted
    // when a layout without variants joins or leaves kLayouts.
    EXPECT_EQ(whole, 4u);
}

TEST_F(LayoutVariantsTest, ShowReportsTheNodesItCannotFind) {
    // The tree below holds only NdoB, so variant "a" has no node present at all and variant "b" is
    // complete.
    const LayoutVariants variants({{"a", {"NdoA", "TxtA"}}, {"b", {"NdoB"}}});
    const engine::RefPtr<Node> root = Node::create();
    Node* present = Node::create();
    present->setName("NdoB");
    root->addChild(present);
    EXPECT_EQ(variants.show(root.get(), variants.all()[0]),
              (std::vector<std::string>{"NdoA", "TxtA"}));
    EXPECT_FALSE(present->isVisible());
    // Two names are still reported although NdoB, the only node of "b", exists: the report also
    // covers NdoA and TxtA of the variant that is not shown.
    EXPECT_TRUE(variants.show(root.get(), variants.all()[1]).size() == 2u);
    // The first show() hid this node; the second must turn it back on, so the same tree can be
    // switched from one variant to another.
    EXPECT_TRUE(present->isVisible());
}

TEST_F(LayoutVariantsTest, PictureNameIsTheLayoutAndTheVariant) {
    EXPECT_EQ(LayoutVariants::pictureName("ChanceLayer.csb", "gold"), "ChanceLayer-gold.png");
}

TEST_F(LayoutVariantsTest, FinderSkipsHiddenTextsAndTextsSideBySide) {
    const engine::RefPtr<Node> root = Node::create();
    root->addChild(text("TxtA", 0.0f, 0.0f).get());
    root->addChild(text("TxtB", 10.0f, 5.0f).get());
    // One overlapping pair is reported once, not once from each side.
    ASSERT_EQ(StackedTextFinder::find(root.get()).size(), 1u);

    LayoutLoader::findNodeByName(root.get(), "TxtB")->setVisible(false);
    EXPECT_TRUE(StackedTextFinder::find(root.get()).empty());

    // Far enough apart that the rectangles do not meet.
    const engine::RefPtr<Node> apart = Node::create();
    apart->addChild(text("TxtC", 0.0f, 0.0f).get());
    apart->addChild(text("TxtD", 1000.0f, 0.0f).get());
    EXPECT_TRUE(StackedTextFinder::find(apart.get()).empty());

    // A text under a hidden parent is not shown either.
    const engine::RefPtr<Node> nested = Node::create();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->addChild(text("TxtE", 0.0f, 0.0f).get());
    nested->addChild(hidden);
    // TxtE and TxtF share the same position and TxtE's own flag stays visible, so only the hidden
    // parent keeps them from being a pair.
    nested->addChild(text("TxtF", 0.0f, 0.0f).get());
    EXPECT_TRUE(StackedTextFinder::find(nested.get()).empty());
}

} // namespace
