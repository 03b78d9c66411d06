// The video overlay: on top of the game, deaf for the game below, countdown with and without the
// game's font, progress, pausing with the engine, and removal.
#include "host/VideoOverlay.h"

#include "HostTestSupport.h"
#include "engine/NodeTestSupport.h"
#include "engine/nodes/LayerColor.h"
#include "host/VideoPlayer.h"

#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::VideoOverlay;

// Just enough of a BMFont for the countdown: the digits on one 64 x 64 page.
std::string tinyFont() {
    // The page name must match the image file that the font test writes next to the .fnt file, and
    // the scale must match the 64 x 64 size given to that image.
    std::string font = "info face=\"Tiny\" size=20\n"
                       "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                       "page id=0 file=\"EurostileBold_0.png\"\nchars count=10\n";
    // Adding the digit to '0' gives an int, so to_string writes the character code, 48 to 57, as
    // the format needs. The glyphs stand side by side, 6 wide: digit 9 starts at x = 54 and ends
    // at 60, inside the page.
    for (int digit = 0; digit < 10; ++digit) {
        font += "char id=" + std::to_string('0' + digit) + " x=" + std::to_string(digit * 6) +
                " y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=7 page=0\n";
    }
    return font;
}

// Shared steps for the overlay tests. Each test starts its own video, because some must first
// place font files, a touch catcher or a listener.
class VideoOverlayTest : public hosttest::HostTest {
protected:
    // Installs the host in ready mode and puts a Unity Ads video on screen.
    VideoOverlay* startVideo() {
        install(AdsMode::eReady);
        AdmobHelper::getInstance()->initUnityAdsFunc();
        // In ready mode a Unity load takes 0.5 s, so after 0.6 s an ad is there to be shown.
        // Callers check the returned overlay for null before they use it.
        run(0.6);
        AdmobHelper::getInstance()->showRewardAd();
        return desktop.getVideoPlayer()->getOverlay();
    }

    // Looks for the fill among the grandchildren of the overlay, since it sits inside one of the
    // direct children. A missing fill gives -1, which cannot be mistaken for the width 0 of a bar
    // that has just started.
    float progressWidth(VideoOverlay* overlay) const {
        engine::Node* panelChild = nullptr;
        for (engine::Node* child : overlay->getChildren()) {
            if (engine::Node* fill = child->getChildByName(VideoOverlay::kProgressFillName)) {
                panelChild = fill;
            }
        }
        return panelChild != nullptr ? panelChild->getContentSize().width : -1.0f;
    }
};

TEST_F(VideoOverlayTest, SwallowsEveryTouchUntilClosedAndRemoved) {
    addGameTouchCatcher();
    tap(screenCentre());
    // Proves that the catcher does receive taps, so the unchanged count further down means that
    // the overlay swallowed them.
    EXPECT_EQ(gameTouches, 1);

    VideoOverlay* overlay = startVideo();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // The centre and three corners, one unit inside the edge, show that the overlay covers the
    // whole visible area and not just its panel.
    for (const engine::Vec2& point :
         {screenCentre(), engine::Vec2(1.0f, 1.0f), engine::Vec2(visible.width - 1.0f, 1.0f),
          engine::Vec2(1.0f, visible.height - 1.0f)}) {
        tap(point);
    }
    // A press that starts elsewhere and is released on the button is not a tap on it.
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    dispatcher.dispatchTouchBegan(0, screenCentre());
    dispatcher.dispatchTouchMoved(0, overlay->getCloseButtonCenter());
    dispatcher.dispatchTouchEnded(0, overlay->getCloseButtonCenter());
    run(0.5);
    EXPECT_EQ(gameTouches, 1);
    EXPECT_TRUE(desktop.getVideoPlayer()->isPlaying());

    tap(overlay->getCloseButtonCenter());
    run(hosttest::kFrame);
    // The overlay is looked up by name from here on, because the pointer must not be used once the
    // node has been removed.
    EXPECT_EQ(scene->getChildByName(VideoOverlay::kName), nullptr);
    tap(screenCentre());
    EXPECT_EQ(gameTouches, 2);
}

