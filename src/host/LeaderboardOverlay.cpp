// The desktop leaderboard screen: the local top scores, closed by a tap or the back key.
#include "host/LeaderboardOverlay.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/LayerColor.h"
#include "host/OverlayText.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

using engine::Color4B;
using engine::LayerColor;

constexpr float kPanelMaxWidth = 520.0f;
constexpr float kRowHeight = 52.0f;
constexpr float kHeaderHeight = 110.0f;
constexpr float kFooterHeight = 40.0f;
// Serves twice: as the margin kept on either side of the panel on a narrow screen, and as the
// margin inside the panel for bars, the band and the statistics.
constexpr float kInset = 30.0f;
constexpr float kBarHeight = 30.0f;
// Keeps a bar visible for a score of zero or below, whose share of the best is 0.
constexpr float kMinBarWidth = 8.0f;
constexpr float kStatisticsTitleHeight = 64.0f;
constexpr float kStatisticRowHeight = 44.0f;
constexpr float kStatisticsGap = 12.0f;
constexpr float kBandHeight = 4.0f;
constexpr float kStatisticScale = 0.7f;

// Alpha 200 of 255 lets the game show faintly through, while the panel colors below are opaque.
const Color4B kDimColor{0, 0, 0, 200};
const Color4B kPanelColor{24, 40, 72, 255};
const Color4B kHeaderColor{255, 196, 0, 255};
const Color4B kBarColor{110, 200, 255, 255};
const Color4B kFirstBarColor{255, 214, 64, 255};

} // namespace

LeaderboardOverlay::LeaderboardOverlay() = default;

LeaderboardOverlay::~LeaderboardOverlay() = default;

LeaderboardOverlay* LeaderboardOverlay::create(const std::string& title,
                                               const std::vector<int64_t>& scores,
                                               const HostOptions::StatisticsRows& statistics) {
    return engine::createObject<LeaderboardOverlay>(title, scores, statistics);
}

// Builds the whole panel once from the arguments; later changes to the scores need a new overlay.
// `scores` must come best first, since the front one is the scale for every bar. Heights are
// summed before anything is placed, because y grows upward and the rows are laid down from the
// panel's top.
bool LeaderboardOverlay::init(const std::string& title, const std::vector<int64_t>& scores,
                              const HostOptions::StatisticsRows& statistics) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    const engine::Size visible = getContentSize();
    addChild(LayerColor::create(kDimColor, visible.width, visible.height));

    // A 480 wide screen gives 420, a 1000 wide one stops at 520.
    const float width = std::min(kPanelMaxWidth, visible.width - 2.0f * kInset);
    // An empty list still takes the height of one row, which holds the "No scores yet" line.
    const float rows = static_cast<float>(std::max<std::size_t>(scores.size(), 1));
    // The y where the score rows end and the statistics begin. With two statistics it is 40 + (64
    // + 2 * 44 + 12) = 204; with none it is the footer's 40.
    const float scoresBottom = kFooterHeight + statisticsHeight(statistics);
    // Three scores and two statistics give 110 + 3 * 52 + 204 = 470.
    const float height = kHeaderHeight + rows * kRowHeight + scoresBottom;
    LayerColor* panel = LayerColor::create(kPanelColor, width, height);
    panel->setPosition((visible.width - width) / 2.0f, (visible.height - height) / 2.0f);
    addChild(panel, 1);

    // A gold band marks the title even when the title text cannot be drawn.
    LayerColor* header = LayerColor::create(kHeaderColor, width, 8.0f);
    header->setPosition(0.0f, height - 12.0f);
    panel->addChild(header);
    if (engine::Label* titleLabel = OverlayText::create(title)) {
        titleLabel->setPosition(width / 2.0f, height - kHeaderHeight / 2.0f);
        panel->addChild(titleLabel, 1);
    }

    if (scores.empty()) {
        if (engine::Label* empty = OverlayText::create("No scores yet", 0.8f)) {
            empty->setPosition(width / 2.0f, height - kHeaderHeight - kRowHeight / 2.0f);
            panel->addChild(empty, 1);
        }
    }
    // front() may not be called on an empty vector, hence the 0.
    const int64_t best = scores.empty() ? 0 : scores.front();
    for (std::size_t rank = 0; rank < scores.size(); ++rank) {
        // A row's y is its bottom edge, hence rank + 1. In the 470 high panel the first row sits
        // at 308 and the third at 204, exactly scoresBottom.
        const float y = height - kHeaderHeight - kRowHeight * static_cast<float>(rank + 1);
        addRow(panel, rank, scores[rank], best, y, width);
    }
    addStatistics(panel, statistics, scoresBottom, width);
    // Like the other labels, the hint is left out when OverlayText gives null; the overlay closes
    // the same way without it.
    if (engine::Label* hint = OverlayText::create(kCloseHint, 0.6f)) {
        hint->setPosition(width / 2.0f, kFooterHeight / 2.0f);
        panel->addChild(hint, 1);
    }
    installCloseListeners();
    return true;
}

