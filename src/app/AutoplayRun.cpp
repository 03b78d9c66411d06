// Sets up the bot and plays its headless game.
#include "app/AutoplayRun.h"

#include "app/AppOptions.h"
#include "app/Console.h"
#include "app/StopSignals.h"
#include "bot/BotPlayer.h"

namespace {

// A headless bot game stops here unless --headless gives its own limit: far beyond any game.
constexpr int kAutoplayFrameLimit = 1000000;
// In the window the bot pauses this long before each move, so a person can follow it.
constexpr int kWatchableThinkFrames = 20;

} // namespace

AutoplayRun::AutoplayRun() = default;

AutoplayRun::~AutoplayRun() = default;

void AutoplayRun::start(const AppOptions& options, unsigned seed, bool headless) {
    m_strategy = options.autoplay;
    m_frameLimit = options.headlessFramesGiven ? options.headlessFrames : kAutoplayFrameLimit;
    BotPlayer::Options bot;
    BotStrategy::parse(m_strategy, bot.strategy);
    bot.seed = seed;
    bot.thinkFrames = headless ? 0 : kWatchableThinkFrames;
    bot.replayAfterGameOver = !headless;
    m_bot = std::make_unique<BotPlayer>(bot);
}

void AutoplayRun::step() {
    if (m_bot) {
        m_bot->step();
    }
}

void AutoplayRun::playOneGame(const Frame& frame) {
    for (int played = 0;
         played < m_frameLimit && !m_bot->gameOver() && !StopSignals::stopRequested(); ++played) {
        frame();
    }
    std::string reason = BotPlayer::kNoMoveLeft;
    if (!m_bot->gameOver()) {
        reason = StopSignals::stopRequested() ? BotPlayer::kStopped : BotPlayer::kFrameLimit;
    }
    m_report = m_bot->finish(reason);
}

void AutoplayRun::sayResult() const {
    Console::say("fusecell: autoplay " + m_strategy + ": " + m_report.endReason + ", score " +
                 std::to_string(m_report.score) + " in " + std::to_string(m_report.turns) +
                 " turns, " + std::to_string(m_report.frames) + " frames");
}

void AutoplayRun::stop() {
    if (m_bot && m_report.endReason.empty()) {
        m_report = m_bot->finish(BotPlayer::kStopped);
    }
    m_bot.reset();
}
