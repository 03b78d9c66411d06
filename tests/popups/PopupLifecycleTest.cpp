// What the four popups share: each loads its layout around its centre, finds its panel and
// background, opens and closes with the shared animations in half a second each, and leaves
// the popup stack at the moment its kind does.
#include "common/GameManager.h"
#include "popups/PopupChance.h"
#include "popups/PopupGameover.h"
#include "popups/PopupPause.h"
#include "popups/PopupPlayOn.h"
#include "popups/PopupTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class PopupLifecycleTest : public popuptest::PopupTest {};

TEST_F(PopupLifecycleTest, EachPopupOpensAndClosesInHalfASecondAndLeavesTheStackInItsTurn) {
    GameManager::getInstance()->tutorialDone = true;
    const struct {
        const char* name;
        std::function<BasePopup*()> open;
        ePopupType type;
        const char* closeButton;
        // Whether it leaves the stack as its closing starts, or only when it removes itself.
        bool leavesAtHide;
    } cases[] = {
        {"pause", [this] { return open<PopupPause>(); }, ePopupPause, "BtnResume", false},
        {"play on", [this] { return open<PopupPlayOn>(); }, ePopupPlayOn, "BtnNo", true},
        {"game over", [this] { return open<PopupGameover>(); }, ePopupGameover, "BtnReplay", true},
        {"chance", [this] { return open<PopupChance>(); }, ePopupChance, "BtnNo", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BasePopup* popup = test.open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPopupType(), test.type);
        EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), test.type);
        engine::Node* root = popup->getRootNode();
        engine::Node* body = popup->getBodyNode();
        engine::Node* background = popup->getBackgroundNode();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(root->getParent(), popup);
        EXPECT_FLOAT_EQ(root->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(root->getAnchorPoint().y, 0.5f);
        EXPECT_EQ(body->getName(), "NdoCenter");
        EXPECT_EQ(background->getName(), "ImgBg");
        EXPECT_EQ(body->getOpacity(), 0);
        EXPECT_FLOAT_EQ(body->getScale(), 0.5f);
        EXPECT_EQ(background->getOpacity(), 0);

        advance(0.5);
        EXPECT_EQ(body->getOpacity(), 255);
        EXPECT_FLOAT_EQ(body->getScale(), 1.0f);
        EXPECT_EQ(background->getOpacity(), BasePopup::kBackgroundOpacity);

        tap(popup, test.closeButton);
        EXPECT_FALSE(popup->isShowing());
        EXPECT_EQ(PopupManager::getInstance()->size(), test.leavesAtHide ? 0u : 1u);
        step(29);
        EXPECT_TRUE(isOpen(popup));
        EXPECT_GT(body->getOpacity(), 0);
        step();
        EXPECT_FALSE(isOpen(popup));
        EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
        step();
        clearEvents();
    }
}

} // namespace
