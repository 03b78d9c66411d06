// The bot on the whole game screen: its predictions against the game's score, the rules its
// fingers keep, and the same game twice from one seed.
#include "bot/BotPlayer.h"
#include "engine/services/Random.h"
#include "game/GameLayer.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// Plays whole games by stepping a BotPlayer against the game screen, then checks the record the
// bot leaves: predicted against scored points, the order of its touches, and two runs from one
// seed. play() starts a game and alternates bot and game steps until the bot reports game over or
// 60 * 60 * 30 = 108,000 frames have passed, so a game that never ends cannot hang the run. Each
// call replaces the fixture's bot, so whatever a test needs from an earlier game must be copied
// first.
constexpr int kFrameCap = 60 * 60 * 30;

class BotGameTest : public gametest::GameScreenTest {
protected:
    // One greedy game from `seed` to its game-over popup (or the cap), the bot stepped before
    // every tick as the program does.
    BotPlayer& play(std::uint32_t seed, BotStrategy::Kind strategy) {
        // Chance is seeded in three places: rand(), the engine's shared generator and, through the
        // options, the bot itself. The first two are set before startGame(), so that anything
        // drawn during the start repeats as well.
        std::srand(seed);
        engine::Random::shared().seed(seed);
        startGame();
        BotPlayer::Options options;
        options.strategy = strategy;
        options.seed = seed;
        // The touch and replay tests read inputs(), which needs the recording.
        options.recordInputs = true;
        // A new bot begins with an empty report and no inputs. The old one is destroyed here, and
        // references returned by an earlier play() dangle from now on.
        bot = std::make_unique<BotPlayer>(options);
        for (int frame = 0; frame < kFrameCap && !bot->gameOver(); ++frame) {
            bot->step();
            step();
        }
        return *bot;
    }
    std::unique_ptr<BotPlayer> bot;
};

// Every strategy, for the checks that hold whoever plays.
const BotStrategy::Kind kStrategies[] = {BotStrategy::Kind::eGreedy, BotStrategy::Kind::eRandom,
                                         BotStrategy::Kind::eCasual, BotStrategy::Kind::eLookahead};

TEST_F(BotGameTest, EveryTurnScoresWhatThePredictorSaid) {
    const std::pair<std::uint32_t, BotStrategy::Kind> games[] = {
        {1, BotStrategy::Kind::eGreedy},    {2, BotStrategy::Kind::eGreedy},
        {3, BotStrategy::Kind::eGreedy},    {4, BotStrategy::Kind::eGreedy},
        {1, BotStrategy::Kind::eLookahead}, {2, BotStrategy::Kind::eCasual}};
    for (const auto& [seed, strategy] : games) {
        SCOPED_TRACE(std::string(BotStrategy::nameOf(strategy)) + " " + std::to_string(seed));
        const BotPlayer& player = play(seed, strategy);
        // Fails when the loop stopped at the frame cap instead of at a finished game.
        ASSERT_TRUE(player.gameOver());
        const BotGameReport& report = player.report();
        ASSERT_EQ(report.scoreAfterTurn.size(), static_cast<std::size_t>(report.turns));
        ASSERT_EQ(player.predictedTurnScores().size(), report.scoreAfterTurn.size());
        // Keeps a game that ended almost at once from passing with next to nothing compared.
        ASSERT_GT(report.turns, 10);
        int before = 0;
        for (std::size_t turn = 0; turn < report.scoreAfterTurn.size(); ++turn) {
            // The report holds running totals and the predictor points per turn, so the total
            // before is subtracted: totals of 4 and then 18 stand for turns worth 4 and 14.
            EXPECT_EQ(report.scoreAfterTurn[turn] - before, player.predictedTurnScores()[turn])
                << "turn " << turn;
            before = report.scoreAfterTurn[turn];
        }
        // Ties the bot's own total to the score the game keeps.
        EXPECT_EQ(report.score, layer->getDataManager().getCurrScore());
    }
}

TEST_F(BotGameTest, EveryInputIsOneAPlayerCouldMake) {
    for (auto strategy : kStrategies) {
        SCOPED_TRACE(BotStrategy::nameOf(strategy));
        const BotPlayer& player = play(11, strategy);
        ASSERT_TRUE(player.gameOver());
        bool down = false;
        for (const BotInput& input : player.inputs()) {
            // The touch area is half open, 0 to 640 by 0 to 1136: a point on the far edge already
            // lies outside.
            EXPECT_GE(input.point.x, 0.0f);
            EXPECT_LT(input.point.x, 640.0f);
            EXPECT_GE(input.point.y, 0.0f);
            EXPECT_LT(input.point.y, 1136.0f);
            if (input.phase == BotInput::Phase::eBegan) {
                // One finger: a new touch only after the last one ended.
                EXPECT_FALSE(down) << "frame " << input.frame;
                down = true;
                // A touch on a piece needs a game that takes touches and no popup on top, a button
                // needs a popup, and the remaining target needs a video on show.
                if (input.target == BotInput::Target::ePiece) {
                    EXPECT_TRUE(input.gameTakesTouch) << "frame " << input.frame;
                    EXPECT_EQ(input.topPopup, static_cast<int>(ePopupNone));
                } else if (input.target == BotInput::Target::eButton) {
                    EXPECT_NE(input.topPopup, static_cast<int>(ePopupNone));
                } else {
                    EXPECT_TRUE(input.videoShown);
                }
            } else {
                EXPECT_TRUE(down) << "a move or release without a touch, frame " << input.frame;
                // A move keeps the finger down and only an end lifts it, so began, moved, ended
                // leaves true, true, false.
                down = input.phase != BotInput::Phase::eEnded;
            }
        }
        // The game must not finish with a touch still held.
        EXPECT_FALSE(down);
    }
}

TEST_F(BotGameTest, OneSeedPlaysTheSameGameTwice) {
    for (auto strategy : kStrategies) {
        SCOPED_TRACE(BotStrategy::nameOf(strategy));
        // Copied, because the second play() destroys the bot that recorded these inputs.
        const std::vector<BotInput> first = play(5, strategy).inputs();
        // Taken before the second game starts, since that game saves as well.
        const std::string firstSave = saveBytes();
        const std::vector<int> firstScores = bot->report().scoreAfterTurn;
        const std::vector<BotInput> second = play(5, strategy).inputs();
        // Has to stop the test on a mismatch, as the loop indexes both lists by the size of the
        // first.
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].point, second[i].point) << i;
            EXPECT_EQ(first[i].frame, second[i].frame) << i;
        }
        EXPECT_EQ(firstScores, bot->report().scoreAfterTurn);
        EXPECT_EQ(firstSave, saveBytes());
    }
}

} // namespace
