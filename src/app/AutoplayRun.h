// An --autoplay run: the bot at the controls, and without a window its one game played to the
// end with a line saying how it went.
#pragma once

#include "bot/BotGameReport.h"

#include <functional>
#include <memory>
#include <string>

struct AppOptions;
class BotPlayer;

class AutoplayRun {
public:
    using Frame = std::function<void()>;

    AutoplayRun();
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Puts the bot of --autoplay at the controls, its generator starting from `seed`. In a
    // window it pauses before each move and plays on after a game over.
    void start(const AppOptions& options, unsigned seed, bool headless);
    bool isPlaying() const { return m_bot != nullptr; }
    // Lets the bot look at the game and touch it; once a frame, before the frame's tick.
    void step();
    // One game to its end, a stop signal or the frame limit, `frame` running each frame.
    void playOneGame(const Frame& frame);
    // The line saying how the game went.
    void sayResult() const;
    // Closes the game in progress as stopped, unless it ended already, and takes the bot away.
    void stop();
    // The last game the bot played (headless: the one game of the run).
    const BotGameReport& report() const { return m_report; }

private:
    std::string m_strategy;
    int m_frameLimit = 0;
    std::unique_ptr<BotPlayer> m_bot;
    BotGameReport m_report;
};
