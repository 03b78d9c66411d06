// The game-over popup: the count-up duration, the texts and small trophy it opens with, the
// counting sound, the new-best step with its shake, the celebration's timeline, its particles,
// and the buttons.
#include "popups/PopupGameover.h"

#include "common/GameManager.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextBMFont.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupTest.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Each case opens the popup on a simulated clock, advances it tick by tick and compares what was
// recorded and drawn with exact times. The score and the old best go into the game manager before
// opening, and together they decide which path runs: a plain count, or a count that passes the old
// best and ends in the celebration. Event times are read from the harness record, while the
// looping count sound is followed through the audio engine's own calls. Cases that loop over rows
// must remove the popup, empty the popup stack and clear the record, or one row's events would be
// counted in the next.
constexpr const char* kClick = "sound res/Sounds/ui_click.mp3";
// A bare path, unlike its neighbours, because it is compared with the path of an audio call. Where
// the event record is searched, the "sound " prefix is added on the spot.
constexpr const char* kCountSound = "res/Sounds/result_countscore.ogg";
constexpr const char* kNewBestSound = "sound res/Sounds/new_score_2.mp3";
constexpr const char* kTrophySound = "sound res/Sounds/new_score_1.mp3";
constexpr const char* kLandingSound = "sound res/Sounds/item_appear.mp3";
constexpr const char* kShake = "msg shake_msg";

class PopupGameoverTest : public popuptest::PopupTest {
protected:
    // Sets both scores before the popup is created, because its opening texts and small trophy
    // already depend on them. The null check does not end the test.
    PopupGameover* openWith(int score, int oldBest) {
        GameManager* game = GameManager::getInstance();
        game->currentScore = score;
        game->bestScore = oldBest;
        PopupGameover* popup = open<PopupGameover>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // A node that is absent or of another type gives "<missing>", so a text comparison fails with
    // a readable value instead of dereferencing null.
    static std::string text(PopupGameover* popup, const char* name) {
        auto* label = dynamic_cast<engine::TextBMFont*>(find(popup, name));
        return label != nullptr ? label->getString() : "<missing>";
    }

    // Whether the looping count sound has been stopped since it last started: by its id or
    // with everything else.
    bool countSoundStopped() {
        // An id of -1 means no looping count has started, so earlier stop calls are ignored.
        // Without a start the answer is false.
        int id = -1;
        bool stopped = false;
        // Replays the calls in order, so the last one that matters wins. A new looping start
        // resets the answer, which keeps a previous popup's stop from counting for the current
        // one.
        for (const auto& call : audio().calls()) {
            if (call.op == "play" && call.path == kCountSound && call.loop) {
                id = call.id;
                stopped = false;
            } else if (id != -1 && (call.op == "stopAll" || (call.op == "stop" && call.id == id))) {
                stopped = true;
            }
        }
        return stopped;
    }

    // Steps until the event happens; its tick's time, or -1 after `limit` seconds.
    double stepUntil(const std::string& what, double limit = 10.0) {
        // The limit is measured from the current time, not from the start of the test.
        const double end = now() + limit;
        // The record is checked before each step, so an event already recorded returns the current
        // time without advancing. To get the event's own tick, call this before it happens.
        while (countOf(what) == 0 && now() < end) {
            step();
        }
        return countOf(what) > 0 ? now() : -1.0;
    }

    // The particle systems that are direct children of `parent` at that z-order.
    static std::vector<engine::ParticleSystem*> particlesIn(engine::Node* parent, int zOrder) {
        std::vector<engine::ParticleSystem*> systems;
        // Looks at direct children only; the z-order tells the effects apart. The tests use 202
        // inside the big trophy, 9 in the panel, and 99 and 102 in the root.
        for (engine::Node* child : parent->getChildren()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child);
            if (system != nullptr && child->getLocalZOrder() == zOrder) {
                systems.push_back(system);
            }
        }
        return systems;
    }
    // Counts the systems that are still active. A system that has finished emitting can still be a
    // child, so the number of children alone would not show when a new one starts.
    static int emitting(engine::Node* parent, int zOrder) {
        int count = 0;
        for (engine::ParticleSystem* system : particlesIn(parent, zOrder)) {
            count += system->isActive() ? 1 : 0;
        }
        return count;
    }
};

