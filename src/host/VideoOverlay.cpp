// The screen of a simulated rewarded video: placeholder, countdown, progress and close button.
#include "host/VideoOverlay.h"

#include "engine/base/CreateObject.h"
#include "engine/base/Rect.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "host/OverlayText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace host {
namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Size;
using engine::Vec2;

constexpr float kPanelMaxWidth = 560.0f;
constexpr float kPanelHeight = 440.0f;
constexpr float kPanelMargin = 30.0f;
constexpr float kInset = 20.0f;
constexpr float kScreenBottom = 120.0f;
constexpr float kScreenHeight = 260.0f;
constexpr float kProgressBottom = 30.0f;
constexpr float kProgressHeight = 16.0f;
constexpr float kCloseSize = 80.0f;
constexpr float kCloseMargin = 24.0f;
// Summed frame times can stop a hair short of the duration, so 4.9999999 of 5 seconds counts as
// the end.
constexpr double kDoneTolerance = 1e-6;

const Color4B kDimColor{0, 0, 0, 235};
const Color4B kPanelColor{28, 32, 44, 255};
const Color4B kScreenColor{10, 12, 18, 255};
const Color4B kTrackColor{64, 66, 80, 255};
const Color4B kFillColor{255, 196, 0, 255};
// The close button is faint while the video runs and bright once closing earns the reward.
constexpr uint8_t kCloseOpacityRunning = 80;
constexpr uint8_t kCloseOpacityDone = 220;
// Test-card stripes: the placeholder must read as "a video plays here" without any text.
const Color4B kStripeColors[] = {
    {192, 192, 192, 255}, {192, 192, 0, 255}, {0, 192, 192, 255}, {0, 192, 0, 255},
    {192, 0, 192, 255},   {192, 0, 0, 255},   {0, 0, 192, 255},
};

// The parent holds the rectangle and the returned pointer is only for later changes. Position and
// size are in the parent's units, so scaling the panel scales its contents with it.
LayerColor* addRectangle(engine::Node* parent, const Color4B& color, float x, float y, float width,
                         float height, int z = 0) {
    LayerColor* rectangle = LayerColor::create(color, width, height);
    rectangle->setPosition(x, y);
    parent->addChild(rectangle, z);
    return rectangle;
}

} // namespace

VideoOverlay::VideoOverlay() = default;

VideoOverlay::~VideoOverlay() = default;

VideoOverlay* VideoOverlay::create(const std::string& title, float seconds) {
    return engine::createObject<VideoOverlay>(title, seconds);
}

// The build steps must come before layout and refreshCountdown, which use m_dim, m_panel,
// m_progressFill and m_closeButton without a null check.
bool VideoOverlay::init(const std::string& title, float seconds) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    // A negative length becomes 0, and such a video is done from its first refresh.
    m_duration = std::max(0.0, static_cast<double>(seconds));
    // The 1 by 1 size is provisional; layout stretches it over the screen.
    m_dim = addRectangle(this, kDimColor, 0.0f, 0.0f, 1.0f, 1.0f);
    buildPanel(title);
    buildCloseButton();
    installTouchListener();
    installKeyListener();
    layout(engine::Director::shared().getVisibleSize());
    refreshCountdown();
    return true;
}

