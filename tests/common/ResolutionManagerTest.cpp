// Screen metrics against the worked values of the standard screens, and the window helpers.
#include "common/ResolutionManager.h"

#include "engine/scene/Director.h"

#include <gtest/gtest.h>

namespace {

// The director is shared by the whole test program, so it is reset on both sides of a case. A
// frame size or design resolution left behind would change the metrics of the next case.
class ResolutionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::shared().reset(); }
    void TearDown() override { engine::Director::shared().reset(); }

    // A window of that many pixels, shown with the fixed-height design resolution.
    ResolutionManager& metricsFor(float pixelWidth, float pixelHeight) {
        // The screen is set up first and the standard size last, on the shared manager. A later
        // call therefore changes what an earlier returned reference reads, which is why the cases
        // check one screen completely before measuring the next.
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({pixelWidth, pixelHeight});
        director.setDesignResolutionSize({640, 1136}, engine::ResolutionPolicy::eFixedHeight);
        ResolutionManager* metrics = ResolutionManager::getInstance();
        metrics->setStandarResolution({640, 1136});
        return *metrics;
    }
};

TEST_F(ResolutionManagerTest, WorkedValuesOfTheCommonScreens) {
    struct Case {
        const char* screen;
        float pixelWidth;
        float pixelHeight;
        float visibleWidth;
        float ratio;
        float scale;
        float notch;
        int cell;
    };
    // With the height fixed at 1136, 1080 x 1920 shows 1080 * 1136 / 1920 = 639 units of width.
    // Its ratio is 1920 / 1080 = 1.7778 and its scale 1.775 / 1.7778 = 0.9984. For 3:4 the same
    // division gives 1.33, and the expected 1.0 shows the cap. On 9:19.5 the cell is 97 * 0.8192 =
    // 79.46, expected as 80, so it is rounded up.
    const Case cases[] = {
        {"9:16", 1080, 1920, 639.0f, 1.7778f, 0.9984f, 0.74f, 97},
        {"9:19.5", 1080, 2340, 524.31f, 2.1667f, 0.8192f, 104.44f, 80},
        {"3:4", 1536, 2048, 852.0f, 1.3333f, 1.0f, 0.0f, 97},
        {"standard", 640, 1136, 640.0f, 1.775f, 1.0f, 0.0f, 97},
    };
    for (const Case& c : cases) {
        const ResolutionManager& metrics = metricsFor(c.pixelWidth, c.pixelHeight);
        EXPECT_NEAR(metrics.getWinSize().width, c.visibleWidth, 0.01f) << c.screen;
        EXPECT_FLOAT_EQ(metrics.getWinSize().height, 1136.0f) << c.screen;
        EXPECT_NEAR(metrics.getStandardScreenRatio(), 1.775f, 1e-5f) << c.screen;
        EXPECT_NEAR(metrics.getCurrentScreenRatio(), c.ratio, 1e-4f) << c.screen;
        EXPECT_NEAR(metrics.getScaleRatio(), c.scale, 1e-4f) << c.screen;
        EXPECT_NEAR(metrics.getNotchHeight(), c.notch, 0.01f) << c.screen;
        EXPECT_EQ(metrics.getCellSize(), c.cell) << c.screen;
        // The cell ratio comes from the rounded cell: 80 / 97 = 0.8247 on 9:19.5, not the 0.8192
        // of the screen scale.
        EXPECT_FLOAT_EQ(metrics.getScaleCellRatio(), static_cast<float>(c.cell) / 97.0f)
            << c.screen;
    }
}

TEST_F(ResolutionManagerTest, WindowHelpersRemoveTheNotchAndStayPortrait) {
    metricsFor(1080, 2340);
    const float notch = ResolutionManager::getInstance()->getNotchHeight();
    EXPECT_NEAR(CLDWinSize().width, 524.31f, 0.01f);
    EXPECT_NEAR(CLDWinSize().height, 1136.0f - notch, 1e-3f);
    EXPECT_NEAR(CLDWinCenter().y, (1136.0f - notch) / 2.0f, 1e-3f);
    EXPECT_NEAR(CLDWinPos(0.5f, 0.25f).x, 524.31f / 2.0f, 0.01f);
    EXPECT_NEAR(CLDWinPos(0.5f, 0.25f).y, (1136.0f - notch) / 4.0f, 1e-3f);

    // A landscape window: still the shorter side as width.
    metricsFor(2048, 1536);
    // At fixed height this window is 1514.67 wide and 1136 high. The helpers swap the two sides,
    // and no notch is taken off.
    EXPECT_EQ(ResolutionManager::getInstance()->getNotchHeight(), 0.0f);
    EXPECT_NEAR(CLDWinSize().width, 1136.0f, 1e-3f);
    EXPECT_NEAR(CLDWinSize().height, 2048.0f * 1136.0f / 1536.0f, 0.01f);
}

} // namespace
