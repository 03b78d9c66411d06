// The result screen at the end of a game: the final score counted up, the best score, a trophy
// celebration when the best was beaten, and replay, rate, share and the leaderboard.
#pragma once

#include "popups/BasePopup.h"

// Opened by the game layer when a game has ended for good. It reads the game manager's current
// score and the best score as it stood when the game started. Replay closes it and posts
// "gameover_replay_msg"; counting past the old best posts "shake_msg". It leaves the popup
// stack when it starts closing.
class PopupGameover : public BasePopup {
public:
    static constexpr const char* kLayoutFile = "GameoverLayer.csb";
    static constexpr const char* kShareTitle = "FuseCell";
    static constexpr const char* kShareText = "It is time to relax your brain! Play Now.";
    // The names of the celebration's sprites in the panel.
    static constexpr const char* kTrophyName = "SprCelebrationCup";
    static constexpr const char* kRibbonName = "SprCelebrationRibbon";
    static constexpr const char* kSecondTrophyName = "SprCelebrationCup2";

    // Null when the popup cannot be initialised.
    static PopupGameover* create();
    using BasePopup::init;
    bool init() override;

    void initRootCSBNode() override;
    void handleButtons() override;
    void handleCheckboxes() override {}
    // Fills in the texts and shows the small trophy beside a best score that still stands,
    // then opens as every popup does.
    void show() override;
    // Stops the counting sound, leaves the stack at once, then closes.
    void hide() override;
    // Wiggles Replay and counts the score up.
    void todoAfterShowCallfunc() override;

    void btnReplayCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnRateCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnShareCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnLeaderCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // How long the score takes to count up: 0.5 s up to 10, one more second per power of ten.
    static float getAnimationTime(int score);

    // The celebration's particles: confetti above `node`, a sparkle behind it, a burst over
    // the whole screen behind the panel, and a small one at a random point of the window.
    static void addRibbonParticle(engine::Node* node);
    static void addHighlightParticle(engine::Node* node);
    void addBackgroundParticle();
    void addParticleRandom();

protected:
    // Stops the counting sound.
    ~PopupGameover() override;

private:
    // The count has passed the old best: count the best-score text up beside it.
    void onNewBest(int target, float remaining);
    // Both texts show the new best: trophies, ribbon, particles and the new-best label.
    void celebrate();
    void runTrophy(engine::Node* body, const engine::Vec2& target);
    void runRibbon(engine::Node* body);
    void runSecondTrophy(engine::Node* body, const engine::Vec2& target);
    // Where the flying trophy lands: the small trophy image's centre, moved a little left.
    engine::Vec2 trophyTarget(engine::Node* body) const;

    engine::RefPtr<engine::Node> m_scoreText;
    engine::RefPtr<engine::Node> m_bestText;
    engine::RefPtr<engine::Node> m_cupImage;
    engine::RefPtr<engine::Node> m_newBestImage;
    engine::RefPtr<engine::Node> m_replayButton;
};
