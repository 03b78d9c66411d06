// Which games a shard plays: the shards of a run cover every game once, in order, and --shard
// K/N is read strictly.
#include "sim/SimShard.h"

#include <gtest/gtest.h>

// Checks the two halves of sharding: splitting a run's games into ranges, and reading the K/N text
// that picks one. K counts from 1, while a range's first game counts from 0. Every case here has
// at least as many games as shards, the same limit the parser enforces, so no shard may come out
// empty.
TEST(SimShardTest, TheShardsCoverEveryGameOnceInOrderAndDifferByOneGameAtMost) {
    const struct {
        int games;
        // Ten million games in 9999999 shards leave exactly one shard with two games, and their
        // product, about 10^14, is far past a 32-bit int.
        int count;
    } cases[] = {{1, 1}, {2, 2}, {10, 3}, {7, 7}, {100, 8}, {10000000, 9999999}, {5, 1}};
    for (const auto& c : cases) {
        int next = 0;
        int smallest = c.games;
        int largest = 0;
        for (int k = 1; k <= c.count; ++k) {
            const GameRange range = SimShard::range(c.games, k, c.count);
            // A shard must start where the one before it ended, so a gap and an overlap both fail
            // here.
            EXPECT_EQ(range.first, next) << c.games << " games, shard " << k << "/" << c.count;
            next = range.first + range.count;
            smallest = std::min(smallest, range.count);
            largest = std::max(largest, range.count);
        }
        EXPECT_EQ(next, c.games) << c.games << " games in " << c.count << " shards";
        EXPECT_GE(smallest, 1) << c.games << " games in " << c.count << " shards";
        EXPECT_LE(largest - smallest, 1) << c.games << " games in " << c.count << " shards";
    }
}

TEST(SimShardTest, ShardKOfNIsReadStrictly) {
    int index = 0;
    int count = 0;
    std::string error;
    ASSERT_TRUE(SimShard::parse("2/3", 10, index, count, error)) << error;
    EXPECT_EQ(index, 2);
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(SimShard::parse("10/10", 10, index, count, error)) << error;
    EXPECT_EQ(index, 10);

    // 99999999999 does not fit a 32-bit int and is refused as malformed, not as too many shards.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"3", "--shard takes K/N, shard K of N, such as 2/8 (not 3)"},
        {"", "--shard takes K/N, shard K of N, such as 2/8 (not )"},
        {"1/", "--shard takes K/N, shard K of N, such as 2/8 (not 1/)"},
        {"/3", "--shard takes K/N, shard K of N, such as 2/8 (not /3)"},
        {"1/3/4", "--shard takes K/N, shard K of N, such as 2/8 (not 1/3/4)"},
        {" 1/3", "--shard takes K/N, shard K of N, such as 2/8 (not  1/3)"},
        {"+1/3", "--shard takes K/N, shard K of N, such as 2/8 (not +1/3)"},
        {"-1/3", "--shard takes K/N, shard K of N, such as 2/8 (not -1/3)"},
        {"1/99999999999", "--shard takes K/N, shard K of N, such as 2/8 (not 1/99999999999)"},
        {"0/3", "--shard K/N needs 1 <= K <= N (not 0/3)"},
        {"0/0", "--shard K/N needs 1 <= K <= N (not 0/0)"},
        {"4/3", "--shard K/N needs 1 <= K <= N (not 4/3)"},
        {"1/11", "--shard 1/11 asks for more shards than the run's 10 games"},
    };
    for (const auto& c : bad) {
        // The accepted 10/10 left its values in both, so they are zeroed to show that a refused
        // text writes neither.
        index = 0;
        count = 0;
        error.clear();
        EXPECT_FALSE(SimShard::parse(c.text, 10, index, count, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(index, 0) << c.text;
        EXPECT_EQ(count, 0) << c.text;
    }
}