// Adds a named row in either form, so it can be found by its name whether it holds text or a bar.
// `best` matters only for the bar.
void LeaderboardOverlay::addRow(engine::Node* panel, std::size_t rank, int64_t score, int64_t best,
                                float y, float width) {
    engine::Node* row = engine::Node::create();
    row->setName(kRowNamePrefix + std::to_string(rank + 1));
    row->setPosition(0.0f, y);
    panel->addChild(row, 1);

    // The longest text, a 20-digit rank, three characters and a 20-character score, is 43
    // characters, so 64 hold it with its terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%zu.  %lld", rank + 1, static_cast<long long>(score));
    if (engine::Label* label = OverlayText::create(text, 0.8f)) {
        label->setPosition(width / 2.0f, kRowHeight / 2.0f);
        row->addChild(label);
        return;
    }
    // A best of zero or less gives a share of 0 instead of a division by zero, and a negative
    // score counts as 0. For scores 420, 310, 95 on a 520 wide panel the bars are 460, about 340
    // and about 104 wide.
    const float share =
        best > 0 ? static_cast<float>(std::max<int64_t>(score, 0)) / static_cast<float>(best)
                 : 0.0f;
    const float barWidth = std::max(kMinBarWidth, (width - 2.0f * kInset) * share);
    LayerColor* bar =
        LayerColor::create(rank == 0 ? kFirstBarColor : kBarColor, barWidth, kBarHeight);
    bar->setPosition(kInset, (kRowHeight - kBarHeight) / 2.0f);
    row->addChild(bar);
}

// Must add up the same heights that addStatistics steps through, or its rows would run into the
// footer. No statistics take no room, not even the title's.
float LeaderboardOverlay::statisticsHeight(const HostOptions::StatisticsRows& statistics) {
    if (statistics.empty()) {
        return 0.0f;
    }
    return kStatisticsTitleHeight + kStatisticRowHeight * static_cast<float>(statistics.size()) +
           kStatisticsGap;
}

// Works down from `top`, the bottom edge of the last score row. With top at 204 and two statistics
// the rows sit at 96 and 52, which leaves the gap of 12 above the footer's 40.
void LeaderboardOverlay::addStatistics(engine::Node* panel,
                                       const HostOptions::StatisticsRows& statistics, float top,
                                       float width) {
    if (statistics.empty()) {
        return;
    }
    // The band parts the statistics from the scores even when no text can be drawn.
    LayerColor* band = LayerColor::create(kHeaderColor, width - 2.0f * kInset, kBandHeight);
    band->setPosition(kInset, top - kBandHeight);
    panel->addChild(band);
    if (engine::Label* title = OverlayText::create(kStatisticsTitle, 0.75f)) {
        title->setPosition(width / 2.0f, top - kStatisticsTitleHeight / 2.0f);
        panel->addChild(title, 1);
    }
    // The label gets 60% and the value 35% of the inner width; the 5% left over keeps them apart.
    // At 520 wide that is 276 and 161 of 460.
    const float labelWidth = (width - 2.0f * kInset) * 0.6f;
    const float valueWidth = (width - 2.0f * kInset) * 0.35f;
    for (std::size_t index = 0; index < statistics.size(); ++index) {
        engine::Node* row = engine::Node::create();
        row->setName(kStatisticRowNamePrefix + std::to_string(index + 1));
        row->setPosition(0.0f, top - kStatisticsTitleHeight -
                                   kStatisticRowHeight * static_cast<float>(index + 1));
        panel->addChild(row, 1);
        const auto& [labelText, valueText] = statistics[index];
        if (engine::Label* label =
                OverlayText::createFitting(labelText, kStatisticScale, labelWidth)) {
            // Anchored at its left edge, so labels of different lengths line up at the inset; the
            // value is anchored at its right edge for the same reason.
            label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            label->setPosition(kInset, kStatisticRowHeight / 2.0f);
            row->addChild(label);
        }
        if (engine::Label* value =
                OverlayText::createFitting(valueText, kStatisticScale, valueWidth)) {
            value->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
            value->setPosition(width - kInset, kStatisticRowHeight / 2.0f);
            value->setColor(engine::Color3B(kFirstBarColor.r, kFirstBarColor.g, kFirstBarColor.b));
            row->addChild(value);
        }
    }
}

} // namespace host
