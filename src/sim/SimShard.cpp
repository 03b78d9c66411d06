// Which of a run's games one shard plays.
#include "sim/SimShard.h"

#include "app/PlainNumber.h"

namespace {
constexpr long long kMostShards = 10000000;
}

bool SimShard::parse(const std::string& text, int games, int& index, int& count,
                     std::string& error) {
    const std::size_t slash = text.find('/');
    long long k = 0;
    long long n = 0;
    if (slash == std::string::npos ||
        !PlainNumber::parse(text.substr(0, slash), 0, kMostShards, k) ||
        !PlainNumber::parse(text.substr(slash + 1), 0, kMostShards, n)) {
        error = "--shard takes K/N, shard K of N, such as 2/8 (not " + text + ")";
        return false;
    }
    if (k < 1 || n < 1 || k > n) {
        error = "--shard K/N needs 1 <= K <= N (not " + text + ")";
        return false;
    }
    // A shard beyond the number of games would have nothing to play, so N may equal `games` but
    // not exceed it.
    if (n > games) {
        error = "--shard " + text + " asks for more shards than the run's " +
                std::to_string(games) + " games";
        return false;
    }
    // Here 1 <= k <= n <= games holds and `games` is an int, so neither cast loses anything.
    index = static_cast<int>(k);
    count = static_cast<int>(n);
    return true;
}

GameRange SimShard::range(int games, int index, int count) {
    // Both ends of a shard come from this one formula, so neighbours meet without gap or overlap:
    // 10 games in 4 shards have edges 0, 2, 5, 7, 10. The product is taken as long long since
    // games * k can pass an int.
    const auto edge = [&](int k) {
        return static_cast<int>(static_cast<long long>(games) * k / count);
    };
    const int first = edge(index - 1);
    return {first, edge(index) - first};
}
