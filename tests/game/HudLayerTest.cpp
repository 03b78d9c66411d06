// The score overlay on the real main layout: node lookup and the gift gauge it builds, the
// counting and the instant score, the best score and the new-best badge, the gauge with and
// without animation, reset, and trees that lack the overlay's nodes.
#include "game/HudLayer.h"

#include "common/CSBHelper.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "support/SceneHarness.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives the score overlay on trees loaded from the main layout and checks what its labels, badge
// and gauge show after exact numbers of ticks. SetUp loads a tree, makeHud puts it in the scene
// and builds the overlay from it, and from then on a test calls the overlay and steps the clock.
// The tick counts rest on 60 ticks a second, so 0.8 s is 48 ticks. The overlay takes its nodes
// from the tree when it is created, so a test about missing nodes must change the tree before
// that.
constexpr const char* kHiScoreKey = "hiscore_userdef";

class HudLayerTest : public testsupport::SceneHarness {
protected:
    void SetUp() override {
        // The harness comes first, because loading the layout asks the director for its visible
        // size.
        SceneHarness::SetUp();
        root = loadMainLayout();
        // A fatal failure in SetUp keeps the test body from running, so the tests use root without
        // checking it again.
        ASSERT_NE(root, nullptr);
    }

    // Each call builds a new tree, so a test that makes several overlays can give each one its own
    // labels and gauge.
    static engine::Node* loadMainLayout() {
        return engine::LayoutLoader::createNode("MainScene.csb",
                                                engine::Director::shared().getVisibleSize());
    }

    // The way the game layer puts them up: the tree at 0, the overlay beside it at 100.
    HudLayer* makeHud(engine::Node* tree) {
        // A null tree is a valid input: the overlay then stands in the scene alone.
        if (tree != nullptr) {
            scene->addChild(tree, 0);
        }
        HudLayer* hud = HudLayer::create(tree);
        // ASSERT_NE returns without a value and would not compile in a function that returns a
        // pointer, so this only records the failure and the null goes back to the caller.
        EXPECT_NE(hud, nullptr);
        if (hud != nullptr) {
            scene->addChild(hud, 100);
        }
        return hud;
    }

    // Hands over root itself, which can be put into the scene once; a loop that needs an overlay
    // per pass gives the other overload a fresh tree.
    HudLayer* makeHud() { return makeHud(root); }

    // Texts shown after each of `ticks` ticks.
    std::vector<std::string> scoreTextsOver(HudLayer& hud, int ticks) {
        std::vector<std::string> texts;
        for (int i = 0; i < ticks; ++i) {
            step();
            // The text is read after the step, so index i holds what tick i + 1 shows: texts[47]
            // is tick 48.
            texts.push_back(hud.getTxtTempScore()->getString());
        }
        return texts;
    }

    engine::Node* root = nullptr;
};

