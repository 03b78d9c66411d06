// The desktop leaderboard screen: a panel with the local top scores and the player's statistics
// over the game, closed by a tap anywhere or the back key.
#pragma once

#include "host/HostOptions.h"
#include "host/ModalOverlay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Swallows every touch while it is up, like the store's leaderboard activity covering the game.
// The rows are text in the game's font; without the font each row is a bar as long as its share
// of the best score, so the order still reads. The statistics, when given, follow the scores
// under a band of their own, a label on the left and its value on the right of each row. While it
// is up it also takes every key, and the back key (Escape, Backspace) closes it, so that the key
// reaches nothing the panel covers.
class LeaderboardOverlay : public ModalOverlay {
public:
    static constexpr const char* kName = "host_leaderboard_overlay";
    static constexpr const char* kRowNamePrefix = "host_leaderboard_row_";
    // The statistics' rows, counted from 1, each holding its label and its value.
    static constexpr const char* kStatisticRowNamePrefix = "host_leaderboard_statistic_";
    static constexpr const char* kStatisticsTitle = "Statistics";
    // The footer line that says how the panel goes away.
    // Just below the video overlay.
    static constexpr int kZOrder = 999999;

    LeaderboardOverlay();
    // `scores` best first; `statistics` may be empty.
    static LeaderboardOverlay* create(const std::string& title, const std::vector<int64_t>& scores,
                                      const HostOptions::StatisticsRows& statistics = {});
    using ModalOverlay::init;
    bool init(const std::string& title, const std::vector<int64_t>& scores,
              const HostOptions::StatisticsRows& statistics);

protected:
    ~LeaderboardOverlay() override;

private:
    void addRow(engine::Node* panel, std::size_t rank, int64_t score, int64_t best, float y,
                float width);
    // The band, the title and the rows of the statistics, from `top` down.
    void addStatistics(engine::Node* panel, const HostOptions::StatisticsRows& statistics,
                       float top, float width);
    // The height addStatistics takes.
    static float statisticsHeight(const HostOptions::StatisticsRows& statistics);
};

} // namespace host