TEST_F(VideoOverlayTest, WithoutTheFontTheBarShowsTheProgress) {
    VideoOverlay* overlay = startVideo();
    ASSERT_NE(overlay, nullptr);
    // No font files were written in this test, so the overlay has to work without a label.
    EXPECT_EQ(overlay->getCountdownLabel(), nullptr);
    EXPECT_FLOAT_EQ(progressWidth(overlay), 0.0f);
    auto* closeButton =
        dynamic_cast<engine::LayerColor*>(overlay->getChildByName(VideoOverlay::kCloseButtonName));
    ASSERT_NE(closeButton, nullptr);
    const uint8_t runningOpacity = closeButton->getOpacity();

    // The countdown lasts 5 s, so this is its halfway point and the width measured here serves as
    // the yardstick: twice as wide at 5 s, and no wider after that.
    run(2.5);
    const float half = progressWidth(overlay);
    EXPECT_GT(half, 0.0f);
    EXPECT_NEAR(overlay->getRemainingSeconds(), 2.5f, 1e-3f);
    EXPECT_FALSE(overlay->isCountdownDone());
    run(2.5);
    EXPECT_TRUE(overlay->isCountdownDone());
    EXPECT_NEAR(progressWidth(overlay), 2.0f * half, 1e-2f);
    // The button lights up when closing earns the reward.
    EXPECT_GT(closeButton->getOpacity(), runningOpacity);
    run(3.0);
    EXPECT_NEAR(progressWidth(overlay), 2.0f * half, 1e-2f);
}

TEST_F(VideoOverlayTest, WithTheFontALabelCountsDown) {
    // Both files must exist before the video starts, because the label is expected as soon as the
    // overlay is there.
    nodetest::writeFile(resources.file("EurostileBold.fnt"), tinyFont());
    nodetest::writeFile(resources.file("EurostileBold_0.png"), nodetest::pngHeader(64, 64));
    VideoOverlay* overlay = startVideo();
    ASSERT_NE(overlay, nullptr);
    engine::Label* label = overlay->getCountdownLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Reward in 5");
    // The label rounds the remaining time up: 4.5 s still reads 5, 3.5 s reads 4 and 0.5 s reads
    // 1. The text changes to the earned message when nothing is left.
    run(0.5);
    EXPECT_EQ(label->getString(), "Reward in 5");
    run(1.0);
    EXPECT_EQ(label->getString(), "Reward in 4");
    run(3.0);
    EXPECT_EQ(label->getString(), "Reward in 1");
    run(0.5);
    EXPECT_EQ(label->getString(), "Reward earned");
}

TEST_F(VideoOverlayTest, TheVideoPausesWhileTheEngineIsStopped) {
    VideoOverlay* overlay = startVideo();
    ASSERT_NE(overlay, nullptr);
    run(1.0);
    engine::Director::shared().stopAnimation();
    // Ten seconds would be enough to finish the 5 s countdown if it kept running, yet the 4 s left
    // after the first second must remain.
    run(10.0);
    EXPECT_NEAR(overlay->getRemainingSeconds(), 4.0f, 1e-3f);
    engine::Director::shared().startAnimation();
    run(4.0);
    EXPECT_TRUE(overlay->isCountdownDone());
}

TEST_F(VideoOverlayTest, FollowsAWiderWindow) {
    VideoOverlay* overlay = startVideo();
    ASSERT_NE(overlay, nullptr);
    // A 2:1 window. One frame is then run so that the overlay can adapt before it is measured.
    engine::Director::shared().setFrameSize(engine::Size(2272.0f, 1136.0f));
    run(hosttest::kFrame);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // Makes sure that the visible area really is wide; otherwise the checks on size and button
    // position would prove little.
    ASSERT_GT(visible.width, 1000.0f);
    EXPECT_EQ(overlay->getContentSize(), visible);
    EXPECT_GT(overlay->getCloseButtonCenter().x, visible.width - 100.0f);
    // The button must react at its new place as well, not just be drawn there.
    tap(overlay->getCloseButtonCenter());
    run(hosttest::kFrame);
    EXPECT_FALSE(desktop.getVideoPlayer()->isPlaying());
}

TEST_F(VideoOverlayTest, UninstallTakesTheVideoDownWithoutCallbacks) {
    hosttest::RecordingAdListener listener;
    AdmobHelper::getInstance()->setListener(&listener);
    ASSERT_NE(startVideo(), nullptr);
    desktop.uninstall();
    EXPECT_EQ(scene->getChildByName(VideoOverlay::kName), nullptr);
    run(1.0);
    // Covers the whole test, from the start of the video to a second after the uninstall: the
    // listener has heard nothing.
    EXPECT_TRUE(listener.events.empty());
    // The listener is a local variable, so the helper has to let go of it before the test ends.
    AdmobHelper::getInstance()->setListener(nullptr);
}

} // namespace