TEST_F(HudLayerTest, FindsItsNodesAndBuildsTheGaugeIntoTheBonusNode) {
    HudLayer* hud = makeHud();
    ASSERT_NE(hud, nullptr);
    // These compare node pointers, not names: the overlay must work on the layout's own nodes and
    // not on copies.
    EXPECT_EQ(hud->getTxtTempScore(), CSBHelper::seekNodeByName(root, "TxtTempScore"));
    EXPECT_EQ(hud->getTxtHiScore(), CSBHelper::seekNodeByName(root, "TxtHiScore"));
    EXPECT_EQ(hud->getSprNewBest(), CSBHelper::seekNodeByName(root, "SprHiScore"));
    engine::Node* giftBg = CSBHelper::seekNodeByName(root, "SprGiftBg");
    ASSERT_NE(giftBg, nullptr);
    EXPECT_EQ(hud->getSprGiftBg(), giftBg);
    EXPECT_FLOAT_EQ(giftBg->getScale(), 0.55f) << "the background is looked up, not changed";

    engine::ProgressTimer* gauge = hud->getItemProgress();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getParent(), CSBHelper::seekNodeByName(root, "NdoBonus"));
    EXPECT_EQ(gauge->getSprite()->getSpriteFrame(),
              engine::SpriteFrameCache::shared().getSpriteFrameByName("ic_gift2.png"));
    EXPECT_EQ(gauge->getType(), engine::ProgressTimer::Type::eBar);
    EXPECT_FLOAT_EQ(gauge->getScaleX(), 0.55f);
    EXPECT_FLOAT_EQ(gauge->getScaleY(), 0.55f);
    // A midpoint at the bottom and a change rate of (0, 1) make the bar keep its full width and
    // grow upwards.
    EXPECT_EQ(gauge->getMidpoint(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(gauge->getBarChangeRate(), engine::Vec2(0.0f, 1.0f));
    EXPECT_EQ(gauge->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 0.0f);
}

struct AnimationTimeCase {
    int difference;
    float seconds;
};

// The function is static, so no scene or fixture is needed. Each bracket ends on a power of five
// and adds 0.4 s: 25 takes two steps, 0.8 s, and 26 takes three, 1.2 s. INT_MAX lies between 5^13
// and 5^14, which gives 14 steps or 5.6 s; 5^14 no longer fits a 32-bit int, so the search for the
// bracket must not overflow. Differences of zero or less take a flat 0.25 s.
TEST(HudLayerAnimationTime, GrowsByAStepPerPowerOfFive) {
    const AnimationTimeCase cases[] = {{INT_MIN, 0.25f}, {0, 0.25f},  {1, 0.4f},   {5, 0.4f},
                                       {6, 0.8f},        {25, 0.8f},  {26, 1.2f},  {125, 1.2f},
                                       {126, 1.6f},      {625, 1.6f}, {626, 2.0f}, {INT_MAX, 5.6f}};
    for (const AnimationTimeCase& c : cases) {
        EXPECT_FLOAT_EQ(HudLayer::getAnimationTime(c.difference), c.seconds) << c.difference;
    }
}

TEST_F(HudLayerTest, AnimatedScoreCountsUpFromTheShownNumberAndEndsOnItsLastTick) {
    HudLayer* hud = makeHud();
    hud->setCurrentScore(100, false);
    hud->setCurrentScore(120, true);
    // getShownScore gives the target at once, while the label still shows the number the count
    // starts from.
    EXPECT_EQ(hud->getShownScore(), 120);
    EXPECT_EQ(hud->getTxtTempScore()->getString(), "100");
    // A difference of 20 counts over 0.8 s: 48 ticks.
    const std::vector<std::string> texts = scoreTextsOver(*hud, 48);
    // The count is linear and drops fractions. Tick 1 adds 20 / 48 and still shows 100, tick 24
    // adds exactly 10, and tick 47 adds 19.58 and shows 119, so only the last tick reaches 120.
    EXPECT_EQ(texts[0], "100");
    EXPECT_EQ(texts[23], "110");
    EXPECT_EQ(texts[46], "119");
    EXPECT_EQ(texts[47], "120");
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_LE(std::stoi(texts[i - 1]), std::stoi(texts[i])) << "tick " << i + 1;
    }
    EXPECT_EQ(hud->getTxtTempScore()->getNumberOfRunningActions(), 0u);
}

TEST_F(HudLayerTest, ANewCountStartsFromWhereTheRunningOneHasGot) {
    HudLayer* hud = makeHud();
    hud->setCurrentScore(100, false);
    hud->setCurrentScore(120, true);
    // Half of the 48 ticks, which leaves the label at 110 while the recorded score is already 120.
    step(24);
    ASSERT_EQ(hud->getTxtTempScore()->getString(), "110");
    hud->setCurrentScore(130, true);
    EXPECT_EQ(hud->getTxtTempScore()->getNumberOfRunningActions(), 1u) << "the old count stops";
    // The new count runs from the label's 110 and not from the recorded 120. Its difference of 20
    // again takes 48 ticks, and tick 47 shows 110 + 19.58, cut to 129.
    const std::vector<std::string> texts = scoreTextsOver(*hud, 48);
    EXPECT_EQ(texts[0], "110");
    EXPECT_EQ(texts[46], "129");
    EXPECT_EQ(texts[47], "130");
    EXPECT_EQ(hud->getTxtTempScore()->getNumberOfRunningActions(), 0u);
}

TEST_F(HudLayerTest, AnimatedScoreNotAboveTheShownNumberOnlyRecordsIt) {
    // An equal, a lower and a negative score: each is recorded, but no count runs, so the label
    // keeps its 100 even after a full second.
    for (const int score : {100, 40, -3}) {
        HudLayer* hud = makeHud(loadMainLayout());
        hud->setCurrentScore(100, false);
        hud->setCurrentScore(score, true);
        EXPECT_EQ(hud->getShownScore(), score);
        step(60);
        EXPECT_EQ(hud->getTxtTempScore()->getString(), "100") << score;
    }
}