// The rows sit on both sides of each step: 10 still takes 0.5 s and 11 takes 1.5 s, so a power of
// ten belongs to the shorter time. Negative scores and zero take the minimum. INT_MAX lies above
// 1,000,000,000 and so falls in the band that ends at 10,000,000,000, a bound that does not fit in
// a 32-bit int.
TEST_F(PopupGameoverTest, TheCountTakesHalfASecondPlusOnePerPowerOfTen) {
    const struct {
        int score;
        float seconds;
    } cases[] = {{-5, 0.5f},   {0, 0.5f},     {1, 0.5f},     {10, 0.5f},
                 {11, 1.5f},   {100, 1.5f},   {101, 2.5f},   {1000, 2.5f},
                 {1001, 3.5f}, {10000, 3.5f}, {10001, 4.5f}, {INT_MAX, 9.5f}};
    for (const auto& test : cases) {
        EXPECT_FLOAT_EQ(PopupGameover::getAnimationTime(test.score), test.seconds) << test.score;
    }
}

// The small trophy needs a score strictly below the old best: 30 against 120 shows it, while 50
// against 50 hides it. Nothing is advanced here, so these are the values before the first tick.
TEST_F(PopupGameoverTest, ItOpensWithZeroTheOldBestAndTheSmallTrophyOnlyBelowIt) {
    const struct {
        int score;
        int oldBest;
        bool cupShown;
    } cases[] = {{0, 0, false}, {50, 50, false}, {30, 120, true}, {200, 100, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.score) + " against " + std::to_string(test.oldBest));
        PopupGameover* popup = openWith(test.score, test.oldBest);

        EXPECT_EQ(text(popup, "TxtTempScore"), "0");
        EXPECT_EQ(text(popup, "TxtHighScore"), std::to_string(test.oldBest));
        EXPECT_EQ(popup->getBodyNode()->getLocalZOrder(), 100);
        EXPECT_FALSE(find(popup, "ImgHighScore")->isVisible());
        engine::Node* cup = find(popup, "ImgCup");
        EXPECT_EQ(cup->isVisible(), test.cupShown);
        if (test.cupShown) {
            engine::Node* best = find(popup, "TxtHighScore");
            // The best-score text is centred on its position, so half its width leads to its left
            // edge and the trophy sits 40 further left. A longer number therefore pushes the
            // trophy outwards.
            EXPECT_FLOAT_EQ(cup->getPositionX(),
                            best->getPositionX() - best->getContentSize().width / 2 - 40.0f);
            EXPECT_FLOAT_EQ(cup->getPositionY(), best->getPositionY() - 15.0f);
        }
        // Being in the node tree and being on the popup stack are separate states, so both are
        // undone before the next row opens its popup.
        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
    }
}

// A tie is not a new best, which the rows 100 against 100, 7 against 7 and 0 against 0 pin down.
TEST_F(PopupGameoverTest, WithoutANewBestTheScoreCountsUpAndTheSoundStopsWithIt) {
    const struct {
        int score;
        int oldBest;
    } cases[] = {{0, 0}, {0, 30}, {50, 100}, {100, 100}, {7, 7}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.score) + " against " + std::to_string(test.oldBest));
        const double start = now();
        PopupGameover* popup = openWith(test.score, test.oldBest);
        // Half a second of opening comes before the count. For a score of 50 that makes 0.5 + 1.5,
        // so the count ends 2 s after the start.
        const double countEnd = start + 0.5 + PopupGameover::getAnimationTime(test.score);

        advance(0.5);
        EXPECT_EQ(countOf("sound " + std::string(kCountSound)), 1);
        // Stops one tick short of the end, so the next step proves the exact tick on which the
        // sound stops and the final score stands.
        advance(countEnd - kStep - now());
        EXPECT_FALSE(countSoundStopped());
        step();
        EXPECT_TRUE(countSoundStopped());
        EXPECT_EQ(text(popup, "TxtTempScore"), std::to_string(test.score));
        // Waits well past the end of the count, so that a late shake or celebration would be in
        // the record by the checks below.
        advance(5.0);

        EXPECT_EQ(countOf(kShake), 0);
        EXPECT_EQ(countOf(kNewBestSound), 0);
        EXPECT_EQ(countOf(kTrophySound), 0);
        EXPECT_EQ(find(popup, PopupGameover::kTrophyName), nullptr);
        EXPECT_FALSE(find(popup, "ImgHighScore")->isVisible());
        EXPECT_EQ(text(popup, "TxtHighScore"), std::to_string(test.oldBest));
        popup->removeFromParent();
        PopupManager::getInstance()->clearPopup();
        // Runs one tick before clearing, so anything recorded during the removal does not leak
        // into the next row. The check for exactly one count sound depends on a cleared record.
        step();
        clearEvents();
    }
}