// Builds at the full 560 width whatever the screen is, because layout later scales the panel as a
// whole.
void VideoOverlay::buildPanel(const std::string& title) {
    const float width = kPanelMaxWidth;
    m_panel = addRectangle(this, kPanelColor, 0.0f, 0.0f, width, kPanelHeight, 1);

    LayerColor* screen = addRectangle(m_panel, kScreenColor, kInset, kScreenBottom,
                                      width - 2.0f * kInset, kScreenHeight);
    // Seven stripes share 560 - 40 = 520 units, about 74.3 each.
    const float stripeWidth = screen->getContentSize().width / std::size(kStripeColors);
    for (std::size_t i = 0; i < std::size(kStripeColors); ++i) {
        // The stripes start at 78 and are 182 high, so the bottom 30% of the picture stays dark.
        addRectangle(screen, kStripeColors[i], stripeWidth * static_cast<float>(i),
                     kScreenHeight * 0.3f, stripeWidth, kScreenHeight * 0.7f);
    }

    addRectangle(m_panel, kTrackColor, kInset, kProgressBottom, width - 2.0f * kInset,
                 kProgressHeight);
    // Lies exactly over the track, one z step higher, and starts with no width; refreshCountdown
    // widens it.
    m_progressFill =
        addRectangle(m_panel, kFillColor, kInset, kProgressBottom, 0.0f, kProgressHeight, 1);
    m_progressFill->setName(kProgressFillName);

    if (engine::Label* titleLabel = OverlayText::create(title + " video", 0.8f)) {
        titleLabel->setPosition(width / 2.0f, kPanelHeight - 22.0f);
        m_panel->addChild(titleLabel, 2);
    }
    // May stay null, so refreshCountdown checks it again before setting text.
    m_countdownLabel = OverlayText::create("", 0.8f);
    if (m_countdownLabel != nullptr) {
        m_countdownLabel->setName(kCountdownLabelName);
        // (120 + 30) / 2 + 8 = 83, midway between the top of the track at 46 and the bottom of the
        // picture at 120.
        m_countdownLabel->setPosition(width / 2.0f, (kScreenBottom + kProgressBottom) / 2.0f + 8);
        m_panel->addChild(m_countdownLabel, 2);
    }
}

void VideoOverlay::buildCloseButton() {
    m_closeButton =
        LayerColor::create(Color4B(255, 255, 255, kCloseOpacityRunning), kCloseSize, kCloseSize);
    m_closeButton->setName(kCloseButtonName);
    addChild(m_closeButton, 2);
    // The cross: two bars turned about the button's centre.
    for (const float degrees : {45.0f, -45.0f}) {
        LayerColor* bar = LayerColor::create(Color4B(20, 20, 20, 255), kCloseSize * 0.7f, 8.0f);
        // With its anchor in the middle, the 56 by 8 bar turns about its own centre.
        bar->setAnchorPoint(Vec2(0.5f, 0.5f));
        bar->setPosition(kCloseSize / 2.0f, kCloseSize / 2.0f);
        bar->setRotation(degrees);
        m_closeButton->addChild(bar);
    }
}

// A tap closes only if it both starts and ends on the button, so sliding off before release is a
// way out. The callbacks hold a bare this, so the listener must not outlive the overlay.
void VideoOverlay::installTouchListener() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Every touch is claimed, wherever it lands: the game must not hear anything while a
    // video covers it.
    listener->onTouchBegan = [this](const engine::Touch& touch) {
        m_pressStartedOnClose = isOnCloseButton(touch.getLocation());
        return true;
    };
    listener->onTouchEnded = [this](const engine::Touch& touch) {
        if (m_pressStartedOnClose && isOnCloseButton(touch.getLocation())) {
            requestClose();
        }
        m_pressStartedOnClose = false;
    };
    listener->onTouchCancelled = [this](const engine::Touch&) { m_pressStartedOnClose = false; };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           this);
}

void VideoOverlay::installKeyListener() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    // The back key is the close button of the video on top, as a phone's back key closes a
    // video ad; the game below never hears a key while the video covers it.
    listener->setSwallowKeys(true);
    listener->onKeyPressed = [this](engine::KeyCode key) {
        // Enter and Space press the close button, the one button the video has.
        if (key == engine::KeyCode::eBack || key == engine::KeyCode::eEnter ||
            key == engine::KeyCode::eSpace) {
            requestClose();
        }
    };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           this);
}

// Later calls do nothing. The flag also stops advance, so isCountdownDone keeps the answer it had
// at the moment of closing.
void VideoOverlay::requestClose() {
    if (!m_closeRequested) {
        m_closeRequested = true;
        setVisible(false);
    }
}

