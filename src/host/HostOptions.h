// What the program tells the desktop host: how the ad networks behave, where the data lives, and
// how messages and the clipboard reach the user.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// How the simulated ad networks answer, picked on the command line with --ads=<name> so that
// every branch of the game's video offers can be played. What each mode does to each network is
// written beside the load profiles (VideoNetwork.h).
enum class AdsMode { eReady, eSlow, eFailing, eOffline };

struct HostOptions {
    using TextSink = std::function<void(const std::string& text)>;
    // Seconds since the epoch. Only the program supplies one; tests leave it unset, so nothing
    // they check depends on the wall clock.
    using Clock = std::function<double()>;
    // Writes the frame last drawn as a PNG file at the path given; false when there is none.
    using FrameWriter = std::function<bool(const std::string& path)>;
    // The score of the game being played (on the result screen: the final one).
    using ScoreSource = std::function<long long()>;
    // Each statistic as a label and its value ("Games played", "12"), in the order shown.
    using StatisticsRows = std::vector<std::pair<std::string, std::string>>;
    using StatisticsSource = std::function<StatisticsRows()>;

    AdsMode adsMode = AdsMode::eReady;
    // Where "analytics.jsonl" and "leaderboard.json" go; empty means the engine's writable
    // directory. A missing trailing '/' is allowed.
    std::string dataDirectory;
    // Receives the text of a share; the program passes the window's clipboard. Unset: skipped.
    TextSink clipboard;
    // Receives the messages a phone would show the user (store link, share text, leaderboard).
    // Unset: they go to the engine's log.
    TextSink output;
    // Receives the one-line notices a person must read about the host's files in the data
    // directory (a leaderboard file set aside, an analytics file that is not written through).
    // Unset: they are the engine's notices, which the program shows on its console.
    TextSink notice;
    // Stamps analytics lines with a "time" field when set.
    Clock clock;
    // Gives a share its picture of the screen. Unset: a share says there is no picture.
    FrameWriter writeFrame;
    // Gives a share its score line. Unset: a share copies the game's own share text.
    ScoreSource currentScore;
    // Gives the leaderboard the player's statistics, shown below its scores and said after
    // them. Unset: the leaderboard has scores only.
    StatisticsSource statistics;
    // The length of a simulated video: the reward is earned when it has run to the end.
    float videoSeconds = 5.0f;

    // "ready", "slow", "failing", "offline" (the value of --ads=). False, with `mode` left as
    // it was, for anything else.
    static bool parseAdsMode(const std::string& text, AdsMode& mode);
    static const char* adsModeName(AdsMode mode);

    // The data directory with `fileName` appended.
    std::string dataPath(const std::string& fileName) const;
    // Hands a user-facing message to `output`, or to the log without one.
    void say(const std::string& message) const;
    // Hands a notice about a file to `notice`, or to the engine's notices without one.
    void warn(const std::string& message) const;
    // Puts `text` on the clipboard when the program gave one.
    void copyToClipboard(const std::string& text) const;
};

} // namespace host
