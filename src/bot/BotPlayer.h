// The bot at the controls: stepped once per frame, it reads the game and answers with the
// touches a player would make (taps to rotate, drags onto cells, popup buttons, the video's
// close button), all through the engine's input dispatch.
#pragma once

#include "bot/BotGameReport.h"
#include "bot/BotPlacement.h"
#include "bot/BotStrategy.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

class GameLayer;
struct BotPlacement;

// One input the bot dispatched, with what the game showed at that moment, so a test can check
// the inputs against the rules a finger has to follow.
struct BotInput {
    enum class Phase { eBegan, eMoved, eEnded };
    enum class Target { ePiece, eButton, eVideoClose };
    Phase phase = Phase::eBegan;
    Target target = Target::ePiece;
    engine::Vec2 point;
    long long frame = 0;
    // The game as the touch began.
    bool gameTakesTouch = false;
    int topPopup = 0;
    bool videoShown = false;
};

class BotPlayer {
public:
    struct Options {
        BotStrategy::Kind strategy = BotStrategy::Kind::eGreedy;
        std::uint32_t seed = 0;
        // Frames of pause before each move, so a person can follow (0 headless).
        int thinkFrames = 0;
        // On the game-over popup: press Replay and play on (the window) or stop (headless).
        bool replayAfterGameOver = false;
        bool recordInputs = false;
    };

    explicit BotPlayer(const Options& options);

    // Call once per frame, before the frame's tick.
    void step();
    // The current game reached the game-over popup (and, headless, the bot stopped there).
    bool gameOver() const { return m_gameOver; }
    // The game in progress (or the one just ended), with endReason filled in by finish().
    const BotGameReport& report() const { return m_report; }
    // Closes the report of the game in progress with the reason it ended.
    BotGameReport finish(const std::string& endReason);
    // Every game that ended with the game-over popup while replaying.
    const std::vector<BotGameReport>& finishedGames() const { return m_finished; }
    const std::vector<BotInput>& inputs() const { return m_inputs; }
    // The predicted points of each turn, in turn order, for checks against the game.
    const std::vector<int>& predictedTurnScores() const { return m_predicted; }
    // Whether the frame limit stop may come now without cutting a gesture in half.
    bool fingerUp() const { return m_script.empty() && !m_fingerDown; }

    // Sentence ends.
    static constexpr const char* kNoMoveLeft = "no move left";
    static constexpr const char* kFrameLimit = "frame limit";
    static constexpr const char* kStopped = "stopped";

private:
    // One planned input and the frames to wait after it.
    struct Planned {
        BotInput::Phase phase;
        BotInput::Target target;
        engine::Vec2 point;
        int waitAfter;
        // Re-aim the finger so the dragged piece's matrix index 0 is over this cell.
        bool aimAtCell = false;
        int column = 0;
        int row = 0;
    };

    void observe(GameLayer& game);
    void decide(GameLayer& game);
    bool answerPopup(GameLayer& game);
    bool closeVideo();
    void planTap(const engine::Vec2& point, BotInput::Target target, int waitAfter);
    int choose(const GameLayer& game, const std::vector<BotPlacement>& placements);
    // Plans the taps and the drag of one of the drops just listed.
    void planPlacement(GameLayer& game, const BotPlacement& chosen);
    void dispatch(const Planned& input);
    void startNewReport();

    Options m_options;
    std::mt19937 m_random;
    std::deque<Planned> m_script;
    int m_wait = 0;
    bool m_fingerDown = false;
    engine::Vec2 m_lastPoint;
    long long m_frame = 0;
    BotGameReport m_report;
    std::vector<BotGameReport> m_finished;
    std::vector<BotInput> m_inputs;
    std::vector<int> m_predicted;
    // A drop was let go and the turn it starts has not been counted yet.
    bool m_awaitingTurn = false;
    int m_collectedBefore = 0;
    int m_pendingPrediction = 0;
    int m_pendingHighest = 0;
    bool m_gameOver = false;
    bool m_wasAchievingGift = false;
    int m_chancesBefore = 0;
    int m_popupFrames = 0;
    int m_lastPopup = -1;
    // The tutorial was seen running: the report starts again when it ends.
    bool m_inTutorial = false;
};
