// Which of a run's games one shard plays: shard K of N holds a contiguous range of game indices,
// so its games are exactly those games of the whole run and the shards' rows, put one after the
// other in K order, are the whole run's rows.
#pragma once

#include <string>

struct GameRange {
    // The first game's index in the whole run and how many follow it.
    int first = 0;
    int count = 0;
};

class SimShard {
public:
    // Reads "K/N" (plain digits) for a run of `games` games; false with `error` set unless
    // 1 <= K <= N <= games.
    static bool parse(const std::string& text, int games, int& index, int& count,
                      std::string& error);
    // The games of shard `index` (1-based) of `count`: games*(K-1)/N up to games*K/N, so the
    // shards differ in size by one game at most.
    static GameRange range(int games, int index, int count);
};
