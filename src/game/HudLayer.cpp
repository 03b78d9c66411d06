// The score overlay: node lookup, the gift gauge, the counting score and the new-best badge.
#include "game/HudLayer.h"

#include "common/CSBHelper.h"
#include "common/ScrollingNumber.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "state/BlockDataManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Shows the score and gift state on nodes looked up by name in a tree that is handed in. init
// finds those nodes and builds the gauge; after that each setter works on whichever nodes were
// found. The score texts double as state: counting and the best-score comparison read their
// numbers back from the labels, while shownScore holds the target that the end of a count writes
// out. Counts and fades run as actions on the nodes, so a later call can arrive while an earlier
// one is still moving.
constexpr float kShortCountTime = 0.25f;
constexpr float kCountTimePerPower = 0.4f;
// Must stay above 1, or the loop in getAnimationTime would never reach a larger difference.
constexpr int kCountBase = 5;
constexpr int kFullGauge = 100;

} // namespace

HudLayer* HudLayer::create(engine::Node* root) {
    return engine::createObject<HudLayer>(root);
}

bool HudLayer::init(engine::Node* root) {
    if (!engine::Layer::init()) {
        return false;
    }
    // Set before lookUpNodes, which searches from this member.
    rootNode = root;
    lookUpNodes();
    createGauge(CSBHelper::seekNodeByName(root, "NdoBonus"));
    return true;
}

void HudLayer::lookUpNodes() {
    engine::Node* root = rootNode.get();
    // A node of that name but of another type casts to null and is then treated as missing.
    txtTempScore =
        dynamic_cast<engine::TextBMFont*>(CSBHelper::seekNodeByName(root, "TxtTempScore"));
    txtHiScore = dynamic_cast<engine::TextBMFont*>(CSBHelper::seekNodeByName(root, "TxtHiScore"));
    sprNewBest = CSBHelper::seekNodeByName(root, "SprHiScore");
    sprGiftBg = CSBHelper::seekNodeByName(root, "SprGiftBg");
}

void HudLayer::createGauge(engine::Node* bonusNode) {
    // Without its place in the tree the gauge could never be seen: the overlay goes without.
    if (bonusNode == nullptr) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kGaugeFrame);
    engine::ProgressTimer* gauge = engine::ProgressTimer::create(picture);
    if (gauge == nullptr) {
        return;
    }
    gauge->setScale(kGaugeScale);
    // The bar keeps its full width and grows in height only, from the bottom edge up.
    gauge->setType(engine::ProgressTimer::Type::eBar);
    gauge->setMidpoint(engine::Vec2(0.0f, 0.0f));
    gauge->setBarChangeRate(engine::Vec2(0.0f, 1.0f));
    gauge->setPosition(0.0f, 0.0f);
    gauge->setPercentage(0.0f);
    bonusNode->addChild(gauge);
    itemProgress = gauge;
}

void HudLayer::reset() {
    setHiScore(engine::SettingsStore::shared().getInt(BlockDataManager::kHiScoreKey, 0));
    shownScore = 0;
    if (txtTempScore) {
        txtTempScore->setString("0");
    }
    if (txtHiScore) {
        txtHiScore->setVisible(true);
        txtHiScore->setOpacity(255);
        txtHiScore->setScale(kHiScoreTextScale);
    }
    if (sprNewBest) {
        sprNewBest->setVisible(false);
    }
}

void HudLayer::setHiScore(int score) {
    if (txtHiScore) {
        txtHiScore->setString(formatNumber(score));
    }
}

void HudLayer::setCurrentScore(int score, bool animate) {
    if (txtTempScore) {
        if (animate) {
            countUpTo(score);
        } else {
            txtTempScore->setString(formatNumber(score));
            showNewBestIfBeaten(score);
        }
    }
    // Recorded even without a text node, and in time for the count's end call, which runs later
    // and reads it.
    shownScore = score;
}