struct InstantScoreCase {
    const char* name;
    int bestShown;
    int score;
    bool newBest;
};

// The badge needs a score strictly above the shown best: 200 against 200 leaves the best score
// visible, 201 replaces it with the badge. A best of 0 follows the same rule, so the first point
// of a first game already shows it.
const InstantScoreCase kInstantScoreCases[] = {
    {"belowBest", 200, 150, false},
    {"equalToBest", 200, 200, false},
    {"aboveBest", 200, 201, true},
    {"firstGame", 0, 1, true},
};

class HudLayerInstantScoreTest : public HudLayerTest,
                                 public ::testing::WithParamInterface<InstantScoreCase> {};

TEST_P(HudLayerInstantScoreTest, ShowsTheScoreAtOnceAndTheBadgeWhenItBeatsTheShownBest) {
    const InstantScoreCase& c = GetParam();
    HudLayer* hud = makeHud();
    // reset has to come before setHiScore, because it writes the stored best into the label and
    // would overwrite the case's value.
    hud->reset();
    hud->setHiScore(c.bestShown);
    hud->setCurrentScore(c.score, false);
    EXPECT_EQ(hud->getShownScore(), c.score);
    EXPECT_EQ(hud->getTxtTempScore()->getString(), std::to_string(c.score));
    EXPECT_EQ(hud->getTxtHiScore()->getString(), std::to_string(c.bestShown));
    EXPECT_EQ(hud->getTxtHiScore()->getOpacity(), c.newBest ? 0 : 255);
    EXPECT_EQ(hud->getSprNewBest()->isVisible(), c.newBest);
    if (c.newBest) {
        EXPECT_EQ(hud->getSprNewBest()->getOpacity(), 255);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scores, HudLayerInstantScoreTest, ::testing::ValuesIn(kInstantScoreCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HudLayerTest, AnAnimatedScoreAboveTheBestLeavesTheBadgeToTheNewBestMoment) {
    HudLayer* hud = makeHud();
    hud->reset();
    hud->setHiScore(10);
    hud->setCurrentScore(500, true);
    // A difference of 500 counts for 1.6 s, so the label has reached its end by now.
    advance(2.0);
    EXPECT_EQ(hud->getTxtTempScore()->getString(), "500");
    EXPECT_EQ(hud->getTxtHiScore()->getOpacity(), 255);
    EXPECT_FALSE(hud->getSprNewBest()->isVisible());
}

TEST_F(HudLayerTest, TheNewBestMomentGrowsTheBadgeAndFadesTheBestScoreOverOneSecond) {
    HudLayer* hud = makeHud();
    hud->reset();
    engine::Node* badge = hud->getSprNewBest();
    // Visible but at opacity 0 and scale 0: the badge starts from nothing and both values grow
    // from the next tick on.
    hud->onHiscore();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getOpacity(), 0);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.0f);
    // One tick short of the second, the badge's action must still be running; the 60th tick ends
    // it on the exact final values.
    step(59);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    EXPECT_GT(hud->getTxtHiScore()->getOpacity(), 0);
    step();
    EXPECT_FLOAT_EQ(badge->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(badge->getScaleY(), 0.6f);
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_EQ(hud->getTxtHiScore()->getOpacity(), 0);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hud->getTxtHiScore()->getNumberOfRunningActions(), 0u);
}