TEST_F(PopupGameoverTest, PassingTheOldBestShakesThenBothTextsReachTheNewBestTogether) {
    PopupGameover* popup = openWith(150, 100);
    advance(0.5);

    // The tick on which the count first passes the old best brings the shake.
    int before = 0;
    // The text is read before every step, so when the loop ends it holds the value from the tick
    // before the shake. The count of 150 takes 2.5 s and passes 100 after about 1.67 s, so the
    // shake comes near 2.17 s, well inside the 5 s bound.
    while (countOf(kShake) == 0 && now() < 5.0) {
        before = std::stoi(text(popup, "TxtTempScore"));
        step();
    }
    ASSERT_EQ(countOf(kShake), 1);
    EXPECT_LT(before, 100);
    EXPECT_GE(std::stoi(text(popup, "TxtTempScore")), 100);
    EXPECT_EQ(countOf(kNewBestSound), 1);
    EXPECT_DOUBLE_EQ(timeOf(kNewBestSound), timeOf(kShake));

    const double celebration = stepUntil(kTrophySound);
    // 150 lies between 101 and 1000, so its count takes 2.5 s; with the 0.5 s opening the
    // celebration begins at 3 s.
    EXPECT_NEAR(celebration, 3.0, 1e-6);
    EXPECT_EQ(text(popup, "TxtTempScore"), "150");
    EXPECT_EQ(text(popup, "TxtHighScore"), "150");
    EXPECT_TRUE(countSoundStopped());
    // The shake and the celebration must not repeat on later ticks, although the score stays above
    // the old best.
    advance(5.0);
    EXPECT_EQ(countOf(kShake), 1);
    EXPECT_EQ(countOf(kTrophySound), 1);
}

TEST_F(PopupGameoverTest, TheFirstGamesScoreIsANewBestAtOnce) {
    PopupGameover* popup = openWith(40, 0);
    advance(0.5);

    // With an old best of 0, the first tick of the count already passes it, so the shake comes one
    // tick after the opening.
    step();
    EXPECT_EQ(countOf(kShake), 1);
    EXPECT_NEAR(timeOf(kShake), 0.5 + kStep, 1e-6);
    // The best-score text counts from 0 beside the score.
    step(45);
    const int best = std::stoi(text(popup, "TxtHighScore"));
    EXPECT_GT(best, 0);
    EXPECT_LT(best, 40);

    // The best-score count starts on the tick after the one that passed the old best and runs
    // for all of the count's time, so here it ends one tick after the score's.
    EXPECT_NEAR(stepUntil(kTrophySound), 2.0 + kStep, 1e-6);
    EXPECT_EQ(text(popup, "TxtTempScore"), "40");
    EXPECT_EQ(text(popup, "TxtHighScore"), "40");
}

