// The catalogue of event-bus messages: every name the game posts or observes, with who posts it
// and who listens beside it. Any layer may include it; it includes nothing.
#pragma once

struct BusMessages {
    // Posted by nothing in the game (an outside trigger); GameLayer::onCreateBonusBlock fills the
    // bonus slot with the state's bonus piece.
    static constexpr const char* kShowBonusBlock = "show_bonusblock_msg";
    // Posted by PopupGameover as its exit message after Replay; GameLayer::onGameOverBtnReplayMsg
    // restarts the game.
    static constexpr const char* kGameOverReplay = "gameover_replay_msg";
    // Posted by PopupPlayOn when the continue was earned; GameLayer::onPlayOnContinueMsg clears
    // the continue area and plays on.
    static constexpr const char* kPlayOnContinue = "play_on_continue_msg";
    // Posted by PopupPlayOn when the player declines, the countdown runs out or the video pays
    // nothing; GameLayer::onPlayOnGiveupMsg ends the game for good.
    static constexpr const char* kPlayOnGiveUp = "play_on_giveup_msg";
    // Posted by PopupPause as its exit message after Replay; GameLayer::onPauseReplayMsg abandons
    // the game and restarts.
    static constexpr const char* kPauseReplay = "pause_replay_msg";
    // Posted by PopupChance when the chance was earned; GameLayer::onChanceWatchDone.
    static constexpr const char* kChanceWatch = "chance_watch_msg";
    // Posted by PopupChance when the chance was declined or not paid; GameLayer::onChanceNoDone.
    static constexpr const char* kChanceNo = "chance_no_msg";
    // Posted by BlockDataManager::addScore once a game, when the score first passes a positive
    // best; GameLayer::onHiScore celebrates.
    static constexpr const char* kHiScore = "hiscore_msg";
    // Posted by nothing in the game (an outside trigger); GameLayer::onResetGame forgets the best
    // and the tutorial and starts over.
    static constexpr const char* kReset = "reset_msg";
    // Posted by UIBoard::vibrateDevice after an explosion, golden or continue clear, by UIEffect
    // when an M block appears and by PopupGameover when its count passes the old best;
    // GameLayer::onShakeScreen shakes the screen.
    static constexpr const char* kShake = "shake_msg";
    // Posted by nothing in the game (an outside trigger); GameLayer::onSaveGame makes a save
    // point.
    static constexpr const char* kSaveGame = "savegame_msg";
    // Posted by nothing in the game (the handler is also called directly);
    // GameLayer::onAdsTutorialCompleted ends the ads tutorial.
    static constexpr const char* kAdsTutorialCompleted = "tutads_completed_msg";
    // Posted by UIBonusBlockArea when its gift reward sequence ends;
    // GameLayer::onGiftAchirveDone deals the next gift.
    static constexpr const char* kGiftRewarded = "gift_rewarded_msg";
    // Posted by nothing in the game (an outside trigger); GameLayer::onGiftArchieveMsg opens the
    // gift.
    static constexpr const char* kGiftAchieveStart = "gift_achieve_start_msg";
    // Posted by GameLayer's back-key handler while a popup is open; PopupPause::onBtnEscCallback
    // acts as Resume.
    static constexpr const char* kBtnEsc = "btn_esc_msg";
};