TEST_F(HudLayerTest, ResetShowsTheStoredBestAndAZeroScoreWithoutTheBadge) {
    // Stored under the key that reset reads the best score from.
    engine::SettingsStore::shared().setInt(kHiScoreKey, 345);
    HudLayer* hud = makeHud();
    hud->setCurrentScore(77, false);
    hud->onHiscore();
    // Lets the new-best animation finish, so reset starts from a hidden best score and a fully
    // shown badge.
    advance(1.0);
    engine::TextBMFont* best = hud->getTxtHiScore();
    // Scale and visibility are spoiled on purpose, to show that reset restores them and not just
    // the text and opacity.
    best->setScale(1.5f);
    best->setVisible(false);

    hud->reset();
    EXPECT_EQ(hud->getShownScore(), 0);
    EXPECT_EQ(hud->getTxtTempScore()->getString(), "0");
    EXPECT_EQ(best->getString(), "345");
    EXPECT_TRUE(best->isVisible());
    EXPECT_EQ(best->getOpacity(), 255);
    EXPECT_FLOAT_EQ(best->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(best->getScaleY(), 0.7f);
    EXPECT_FALSE(hud->getSprNewBest()->isVisible());
}

TEST_F(HudLayerTest, ResetWithoutAStoredBestShowsZero) {
    HudLayer* hud = makeHud();
    // 999 exists only in the label, never in the settings, so reset must replace it with the
    // default of 0.
    hud->setHiScore(999);
    hud->reset();
    EXPECT_EQ(hud->getTxtHiScore()->getString(), "0");
}

struct GaugeCase {
    const char* name;
    int start;
    int percent;
    bool animate;
    // Ticks until the gauge settles (0: at once), then its percentage and opacity.
    int ticks;
    float percentage;
    int opacity;
};

// Full has two meanings: set at once it shows an empty gauge, while animated it fills to 100 and
// fades out. An animated 0 skips the animation, and other animated changes take 0.25 s, 15 ticks,
// up or down.
const GaugeCase kGaugeCases[] = {
    {"setAtOnce", 20, 60, false, 0, 60.0f, 255},
    {"fullSetAtOnceShowsEmpty", 80, 100, false, 0, 0.0f, 255},
    {"emptySetAtOnce", 80, 0, false, 0, 0.0f, 255},
    {"animatedStep", 20, 40, true, 15, 40.0f, 255},
    {"animatedStepDown", 60, 20, true, 15, 20.0f, 255},
    {"animatedEmptyIsAtOnce", 60, 0, true, 0, 0.0f, 255},
    // Filled over 0.4 s, faded out from 0.3 s to 0.6 s.
    {"animatedFullFillsAndFades", 80, 100, true, 36, 100.0f, 0},
};

class HudLayerGaugeTest : public HudLayerTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(HudLayerGaugeTest, SettlesOnItsPercentageAndOpacity) {
    const GaugeCase& c = GetParam();
    HudLayer* hud = makeHud();
    engine::ProgressTimer* gauge = hud->getItemProgress();
    hud->setItemPercentage(c.start, false);
    hud->setItemPercentage(c.percent, c.animate);
    if (c.ticks > 0) {
        EXPECT_FLOAT_EQ(gauge->getPercentage(), static_cast<float>(c.start))
            << "an animation begins on the next tick";
        // Stopping one tick early pins the length from both sides: an animation that is too short
        // fails here, one that is too long fails after the last step.
        step(c.ticks - 1);
        EXPECT_EQ(gauge->getNumberOfRunningActions(), 1u) << "still moving one tick before";
        step();
    }
    EXPECT_FLOAT_EQ(gauge->getPercentage(), c.percentage);
    EXPECT_EQ(gauge->getOpacity(), c.opacity);
    EXPECT_EQ(gauge->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Gauge, HudLayerGaugeTest, ::testing::ValuesIn(kGaugeCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HudLayerTest, AFullGaugeIsFullBeforeItsFadeEnds) {
    HudLayer* hud = makeHud();
    engine::ProgressTimer* gauge = hud->getItemProgress();
    hud->setItemPercentage(80, false);
    hud->setItemPercentage(100, true);
    // 18 ticks are 0.3 s, when the fade is due to begin but the 24-tick fill still has 6 ticks to
    // go.
    step(18);
    EXPECT_EQ(gauge->getOpacity(), 255) << "the fade waits 0.3 s";
    EXPECT_LT(gauge->getPercentage(), 100.0f);
    // At tick 24 the fill is done while the fade has run 6 of its 18 ticks, so the opacity lies
    // strictly between its ends.
    step(6);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 100.0f);
    EXPECT_GT(gauge->getOpacity(), 0);
    EXPECT_LT(gauge->getOpacity(), 255);
}

TEST_F(HudLayerTest, AGaugeSetDuringItsAnimationStopsIt) {
    HudLayer* hud = makeHud();
    engine::ProgressTimer* gauge = hud->getItemProgress();
    hud->setItemPercentage(80, false);
    hud->setItemPercentage(100, true);
    // Tick 27 is in the middle of the fade. The 30 ticks after the new value run past tick 36,
    // where the fade would have ended, so a fade left running would show as an opacity below 255.
    step(27);
    hud->setItemPercentage(40, false);
    step(30);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 40.0f);
    EXPECT_EQ(gauge->getOpacity(), 255);
}

// A game that ended with a full gauge: the restart sets the gauge without animation.
TEST_F(HudLayerTest, AfterAFullGaugeFadedOutTheRestartShowsTheGaugeAgain) {
    HudLayer* hud = makeHud();
    engine::ProgressTimer* gauge = hud->getItemProgress();
    hud->setItemPercentage(80, false);
    hud->setItemPercentage(100, true);
    advance(0.6);
    ASSERT_EQ(gauge->getOpacity(), 0);

    for (const int progress : {0, 20, 100}) {
        // Sends the gauge through the full animation again before each restart value, since the
        // previous pass left it visible.
        hud->setItemPercentage(100, true);
        advance(0.6);
        hud->reset();
        hud->setItemPercentage(progress, false);
        EXPECT_EQ(gauge->getOpacity(), 255) << progress;
        EXPECT_FLOAT_EQ(gauge->getPercentage(),
                        progress == 100 ? 0.0f : static_cast<float>(progress));
    }
}

// Every operation the game layer and the popups call, on a tree without some of the nodes.
void runEveryOperation(HudLayer& hud) {
    hud.reset();
    hud.setHiScore(10);
    hud.setCurrentScore(20, false);
    hud.setCurrentScore(40, true);
    hud.onHiscore();
    hud.setItemPercentage(40, true);
    hud.setItemPercentage(100, true);
    hud.setItemPercentage(0, true);
    hud.setItemPercentage(100, false);
    hud.onScrollingNumberEnd();
    hud.onBonusItemProgressDone();
}

class HudLayerMissingNodeTest : public HudLayerTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(HudLayerMissingNodeTest, TheOtherNodesStillWork) {
    // Copied into a string so that the comparisons below compare text and not pointers.
    const std::string missing = GetParam();
    engine::Node* node = CSBHelper::seekNodeByName(root, missing);
    ASSERT_NE(node, nullptr);
    // Removed before the overlay is made; afterwards the overlay would already have found the
    // node.
    node->removeFromParent();
    HudLayer* hud = makeHud();
    ASSERT_NE(hud, nullptr);
    runEveryOperation(*hud);
    advance(1.0);
    EXPECT_EQ(hud->getShownScore(), 40);
    if (missing != "TxtTempScore") {
        EXPECT_EQ(hud->getTxtTempScore()->getString(), "40");
    }
    // The gift background is gone with NdoBonus as well, but the gauge depends on NdoBonus alone
    // and is still built without SprGiftBg.
    if (missing == "NdoBonus" || missing == "SprGiftBg") {
        EXPECT_EQ(hud->getSprGiftBg(), nullptr);
    }
    // Comparing two truth values checks both directions: the node is null when it is the missing
    // one and present in the other cases.
    EXPECT_EQ(hud->getItemProgress() == nullptr, missing == "NdoBonus");
    EXPECT_EQ(hud->getTxtHiScore() == nullptr, missing == "TxtHiScore");
    EXPECT_EQ(hud->getSprNewBest() == nullptr, missing == "SprHiScore");
}

INSTANTIATE_TEST_SUITE_P(Nodes, HudLayerMissingNodeTest,
                         ::testing::Values("TxtTempScore", "TxtHiScore", "SprHiScore", "SprGiftBg",
                                           "NdoBonus"));

TEST_F(HudLayerTest, ATreeWithoutTheNodesOrNoTreeGivesAnOverlayThatOnlyKeepsTheScore) {
    // A name on a node of the wrong kind counts as missing.
    engine::Node* wrongKinds = engine::Node::create();
    for (const char* name : {"TxtTempScore", "TxtHiScore"}) {
        engine::Node* plain = engine::Node::create();
        plain->setName(name);
        wrongKinds->addChild(plain);
    }
    // The cast gives both list entries the same type; a bare nullptr beside a Node pointer would
    // leave the list's type undeducible.
    for (engine::Node* tree : {wrongKinds, static_cast<engine::Node*>(nullptr)}) {
        HudLayer* hud = makeHud(tree);
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->getTxtTempScore(), nullptr);
        EXPECT_EQ(hud->getTxtHiScore(), nullptr);
        EXPECT_EQ(hud->getItemProgress(), nullptr);
        runEveryOperation(*hud);
        advance(1.0);
        EXPECT_EQ(hud->getShownScore(), 40);
    }
}

} // namespace
