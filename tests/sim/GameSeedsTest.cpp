// Per-game seeds: the mixer is splitmix64, and the seeds differ per game and per run.
#include "sim/GameSeeds.h"

#include "sim/SimRun.h"

#include <gtest/gtest.h>
#include <set>

TEST(GameSeedsTest, TheMixerIsSplitmix64) {
    // The first outputs of the splitmix64 stream seeded with 0 (a published reference).
    constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ULL;
    EXPECT_EQ(GameSeeds::mix(kGamma), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(GameSeeds::mix(2 * kGamma), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(GameSeeds::mix(3 * kGamma), 0x06C45D188009454FULL);
    EXPECT_EQ(GameSeeds::forGame(0, 0), 0xE220A839u ^ 0x7B1DCDAFu);
}

TEST(GameSeedsTest, EveryGameOfARunHasItsOwnSeed) {
    for (std::uint64_t run : {0ULL, 1ULL, 42ULL, 4294967295ULL}) {
        std::set<std::uint32_t> seeds;
        for (std::uint64_t game = 0; game < 2000; ++game) {
            seeds.insert(GameSeeds::forGame(run, game));
        }
        EXPECT_EQ(seeds.size(), 2000u) << "run seed " << run;
    }
    // Neighbouring run seeds do not give shifted copies of each other's games.
    std::set<std::uint32_t> both;
    for (std::uint64_t game = 0; game < 500; ++game) {
        both.insert(GameSeeds::forGame(7, game));
        both.insert(GameSeeds::forGame(8, game));
    }
    EXPECT_EQ(both.size(), 1000u);
}

TEST(GameSeedsTest, PlansCarryTheRunsChoicesAndDoNotDependOnTheJobs) {
    SimOptions options;
    options.games = 50;
    options.seed = 99;
    options.strategy = "random";
    options.generator = "varek";
    options.jobs = 1;
    const std::vector<SimGamePlan> one = SimRun::gamePlans(options);
    options.jobs = 13;
    const std::vector<SimGamePlan> many = SimRun::gamePlans(options);
    ASSERT_EQ(one.size(), 50u);
    ASSERT_EQ(many.size(), 50u);
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].index, static_cast<int>(i));
        EXPECT_EQ(one[i].seed, GameSeeds::forGame(99, i));
        EXPECT_EQ(many[i].seed, one[i].seed);
        EXPECT_EQ(one[i].strategy, "random");
        EXPECT_EQ(one[i].generator, "varek");
    }
}
