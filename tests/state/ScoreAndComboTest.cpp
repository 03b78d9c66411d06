// Scoring, combos, counters and the new-best notice of the state manager.
#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/services/EventBus.h"
#include "state/BlockDataManager.h"
#include "state/SavedGame.h"
#include "support/GameCoreTest.h"
#include "support/LogCapture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Checks how a BlockDataManager turns points and merge steps into a score, a combo bonus, capped
// counters and a new-best event. Each test runs in its own fixture, so it starts with a new
// manager and a notice count of zero. SetUp ties that count to kHiScore on the shared bus, which
// lets the tests see the event that addScore sets off. A cascade runs from startCombo through
// addCombo and addScore to onMergeCompleted, which pays the bonus. Several tests set the fields
// directly instead, to reach a limit or an odd state in one step.
class ScoreAndComboTest : public testsupport::GameCoreTest {
protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::EventBus::shared().addObserver(this, BusMessages::kHiScore,
                                               [this] { ++hiscoreNotices; });
    }

    // Built with the fixture, before SetUp runs, so its constructor cannot count on anything SetUp
    // prepares.
    BlockDataManager manager;
    int hiscoreNotices = 0;
};

TEST_F(ScoreAndComboTest, ComboBonusIsScoreTimesExtraSteps) {
    struct Case {
        int comboScore;
        int comboCount;
        int expected;
    };
    // The bonus is comboScore * (comboCount - 1), so 7 points over 5 steps give 7 * 4 = 28. A
    // count of 0 has to give 0, not the -120 that the bare formula would.
    const Case cases[] = {{120, 0, 0}, {120, 1, 0}, {120, 2, 120}, {120, 3, 240}, {7, 5, 28}};
    for (const Case& c : cases) {
        manager.setComboScore(c.comboScore);
        manager.setComboCount(c.comboCount);
        EXPECT_EQ(manager.calculateComboScore(), c.expected)
            << c.comboScore << " points over " << c.comboCount << " steps";
    }
}

TEST_F(ScoreAndComboTest, CascadeAddsItsBonusOnceWhenItSettles) {
    manager.startCombo();
    manager.addCombo();
    manager.addScore(10);
    manager.addCombo();
    manager.addScore(5);
    manager.addCombo();
    manager.onMergeCompleted();
    // 15 points over 3 steps earn 15 * 2 more.
    EXPECT_EQ(manager.getCurrScore(), 45);
    // Settling ends the cascade, so the second call finds none running and must not pay the 30
    // bonus points again.
    EXPECT_FALSE(manager.getIsComboing());
    manager.onMergeCompleted();
    EXPECT_EQ(manager.getCurrScore(), 45);
}

TEST_F(ScoreAndComboTest, NothingCountsOutsideACascade) {
    manager.addCombo();
    EXPECT_EQ(manager.getComboCount(), 0);
    // These values would earn 100 * 2 = 200, but onMergeCompleted pays nothing while no cascade is
    // running.
    manager.setComboScore(100);
    manager.setComboCount(3);
    manager.onMergeCompleted();
    EXPECT_EQ(manager.getCurrScore(), 0);
}

TEST_F(ScoreAndComboTest, ResetComboKeepsTheCascadeRunning) {
    manager.startCombo();
    manager.addCombo();
    manager.addScore(9);
    // Clears the points and steps but leaves the running flag set, unlike onMergeCompleted, which
    // clears it.
    manager.resetCombo();
    EXPECT_EQ(manager.getComboScore(), 0);
    EXPECT_EQ(manager.getComboCount(), 0);
    EXPECT_TRUE(manager.getIsComboing());
}

TEST_F(ScoreAndComboTest, AddScoreLogsAndCopiesIntoTheGameManager) {
    testsupport::LogCapture log;
    manager.addScore(3);
    manager.addScore(4);
    // The combo score grows with the current score although startCombo was not called: addScore
    // adds to both, in a cascade or not.
    EXPECT_TRUE(log.contains("currscore 3 comboscore 3"));
    EXPECT_TRUE(log.contains("currscore 7 comboscore 7"));
    EXPECT_EQ(GameManager::getInstance()->currentScore, 7);
}

TEST_F(ScoreAndComboTest, NewBestIsAnnouncedOnceAndOnlyOverAPreviousBest) {
    manager.setHiScore(10);
    manager.addScore(10);
    EXPECT_EQ(hiscoreNotices, 0) << "equal to the best is not a new best";
    // The comparison is strict, so the notice comes at 11 against a best of 10. The flag set with
    // it keeps the later step to 16 from announcing again.
    manager.addScore(1);
    EXPECT_EQ(hiscoreNotices, 1);
    EXPECT_TRUE(manager.getIsHiScoreShowed());
    manager.addScore(5);
    EXPECT_EQ(hiscoreNotices, 1);
    EXPECT_EQ(manager.getHiScore(), 10) << "the best itself changes only when saved";
}

