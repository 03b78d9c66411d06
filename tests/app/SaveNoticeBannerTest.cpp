// The note on the game screen while the game is not being saved: along the bottom edge, clear
// of the board and the waiting pieces, and on whatever scene runs.
#include "app/SaveNoticeBanner.h"

#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameLayer.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIWaitingCardArea.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

class SaveNoticeBannerTest : public gametest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        startGame();
        settle();
    }
    void TearDown() override {
        banner.show("");
        GameScreenTest::TearDown();
    }

    // The lowest point in world space of anything with a size below `node`.
    static float lowestPointUnder(const engine::Node* node) {
        float lowest = std::numeric_limits<float>::max();
        const engine::Size size = node->getContentSize();
        if (size.width > 0.0f && size.height > 0.0f && node->isVisible()) {
            for (const engine::Vec2& corner :
                 {engine::Vec2(0.0f, 0.0f), engine::Vec2(size.width, 0.0f),
                  engine::Vec2(0.0f, size.height), engine::Vec2(size.width, size.height)}) {
                lowest = std::min(lowest, node->convertToWorldSpace(corner).y);
            }
        }
        for (const engine::Node* child : node->getChildren()) {
            lowest = std::min(lowest, lowestPointUnder(child));
        }
        return lowest;
    }

    SaveNoticeBanner banner;
};

TEST_F(SaveNoticeBannerTest, ShowsTheReasonAlongTheBottomClearOfTheBoardAndThePieces) {
    banner.show("Not saving: no space left on device");
    engine::Node* note = banner.node();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getParent(), engine::Director::shared().getRunningScene());
    EXPECT_EQ(note->convertToWorldSpace(engine::Vec2()).y, 0.0f);
    const float top = note->convertToWorldSpace(engine::Vec2(0.0f, SaveNoticeBanner::kHeight)).y;
    EXPECT_LE(top, lowestPointUnder(layer->getBoard()));
    const float holdsBottom = lowestPointUnder(layer->getWaitingArea());
    EXPECT_LE(top, holdsBottom);
    // The waiting pieces sit low on the screen: the comparison above is with something there.
    EXPECT_LT(holdsBottom, 4.0f * SaveNoticeBanner::kHeight);
    ASSERT_EQ(note->getChildrenCount(), 1u) << "no text on the note";
    const auto* text = dynamic_cast<const engine::Label*>(note->getChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Not saving: no space left on device");
}

TEST_F(SaveNoticeBannerTest, FollowsANewSceneAndGoesWhenSavingIsBack) {
    banner.show("Not saving: no space left on device");
    startGame();
    step();
    banner.show("Not saving: no space left on device");
    ASSERT_NE(banner.node(), nullptr);
    EXPECT_EQ(banner.node()->getParent(), engine::Director::shared().getRunningScene());
    EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildByName(SaveNoticeBanner::kName),
              banner.node());

    banner.show("");
    EXPECT_EQ(banner.node(), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildByName(SaveNoticeBanner::kName),
              nullptr);
}

} // namespace
