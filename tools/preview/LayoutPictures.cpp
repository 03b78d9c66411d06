// LayoutPictures: every layout through the real loader and renderer at the design size.
#include "LayoutPictures.h"

#include "LayoutVariants.h"
#include "PreviewResources.h"
#include "PreviewTarget.h"
#include "StackedTextFinder.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimelineAction.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace preview {

namespace {

// Draws each layout in kLayouts to PNG files at one fixed screen size. writeAll() asks
// LayoutVariants about each layout: one without variants is drawn once by writeWhole(), the others
// once per variant by writeVariant(). Both call build() inside the target's callback to put a
// background and the loaded root into the scene, and variants are then staged and posed on their
// timeline. Texts drawn over each other are reported on stderr but do not change the result. A
// failed picture makes the result false, and the rest are still attempted.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 1136;
constexpr engine::Color4B kBackground{30, 34, 44, 255};

std::string stem(const std::string& layout) {
    // Drops the directory and the last extension, so "ui/Main.x" becomes "Main". Layouts therefore
    // need different stems to get separate pictures.
    return std::filesystem::path(layout).stem().string();
}

} // namespace

LayoutPictures::LayoutPictures(std::string outputDirectory)
    : m_outputDirectory(std::move(outputDirectory)) {}

bool LayoutPictures::writeAll() const {
    // One target serves all the pictures, since they share one size.
    PreviewTarget target(kScreenWidth, kScreenHeight);
    if (!target.ready()) {
        return false;
    }
    bool good = true;
    for (const char* layout : kLayouts) {
        const LayoutVariants variants = LayoutVariants::of(layout);
        if (variants.empty()) {
            // The call comes before && so that an earlier failure does not skip this picture.
            good = writeWhole(target, layout) && good;
            continue;
        }
        for (const LayoutVariant& variant : variants.all()) {
            good = writeVariant(target, layout, variants, variant) && good;
        }
    }
    return good;
}

bool LayoutPictures::writeWhole(PreviewTarget& target, const std::string& layout) const {
    const std::string picture = stem(layout) + ".png";
    return target.shoot(m_outputDirectory + "/" + picture, [&](engine::Scene* scene) {
        engine::Node* root = build(layout, scene);
        if (root == nullptr) {
            return false;
        }
        warnAboutStackedTexts(picture, root);
        return true;
    });
}

bool LayoutPictures::writeVariant(PreviewTarget& target, const std::string& layout,
                                  const LayoutVariants& variants,
                                  const LayoutVariant& variant) const {
    const std::string picture = LayoutVariants::pictureName(layout, variant.name);
    // A variant with a node or its range missing is still drawn, as far as it goes, but counts
    // as a failure.
    bool staged = true;
    // The callback returns true even when a node is missing, so that failure travels out through
    // staged, which is captured by reference and read after shoot() has returned.
    const bool written = target.shoot(m_outputDirectory + "/" + picture, [&](engine::Scene* scene) {
        engine::Node* root = build(layout, scene);
        if (root == nullptr) {
            return false;
        }
        for (const std::string& name : variants.show(root, variant)) {
            std::fprintf(stderr, "fusecell-preview: %s has no node %s\n", layout.c_str(),
                         name.c_str());
            staged = false;
        }
        // pose() stands to the left of && so that it still runs when a node was missing.
        staged = pose(layout, root, variant.name) && staged;
        // Comes after show() and pose(), so that the check meets the tree as staged for this
        // variant and not as loaded.
        warnAboutStackedTexts(picture, root);
        return true;
    });
    return staged && written;
}

engine::Node* LayoutPictures::build(const std::string& layout, engine::Node* parent) {
    // Added ahead of the root, as the backdrop of the layout.
    parent->addChild(engine::LayerColor::create(kBackground));
    engine::Node* root = engine::LayoutLoader::createNode(
        layout, {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
    if (root == nullptr) {
        std::fprintf(stderr, "fusecell-preview: %s did not load\n", layout.c_str());
        return nullptr;
    }
    parent->addChild(root);
    return root;
}

bool LayoutPictures::pose(const std::string& layout, engine::Node* root, const std::string& range) {
    engine::LayoutTimelineAction* timeline = engine::LayoutLoader::createTimeline(layout);
    const engine::LayoutAnimation* animation =
        timeline != nullptr ? timeline->getTimeline().findAnimation(range) : nullptr;
    // Covers a missing timeline as well as a missing range, since animation is null in both cases.
    // Past this test, timeline is not null either.
    if (animation == nullptr) {
        std::fprintf(stderr, "fusecell-preview: %s has no timeline range %s\n", layout.c_str(),
                     range.c_str());
        return false;
    }
    // The variant's name is also the name of its range, and the picture shows the range's first
    // frame: one that starts at frame 30 is held at frame 30.
    timeline->gotoFrameAndPause(animation->startFrame);
    root->runAction(timeline);
    return true;
}

void LayoutPictures::warnAboutStackedTexts(const std::string& picture, engine::Node* root) {
    for (const StackedTextFinder::Overlap& overlap : StackedTextFinder::find(root)) {
        std::fprintf(stderr, "fusecell-preview: %s: %s and %s are drawn over each other\n",
                     picture.c_str(), overlap.first.c_str(), overlap.second.c_str());
    }
}

} // namespace preview