TEST_F(ScoreAndComboTest, NoNoticeWithoutAPreviousBest) {
    // A best of 0 stands for no earlier best, so even 50 points over it raise neither the event
    // nor the flag.
    manager.setHiScore(0);
    manager.addScore(50);
    EXPECT_EQ(hiscoreNotices, 0);
    EXPECT_FALSE(manager.getIsHiScoreShowed());
}

TEST_F(ScoreAndComboTest, GiftProgressInPercent) {
    // Each bonus block is worth 20 percent and five fill the bar; counts outside 0 to 5 are held
    // to 0 or 100. INT_MAX * 20 does not fit an int, so the limit has to apply before the
    // multiplication or in a wider type.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 20}, {4, 80},        {5, 100},
                                         {7, 100}, {-1, 0}, {INT_MAX, 100}, {INT_MIN, 0}};
    for (const auto& [count, percent] : cases) {
        manager.setBonusBlockCount(count);
        EXPECT_EQ(manager.getGiftProgress(), percent) << "bonus count " << count;
    }
}

// Scores and counters stop at the largest value the save file takes, whatever is added, so
// nothing overflows and a game at the limit still saves and resumes.
TEST_F(ScoreAndComboTest, ScoresAndCountersSaturateBelowTheLimit) {
    constexpr int kLargest = SavedGame::kCounterLimit - 1;
    struct Case {
        int start;
        int points;
        int expected;
    };
    // The first two cases land exactly on the limit and one past it. A start of INT_MAX is already
    // over the limit and must come down to it, and 10 - 20 stops at 0 instead of going negative.
    const Case cases[] = {
        {kLargest - 5, 5, kLargest}, {kLargest - 5, 6, kLargest}, {kLargest, INT_MAX, kLargest},
        {0, INT_MAX, kLargest},      {INT_MAX, 1, kLargest},      {10, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.points));
        // The manager is carried from case to case, so both scores are set again before each
        // addScore.
        manager.setCurrScore(c.start);
        manager.setComboScore(c.start);
        manager.addScore(c.points);
        EXPECT_EQ(manager.getCurrScore(), c.expected);
        EXPECT_EQ(manager.getComboScore(), c.expected);
        EXPECT_EQ(GameManager::getInstance()->currentScore, c.expected);
    }

    manager.setCollectedGroup(kLargest);
    manager.setBonusBlockCount(kLargest);
    // Both counters already stand at the limit, so one more step must leave them unchanged.
    manager.collectedGroup();
    manager.countUpBonusGroup();
    EXPECT_EQ(manager.getCollectedGroup(), kLargest);
    EXPECT_EQ(manager.getBonusBlockCount(), kLargest);
    EXPECT_EQ(manager.getGiftProgress(), 100);
}

TEST_F(ScoreAndComboTest, ComboBonusSaturatesInsteadOfOverflowing) {
    constexpr int kLargest = SavedGame::kCounterLimit - 1;
    // A count of 2 multiplies by 1 and meets the limit exactly. 50000000 * 99 is 4950000000, which
    // cut to 32 bits becomes the positive 655032704, so a test for a negative result would not
    // notice that overflow.
    const std::pair<int, int> cases[] = {{kLargest, 2}, {kLargest, 36}, {50000000, 100}};
    for (const auto& [comboScore, comboCount] : cases) {
        manager.setComboScore(comboScore);
        manager.setComboCount(comboCount);
        EXPECT_EQ(manager.calculateComboScore(), kLargest) << comboScore << " x " << comboCount;
    }
    // Halving drops the remainder of the odd kLargest, so doubling it again for 3 steps gives
    // kLargest - 1, a value that must pass through without being capped.
    manager.setComboScore(kLargest / 2);
    manager.setComboCount(3);
    EXPECT_EQ(manager.calculateComboScore(), kLargest - 1) << "just below the limit";
}

TEST_F(ScoreAndComboTest, CountersLogTheirNewValues) {
    testsupport::LogCapture log;
    manager.collectedGroup();
    manager.collectedGroup();
    manager.countUpBonusGroup();
    EXPECT_EQ(manager.getCollectedGroup(), 2);
    EXPECT_EQ(manager.getBonusBlockCount(), 1);
    EXPECT_TRUE(log.contains("collected group 1"));
    EXPECT_TRUE(log.contains("collected group 2"));
    EXPECT_TRUE(log.contains("bonus group 1"));
}

TEST_F(ScoreAndComboTest, InitScoreCopiesBothScores) {
    manager.setHiScore(321);
    manager.setCurrScore(12);
    // The setters come first because initScore copies what the manager holds when it is called.
    manager.initScore();
    EXPECT_EQ(GameManager::getInstance()->bestScore, 321);
    EXPECT_EQ(GameManager::getInstance()->currentScore, 12);
}

} // namespace