void VideoOverlay::layout(const Size& visible) {
    m_laidOutFor = visible;
    setContentSize(visible);
    m_dim->setContentSize(visible);
    // On a screen 400 wide the panel gets 400 - 60 = 340, a scale of about 0.61; from 620 up it
    // keeps its full 560.
    const float panelWidth = std::min(kPanelMaxWidth, visible.width - 2.0f * kPanelMargin);
    // The panel keeps its inner layout and is scaled down on a narrow screen.
    m_panel->setScale(std::max(0.1f, panelWidth / kPanelMaxWidth));
    // The content size ignores the scale, so centring needs the scaled width and height.
    const float shownWidth = kPanelMaxWidth * m_panel->getScale();
    const float shownHeight = kPanelHeight * m_panel->getScale();
    m_panel->setPosition((visible.width - shownWidth) / 2.0f,
                         (visible.height - shownHeight) / 2.0f);
    // The button is a child of the layer, not of the panel, so it keeps its 80 units on narrow
    // screens.
    m_closeButton->setPosition(visible.width - kCloseSize - kCloseMargin,
                               visible.height - kCloseSize - kCloseMargin);
}

void VideoOverlay::advance(float dt) {
    if (m_closeRequested) {
        return;
    }
    const Size visible = engine::Director::shared().getVisibleSize();
    if (visible != m_laidOutFor) {
        layout(visible);
    }
    // A negative dt counts as 0 and the sum stops at the duration: 4.9 plus 0.5 of 5 seconds gives
    // 5.
    m_elapsed = std::min(m_duration, m_elapsed + std::max(0.0, static_cast<double>(dt)));
    refreshCountdown();
}

bool VideoOverlay::isCountdownDone() const {
    return m_elapsed >= m_duration - kDoneTolerance;
}

float VideoOverlay::getRemainingSeconds() const {
    return static_cast<float>(std::max(0.0, m_duration - m_elapsed));
}

// The bar changes on every call, the label and button only when the whole second or the done state
// does.
void VideoOverlay::refreshCountdown() {
    const float trackWidth = kPanelMaxWidth - 2.0f * kInset;
    // A video of no length shows a full bar instead of dividing by zero. At 2 of 5 seconds the
    // fill is 520 * 0.4 = 208 wide.
    const double fraction = m_duration > 0.0 ? std::min(1.0, m_elapsed / m_duration) : 1.0;
    m_progressFill->setContentSize(
        Size(trackWidth * static_cast<float>(fraction), kProgressHeight));

    const bool done = isCountdownDone();
    // Rounding up shows 5 while 4.2 seconds remain. The tolerance keeps 4.0000005 from showing as
    // 5.
    const int seconds = static_cast<int>(std::ceil(getRemainingSeconds() - kDoneTolerance));
    // m_shownSeconds starts at -1, which no countdown gives, so the first call gets past this
    // check.
    if (done == m_shownDone && seconds == m_shownSeconds) {
        return;
    }
    m_shownDone = done;
    m_shownSeconds = seconds;
    m_closeButton->setOpacity(done ? kCloseOpacityDone : kCloseOpacityRunning);
    if (m_countdownLabel != nullptr) {
        char text[64];
        if (done) {
            std::snprintf(text, sizeof text, "Reward earned");
        } else {
            std::snprintf(text, sizeof text, "Reward in %d", seconds);
        }
        m_countdownLabel->setString(text);
    }
}

engine::Vec2 VideoOverlay::getCloseButtonCenter() const {
    return m_closeButton->convertToWorldSpace(Vec2(kCloseSize / 2.0f, kCloseSize / 2.0f));
}

// Testing in the button's own space keeps the hit area right wherever layout has put it. The whole
// square counts, not just the cross.
bool VideoOverlay::isOnCloseButton(const Vec2& worldPoint) const {
    const Vec2 local = m_closeButton->convertToNodeSpace(worldPoint);
    const Size& size = m_closeButton->getContentSize();
    return engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

} // namespace host