void HudLayer::countUpTo(int score) {
    // Starting from the visible number keeps an interrupted count smooth: if the text has reached
    // 35 on its way to 60 when 80 arrives, it goes on from 35 to 80.
    const int shown = numberShownBy(*txtTempScore);
    if (shown >= score) {
        return;
    }
    // Widened because a negative shown number could push the difference past the int range.
    const long long difference = static_cast<long long>(score) - shown;
    const float duration =
        getAnimationTime(static_cast<int>(std::min<long long>(difference, INT_MAX)));
    // Two counts running together would both write the text; stopping the old one also drops its
    // end call.
    txtTempScore->stopAllActions();
    // The text may outlive the overlay's hold on it; the end call keeps the overlay alive.
    const engine::RefPtr<HudLayer> self(this);
    txtTempScore->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(ScrollingNumber::create(shown, score, duration)),
        engine::CallFunc::create([self] { self->onScrollingNumberEnd(); })));
}

void HudLayer::showNewBestIfBeaten(int score) {
    // An equal score is no new best: with 500 shown, 500 changes nothing and 501 brings the badge.
    if (!txtHiScore || numberShownBy(*txtHiScore) >= score) {
        return;
    }
    txtHiScore->setOpacity(0);
    if (sprNewBest) {
        sprNewBest->setVisible(true);
        sprNewBest->setOpacity(255);
    }
}

float HudLayer::getAnimationTime(int difference) {
    if (difference < 1) {
        return kShortCountTime;
    }
    int powers = 1;
    // Differences 1 to 5 give 0.4 seconds, 6 to 25 give 0.8 and 26 to 125 give 1.2. The reach is a
    // long long because the power after 1220703125 no longer fits an int.
    for (long long reach = kCountBase; reach < difference; reach *= kCountBase) {
        ++powers;
    }
    return kCountTimePerPower * static_cast<float>(powers);
}

void HudLayer::onScrollingNumberEnd() {
    if (txtTempScore) {
        txtTempScore->setString(formatNumber(shownScore));
    }
}

void HudLayer::onHiscore() {
    if (sprNewBest) {
        sprNewBest->setVisible(true);
        sprNewBest->setOpacity(0);
        sprNewBest->setScale(0.0f);
        // Both actions start from the zero opacity and scale set above; the ease overshoots
        // kNewBestScale briefly before settling on it.
        sprNewBest->runAction(engine::Spawn::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(kNewBestTime, kNewBestScale)),
            engine::FadeIn::create(kNewBestTime)));
    }
    if (txtHiScore) {
        txtHiScore->runAction(engine::FadeOut::create(kNewBestTime));
    }
}

void HudLayer::setItemPercentage(int percent, bool animate) {
    if (!itemProgress) {
        return;
    }
    // A fade still running from a full gauge would otherwise go on hiding the new value.
    itemProgress->stopAllActions();
    if (!animate) {
        // A full gauge means the gift has opened: the next one starts from empty, and the
        // fade-out of the full gauge must not leave it invisible (a restart after a full gauge).
        itemProgress->setPercentage(static_cast<float>(percent == kFullGauge ? 0 : percent));
        itemProgress->setOpacity(255);
    } else if (percent == 0) {
        itemProgress->setPercentage(0.0f);
        itemProgress->setOpacity(255);
    } else if (percent == kFullGauge) {
        fillAndFadeGauge();
    } else {
        // Opacity is left alone here, so a gauge that has faded out stays invisible until it is
        // set to 0 or set without animation.
        itemProgress->runAction(engine::EaseSineInOut::create(
            engine::ProgressTo::create(kGaugeStepTime, static_cast<float>(percent))));
    }
}

void HudLayer::fillAndFadeGauge() {
    // Fill and fade overlap: the fill ends at 0.4 seconds, while the fade starts at 0.3 and ends
    // at 0.6. The percentage stays at 100 afterwards.
    itemProgress->runAction(
        engine::Spawn::create(engine::EaseSineInOut::create(engine::ProgressTo::create(
                                  kGaugeFillTime, static_cast<float>(kFullGauge))),
                              engine::Sequence::create(engine::DelayTime::create(kGaugeFadeDelay),
                                                       engine::FadeOut::create(kGaugeFadeTime))));
}

void HudLayer::onBonusItemProgressDone() {
    // Nothing happens when the gauge's animation ends; the hook is kept for callers.
}

int HudLayer::numberShownBy(const engine::TextBMFont& text) {
    // Parsing stops at the first character that is no digit, so the texts must hold plain numbers:
    // "1,250" would read as 1.
    const long value = std::strtol(text.getString().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::string HudLayer::formatNumber(int value) {
    // The longest int, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}