TEST_F(PopupGameoverTest, TheCelebrationPlaysItsTrophiesRibbonAndLabelInTime) {
    PopupGameover* popup = openWith(150, 100);
    engine::Node* body = popup->getBodyNode();
    engine::Node* cup = find(popup, "ImgCup");
    // The landing point is compared with positions of nodes inside the panel, which only works if
    // the small trophy has the same parent and its position is its centre.
    ASSERT_EQ(cup->getParent(), body);
    ASSERT_FLOAT_EQ(cup->getAnchorPoint().x, 0.5f);
    ASSERT_FLOAT_EQ(cup->getAnchorPoint().y, 0.5f);
    // The small trophy's centre in the panel, 20 to the left.
    const engine::Vec2 landing = cup->getPosition() - engine::Vec2(20.0f, 0.0f);
    const double start = stepUntil(kTrophySound);
    ASSERT_GT(start, 0.0);
    // Takes times relative to the start of the celebration and converts them to a distance from
    // now, so rounding does not add up. The calls must go forward in time.
    auto at = [&](double seconds) { advance(start + seconds - now()); };

    // All of the celebration's nodes exist on the tick of its sound, still in their starting
    // poses. The checks that follow must therefore run before any further step.
    engine::Node* trophy = find(popup, PopupGameover::kTrophyName);
    engine::Node* ribbon = find(popup, PopupGameover::kRibbonName);
    engine::Node* second = find(popup, PopupGameover::kSecondTrophyName);
    engine::Node* label = find(popup, "ImgHighScore");
    engine::Node* best = find(popup, "TxtHighScore");
    ASSERT_NE(trophy, nullptr);
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(trophy->getParent(), body);
    EXPECT_EQ(trophy->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(trophy->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(trophy->getPositionY(), 150.0f);
    EXPECT_EQ(trophy->getOpacity(), 0);
    EXPECT_FLOAT_EQ(trophy->getScale(), 0.5f);
    EXPECT_EQ(ribbon->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(ribbon->getPositionY(), -50.0f);
    EXPECT_FLOAT_EQ(ribbon->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(ribbon->getScaleY(), 2.0f);
    EXPECT_EQ(second->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(second->getPositionX(), landing.x);
    EXPECT_FLOAT_EQ(second->getPositionY(), landing.y);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);

    at(0.5);
    EXPECT_FLOAT_EQ(trophy->getScale(), 1.0f);
    EXPECT_EQ(trophy->getOpacity(), 255);
    // The confetti hangs on the big trophy itself, so its position is relative to the trophy and
    // it goes when the trophy goes.
    const std::vector<engine::ParticleSystem*> confetti = particlesIn(trophy, 202);
    ASSERT_EQ(confetti.size(), 5u);
    // A set of texture pointers drops duplicates, so five entries mean that no two systems share a
    // picture.
    std::set<const engine::Texture*> colours;
    for (engine::ParticleSystem* system : confetti) {
        EXPECT_FLOAT_EQ(system->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(system->getPositionY(), 350.0f);
        colours.insert(system->getTexture());
    }
    EXPECT_EQ(colours.size(), 5u) << "one picture each";
    ASSERT_EQ(particlesIn(body, 9).size(), 1u) << "the sparkle behind the trophy";
    EXPECT_FLOAT_EQ(particlesIn(body, 9)[0]->getPositionY(), 150.0f);

    const float bestScale = best->getScale();
    // One tick before the two seconds are over, nothing may have moved. The trophy then flies for
    // one second, while the best-score text shrinks to nothing within half a second.
    at(2.0 - kStep);
    EXPECT_FLOAT_EQ(trophy->getPositionY(), 150.0f) << "the trophy waits two seconds";
    EXPECT_FLOAT_EQ(best->getScale(), bestScale) << "so does the best-score text";
    at(2.5);
    EXPECT_FLOAT_EQ(best->getScale(), 0.0f);
    EXPECT_EQ(find(popup, PopupGameover::kRibbonName), nullptr) << "gone after 2.08 s";
    at(3.0);
    EXPECT_FLOAT_EQ(trophy->getPositionX(), landing.x);
    EXPECT_FLOAT_EQ(trophy->getPositionY(), landing.y);
    // The trophy shrinks until it is 80 wide: a picture 400 wide would end at a scale of 0.2.
    EXPECT_NEAR(trophy->getScale(), 80.0f / trophy->getContentSize().width, 1e-5);
    EXPECT_NEAR(timeOf(kLandingSound), start + 3.0, 1e-6);
    at(3.1);
    // Looked up again by name, because the earlier pointer must not be used once the trophy has
    // removed itself.
    EXPECT_EQ(find(popup, PopupGameover::kTrophyName), nullptr);
    at(3.5);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
    EXPECT_EQ(second->getOpacity(), 255);
}

TEST_F(PopupGameoverTest, TheCelebrationBurstsBehindThePanelAndSparksEverySecond) {
    PopupGameover* popup = openWith(150, 100);
    engine::Node* root = popup->getRootNode();
    const double start = stepUntil(kTrophySound);
    ASSERT_GT(start, 0.0);

    // The burst's order of 99 is just below the panel's 100, and the sparks' 102 is above it.
    const std::vector<engine::ParticleSystem*> background = particlesIn(root, 99);
    ASSERT_EQ(background.size(), 1u);
    const engine::Size window = CLDWinSize();
    EXPECT_FLOAT_EQ(background[0]->getPositionX(), window.width / 2);
    EXPECT_FLOAT_EQ(background[0]->getPositionY(), window.height / 2);
    EXPECT_EQ(emitting(root, 102), 4);
    for (engine::ParticleSystem* spark : particlesIn(root, 102)) {
        // A spark's position is in the root's coordinates, so it is converted before being held
        // against the window's edges.
        const engine::Vec2 onScreen = root->convertToWorldSpace(spark->getPosition());
        EXPECT_TRUE(onScreen.x >= 0 && onScreen.x <= window.width && onScreen.y >= 0 &&
                    onScreen.y <= window.height);
    }

    // A spark is short: the next one is the only one emitting, once a second.
    const struct {
        double at;
        int emitting;
    } checks[] = {{0.5, 0}, {1.0 - kStep, 0}, {1.0, 1}, {1.5, 0}, {2.0, 1}, {5.0, 1}};
    for (const auto& check : checks) {
        // The row for one tick before 1.0 expects none and the row for 1.0 expects one, which
        // fixes the beat to the tick. The row for 5.0 shows that the sparks go on after the
        // trophies have landed.
        advance(start + check.at - now());
        EXPECT_EQ(emitting(root, 102), check.emitting) << check.at;
    }
}

TEST_F(PopupGameoverTest, EachButtonPlaysCallsAndPostsItsOwnThings) {
    const ServiceConfig& config = ServiceConfig::shared();
    // The links come from the configuration, so the expected text follows it when they change.
    const std::string share =
        "java shareGame FuseCell It is time to relax your brain! Play Now.\n" +
        config.getStoreLink() + " " + config.getShareLink();
    const struct {
        const char* button;
        std::vector<std::string> atTap;
        bool closes;
    } cases[] = {
        {"BtnReplay", {kClick}, true},
        {"BtnRate", {kClick, "java rateApp"}, false},
        {"BtnShare", {kClick, share}, false},
        {"BtnLeaderBoard", {kClick, "java showLeaderboard " + config.getLeaderboardId()}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.button);
        PopupGameover* popup = openWith(0, 10);
        // A score of 0 finishes its count at 1 s, and below a best of 10 no celebration follows,
        // so after 2 s the record stays quiet until the tap.
        advance(2.0);
        clearEvents();
        const double tapTime = now();

        tap(popup, test.button);
        EXPECT_EQ(eventNames(), test.atTap);
        advance(1.0);

        std::vector<std::string> all = test.atTap;
        if (test.closes) {
            all.push_back("msg gameover_replay_msg");
            // Replay's message does not come with the tap but half a second later, when the
            // closing animation is over.
            EXPECT_NEAR(timeOf("msg gameover_replay_msg"), tapTime + 0.5, 1e-6);
        }
        EXPECT_EQ(eventNames(), all);
        EXPECT_EQ(isOpen(popup), !test.closes);
        // A closing popup has already removed itself, so only one that stayed open may be removed
        // here.
        if (!test.closes) {
            popup->removeFromParent();
        }
        PopupManager::getInstance()->clearPopup();
        step();
    }
}

TEST_F(PopupGameoverTest, ReplayDuringTheCountStopsTheSoundAndLeavesTheStackAtOnce) {
    // The count would pass the old best at 3.3 s; the popup is gone by then.
    PopupGameover* popup = openWith(5000, 4000);
    advance(1.0);
    ASSERT_FALSE(countSoundStopped());

    tap(popup, "BtnReplay");

    EXPECT_TRUE(countSoundStopped());
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_FALSE(popup->isShowing());
    advance(0.5);
    EXPECT_FALSE(isOpen(popup));
    advance(5.0);
    // The total wait goes past 3.3 s, so a count that was still running would have added its shake
    // message to this list.
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{"msg gameover_replay_msg"});
}

TEST_F(PopupGameoverTest, ButtonsAreIgnoredOnceClosingHasBegun) {
    PopupGameover* popup = openWith(0, 10);
    advance(1.0);
    tap(popup, "BtnReplay");
    clearEvents();

    // Replay is tapped a second time as well, and its message must still be posted only once.
    for (const char* button : {"BtnRate", "BtnShare", "BtnLeaderBoard", "BtnReplay"}) {
        tap(popup, button);
    }
    advance(1.0);

    EXPECT_EQ(eventNames(), std::vector<std::string>{"msg gameover_replay_msg"});
}

TEST_F(PopupGameoverTest, DestroyingThePopupStopsTheCountingSound) {
    // The count for 5000 would run until 4 s, so at 1 s the sound can only stop because of the
    // removal. This path skips the closing animation and the buttons altogether.
    PopupGameover* popup = openWith(5000, 100);
    advance(1.0);
    ASSERT_FALSE(countSoundStopped());

    popup->removeFromParent();
    step();

    EXPECT_TRUE(countSoundStopped());
}

} // namespace
