// The score overlay: current score, best score, the new-best badge and the gift gauge, shown on
// named nodes of the main layout tree it is given.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TextBMFont.h"

#include <string>

// The overlay owns no layout of its own; it finds "TxtTempScore", "TxtHiScore", "SprHiScore",
// "SprGiftBg" and "NdoBonus" in the tree and builds the gift gauge into "NdoBonus". A node the
// tree lacks is skipped wherever it is used. The overlay keeps the tree alive, so add it beside
// the tree (the game layer does), never inside it.
class HudLayer : public engine::Layer {
public:
    static constexpr const char* kGaugeFrame = "ic_gift2.png";
    static constexpr float kGaugeScale = 0.55f;
    static constexpr float kHiScoreTextScale = 0.7f;
    static constexpr float kNewBestScale = 0.6f;
    static constexpr float kNewBestTime = 1.0f;
    static constexpr float kGaugeStepTime = 0.25f;
    static constexpr float kGaugeFillTime = 0.4f;
    static constexpr float kGaugeFadeDelay = 0.3f;
    static constexpr float kGaugeFadeTime = 0.3f;

    // Public for createObject; build through create().
    HudLayer() = default;

    // `root`: the node tree of "MainScene.csb". Autoreleased; null when the layer cannot be
    // initialised.
    static HudLayer* create(engine::Node* root);
    using engine::Layer::init;
    // Fails only when the layer itself cannot be initialised; a null root gives an overlay
    // without nodes.
    bool init(engine::Node* root);

    // The best score from the settings, the score 0, the best-score text back in view and the
    // badge hidden: a new game.
    void reset();
    void setHiScore(int score);
    // Records `score`. Animated, the text counts up to it from the number it shows (never
    // down); otherwise it shows it at once and, when it beats the shown best score, swaps the
    // best-score text for the badge.
    void setCurrentScore(int score, bool animate);
    int getShownScore() const { return shownScore; }
    // Seconds to count over a difference: 0.25 below 1, else 0.4 per power of 5 it needs.
    static float getAnimationTime(int difference);
    void onScrollingNumberEnd();
    // The new-best moment: the badge grows and fades in while the best-score text fades out.
    void onHiscore();
    // The gift gauge in percent. Set at once, 100 shows an empty gauge (the gift has opened)
    // and the gauge is fully opaque again. Animated, 100 fills the gauge and fades it out, 0
    // empties it at once at full opacity, anything else moves to it.
    void setItemPercentage(int percent, bool animate);
    void onBonusItemProgressDone();

    virtual engine::TextBMFont* getTxtTempScore() const { return txtTempScore.get(); }
    virtual void setTxtTempScore(engine::TextBMFont* node) { txtTempScore = node; }
    virtual engine::TextBMFont* getTxtHiScore() const { return txtHiScore.get(); }
    virtual void setTxtHiScore(engine::TextBMFont* node) { txtHiScore = node; }
    virtual engine::Node* getSprNewBest() const { return sprNewBest.get(); }
    virtual void setSprNewBest(engine::Node* node) { sprNewBest = node; }
    virtual engine::ProgressTimer* getItemProgress() const { return itemProgress.get(); }
    virtual void setItemProgress(engine::ProgressTimer* node) { itemProgress = node; }
    virtual engine::Node* getSprGiftBg() const { return sprGiftBg.get(); }
    virtual void setSprGiftBg(engine::Node* node) { sprGiftBg = node; }

private:
    void lookUpNodes();
    void createGauge(engine::Node* bonusNode);
    void countUpTo(int score);
    void showNewBestIfBeaten(int score);
    void fillAndFadeGauge();
    // The number a text shows, as the score texts hold it; 0 for anything else.
    static int numberShownBy(const engine::TextBMFont& text);
    static std::string formatNumber(int value);

    int shownScore = 0;
    engine::RefPtr<engine::Node> rootNode;
    engine::RefPtr<engine::TextBMFont> txtTempScore;
    engine::RefPtr<engine::TextBMFont> txtHiScore;
    engine::RefPtr<engine::Node> sprNewBest;
    engine::RefPtr<engine::ProgressTimer> itemProgress;
    engine::RefPtr<engine::Node> sprGiftBg;
};
