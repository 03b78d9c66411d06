// The game screen in windows of many shapes: the layout stays that of the design screen, and
// a drag made in window pixels lands on the cell it was aimed at, the board's corners included.
#include "common/CSBHelper.h"
#include "common/ResolutionManager.h"
#include "engine/scene/Director.h"
#include "game/GameLayer.h"
#include "support/GameScreenTest.h"
#include "support/WindowPlacement.h"
#include "views/UIGroup.h"

#include <gtest/gtest.h>

namespace {

using gametest::gameOf;

const std::vector<std::string> kEmpty(6, "......");

using Window = testsupport::WindowPlacement;

class LetterboxedGameTest : public gametest::GameScreenTest {
protected:
    // The window as the SDL platform sets it up, then the screen metrics as start-up takes them.
    void openWindow(const Window& window) {
        m_window = window;
        engine::Director& director = engine::Director::shared();
        director.setLetterboxed(true);
        director.setFrameSize({window.width, window.height});
        ResolutionManager::getInstance()->setStandarResolution({640, 1136});
    }

    // Where the player sees a design point in the window.
    engine::Vec2 pixelOf(const engine::Vec2& design) const {
        return {m_window.left + design.x * m_window.scale,
                m_window.top + (1136.0f - design.y) * m_window.scale};
    }

    // What the game gets for a mouse position in the window.
    static engine::Vec2 fromPixel(const engine::Vec2& pixel) {
        return engine::Director::shared().convertFramePointToDesign(pixel);
    }

    // The player picks up the piece of `hold`, lifts it and lets go where its first block lies
    // over cell (c, r), every position given in window pixels.
    void dragInPixels(int hold, int c, int r) {
        const engine::Vec2 grab = pixelOf(holdPoint(hold));
        touchDown(fromPixel(grab));
        UIGroup* piece = layer->getTouchedGroup();
        ASSERT_NE(piece, nullptr);
        engine::Vec2 finger = grab + engine::Vec2(0.0f, -40.0f * m_window.scale);
        touchMove(fromPixel(finger));
        advance(0.55);
        const engine::Vec2 offset = cellPoint(c, r) - piece->getWorldOriginalPositionById(0);
        finger += engine::Vec2(offset.x * m_window.scale, -offset.y * m_window.scale);
        touchMove(fromPixel(finger));
        touchUp(fromPixel(finger));
        settle();
    }

    Window m_window{};
};

TEST_F(LetterboxedGameTest, TheLayoutIsTheDesignScreensWhateverTheWindow) {
    for (const Window& window : testsupport::windowPlacements()) {
        SCOPED_TRACE(window.name);
        openWindow(window);
        EXPECT_FLOAT_EQ(ResolutionManager::getInstance()->getScaleRatio(), 1.0f);
        EXPECT_FLOAT_EQ(ResolutionManager::getInstance()->getNotchHeight(), 0.0f);
        saveGame(gameOf(kEmpty, {"1", "2", "3"}));
        startGame();
        // The top bar's score, best and pause button and the gift are on the screen.
        for (const char* name : {"BtnPause", "SprScoreBg", "SprBestBg", "SprGiftBg"}) {
            engine::Node* node = CSBHelper::seekNodeByName(layer->getRootNode(), name);
            ASSERT_NE(node, nullptr) << name;
            const engine::Size size = node->getContentSize();
            const engine::Vec2 low = node->convertToWorldSpace({0.0f, 0.0f});
            const engine::Vec2 high = node->convertToWorldSpace({size.width, size.height});
            EXPECT_GE(low.x, 0.0f) << name;
            EXPECT_GE(low.y, 0.0f) << name;
            EXPECT_LE(high.x, 640.0f) << name;
            EXPECT_LE(high.y, 1136.0f) << name;
        }
    }
}

TEST_F(LetterboxedGameTest, DragsInWindowPixelsLandOnTheCornerCellsAimedAt) {
    const int corners[4][2] = {{0, 0}, {5, 0}, {0, 5}, {5, 5}};
    for (const Window& window : testsupport::windowPlacements()) {
        openWindow(window);
        for (const auto& corner : corners) {
            const int c = corner[0];
            const int r = corner[1];
            SCOPED_TRACE(std::string(window.name) + " cell " + std::to_string(c) + "," +
                         std::to_string(r));
            saveGame(gameOf(kEmpty, {"1", "2", "3"}));
            startGame();
            dragInPixels(0, c, r);
            std::vector<std::string> expected = kEmpty;
            expected[static_cast<std::size_t>(5 - r)][static_cast<std::size_t>(c)] = '1';
            EXPECT_EQ(boardRows(), expected);
        }
    }
}

} // namespace
