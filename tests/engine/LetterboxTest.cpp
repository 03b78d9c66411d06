// The letterbox: where the design screen sits in windows of many shapes, and how a window
// pixel maps back to a design point through the director.
#include "engine/scene/Letterbox.h"

#include "engine/scene/Director.h"
#include "support/WindowPlacement.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Director;
using engine::Letterbox;
using engine::Size;
using engine::Vec2;

const Size kDesign{640.0f, 1136.0f};

using Placement = testsupport::WindowPlacement;

// The shared windows, and the smallest window the game allows.
std::vector<Placement> placements() {
    std::vector<Placement> all = testsupport::windowPlacements();
    all.push_back({"288x512 minimum", 288, 512, 288.0f / 640.0f, 0, 0});
    return all;
}

class LetterboxTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
};

TEST_F(LetterboxTest, TheDesignScreenIsCentredWholeAtTheLargestScaleThatFits) {
    for (const Placement& p : placements()) {
        SCOPED_TRACE(p.name);
        const Letterbox box = Letterbox::fit({p.width, p.height}, kDesign);
        EXPECT_NEAR(box.scale, p.scale, 1e-6f);
        EXPECT_FLOAT_EQ(box.origin.x, p.left);
        EXPECT_FLOAT_EQ(box.origin.y, p.top);
        // Whole and inside the window; the bars on either side differ by a pixel at most.
        const float right = p.width - (box.origin.x + box.size.width);
        const float bottom = p.height - (box.origin.y + box.size.height);
        EXPECT_GE(right, -0.5f);
        EXPECT_GE(bottom, -0.5f);
        EXPECT_LE(std::abs(right - box.origin.x), 1.0f);
        EXPECT_LE(std::abs(bottom - box.origin.y), 1.0f);
        // One of the two sides fills the window.
        EXPECT_TRUE(std::abs(box.size.width - p.width) < 0.5f ||
                    std::abs(box.size.height - p.height) < 0.5f);
    }
}

TEST_F(LetterboxTest, ALetterboxedDirectorKeepsTheDesignSizeAndMapsPixelsThroughThePlacement) {
    Director& director = Director::shared();
    director.setDesignResolutionSize(kDesign, engine::ResolutionPolicy::eFixedHeight);
    director.setLetterboxed(true);
    for (const Placement& p : placements()) {
        SCOPED_TRACE(p.name);
        director.setFrameSize({p.width, p.height});
        // The layout reads the visible size: it must not follow the window.
        EXPECT_FLOAT_EQ(director.getVisibleSize().width, 640.0f);
        EXPECT_FLOAT_EQ(director.getVisibleSize().height, 1136.0f);
        EXPECT_NEAR(director.getContentScale(), p.scale, 1e-6f);
        // The design screen's corners, as the table places them, are its corner points.
        const float right = p.left + 640.0f * p.scale;
        const float bottom = p.top + 1136.0f * p.scale;
        const Vec2 topLeft = director.convertFramePointToDesign({p.left, p.top});
        const Vec2 bottomRight = director.convertFramePointToDesign({right, bottom});
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 1136.0f, 1e-3f);
        EXPECT_NEAR(bottomRight.x, 640.0f, 1e-2f);
        EXPECT_NEAR(bottomRight.y, 0.0f, 1e-2f);
        // A pixel in a bar is no point of the screen, so no cell and no button can take it.
        if (p.left > 0.0f) {
            EXPECT_LT(director.convertFramePointToDesign({p.left - 1.0f, bottom / 2}).x, 0.0f);
            EXPECT_GT(director.convertFramePointToDesign({right + 1.0f, bottom / 2}).x, 640.0f);
        }
        if (p.top > 0.0f) {
            EXPECT_GT(director.convertFramePointToDesign({right / 2, p.top - 1.0f}).y, 1136.0f);
            EXPECT_LT(director.convertFramePointToDesign({right / 2, bottom + 1.0f}).y, 0.0f);
        }
        // The renderer's placement and the director's mapping are one and the same.
        const Vec2 design{123.0f, 456.0f};
        const Vec2 pixel = director.getLetterbox().toPixels(design);
        const Vec2 back = director.convertFramePointToDesign(pixel);
        EXPECT_NEAR(back.x, design.x, 1e-3f);
        EXPECT_NEAR(back.y, design.y, 1e-3f);
    }
}

TEST_F(LetterboxTest, WithoutTheLetterboxTheFixedHeightPolicyStillFollowsTheWindow) {
    Director& director = Director::shared();
    director.setDesignResolutionSize(kDesign, engine::ResolutionPolicy::eFixedHeight);
    director.setFrameSize({800, 600});
    EXPECT_NEAR(director.getVisibleSize().width, 800.0f * 1136.0f / 600.0f, 0.01f);
    // Switched on and off again live, as a window that starts letterboxing would.
    director.setLetterboxed(true);
    EXPECT_FLOAT_EQ(director.getVisibleSize().width, 640.0f);
    director.setLetterboxed(false);
    EXPECT_NEAR(director.getVisibleSize().width, 800.0f * 1136.0f / 600.0f, 0.01f);
    EXPECT_FLOAT_EQ(director.getLetterbox().origin.x, 0.0f);
}

TEST_F(LetterboxTest, DegenerateSizesGiveTheIdentity) {
    for (const Size& frame : {Size(0, 600), Size(800, 0), Size(-5, -5)}) {
        const Letterbox box = Letterbox::fit(frame, kDesign);
        EXPECT_FLOAT_EQ(box.scale, 1.0f);
        EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
        EXPECT_FLOAT_EQ(box.origin.y, 0.0f);
    }
}

} // namespace
