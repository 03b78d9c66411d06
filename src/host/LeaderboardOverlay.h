// The desktop leaderboard screen: a panel with the local top scores over the game, closed by a
// tap anywhere or the back key.
#pragma once

#include "host/ModalOverlay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Swallows every touch while it is up, like the store's leaderboard activity covering the game.
// The rows are text in the game's font; without the font each row is a bar as long as its share
// of the best score, so the order still reads. While it is up it also takes every key, and the
// back key (Escape, Backspace) closes it, so that the key reaches nothing the panel covers.
class LeaderboardOverlay : public ModalOverlay {
public:
    static constexpr const char* kName = "host_leaderboard_overlay";
    static constexpr const char* kRowNamePrefix = "host_leaderboard_row_";
    // The footer line that says how the panel goes away.
    // Just below the video overlay.
    static constexpr int kZOrder = 999999;

    LeaderboardOverlay();
    // `scores` best first.
    static LeaderboardOverlay* create(const std::string& title, const std::vector<int64_t>& scores);
    using ModalOverlay::init;
    bool init(const std::string& title, const std::vector<int64_t>& scores);

protected:
    ~LeaderboardOverlay() override;

private:
    void addRow(engine::Node* panel, std::size_t rank, int64_t score, int64_t best, float y,
                float width);
};

} // namespace host
