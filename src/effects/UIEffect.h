// The node on which the game runs its animations: blocks arriving, merging and being cleared,
// pieces appearing in and leaving the queue and the gift slot, the game-over gray sweep, the
// floating score texts, the best-score celebration and the gift opening.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/BalanceTable.h"
#include "model/MVec2.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}

class UIBlock;
class UIGroup;

// One per game screen, added by the game layer at z-order 10 at the board's origin in world
// coordinates, so positions relative to it are relative to the board's centre. Every effect
// that removes a block takes the view over, removes it from the scene when it ends and returns
// the time in seconds after which the caller may treat the block as gone. Every block effect
// does nothing and returns 0 for a null block. The effects are split by kind over
// UIEffectBlocks.cpp, UIEffectClears.cpp, UIEffectPieces.cpp, UIEffectTexts.cpp and
// UIEffectGift.cpp.
class UIEffect : public engine::Node {
public:
    // Public for createObject; build through create().
    UIEffect();
    static UIEffect* create();
    bool init() override;
    // Does nothing.
    void clear();

    // ---- Block effects ----
    // A block of a placed piece glides to `position` (board space) and settles on its cell.
    void runCollectEffect(UIBlock* block, const engine::Vec2& position);
    // A block appearing on the board at its final position; `combo` is the board's combo count.
    // Returns the settle time.
    float addBlockWithScaleEffect(UIBlock* block, int combo);
    // A block absorbed by a merge slides to its flood-fill parent cell (entry.fromX/fromY).
    float removeBlockWithMergeEffect(UIBlock* block, const MVec2& entry, int combo);
    // A block cleared by a line block: a copy of the line block flies to it.
    float removeBlockWithLineEffect(UIBlock* block, const MVec2& entry, int order);
    // A cell of an M explosion; `isCentre` for the M block itself.
    float removeBlockWithMEffect(UIBlock* block, const MVec2& cell, bool isCentre);
    // Golden and continue clears.
    float removeBlockWithGoldenEffect(UIBlock* block);
    // A block shaken off the board: it falls below the screen.
    float removeBlockWithShakeEffect(UIBlock* block);
    // The game-over sweep: the block turns gray after the returned delay.
    float tintGrayBlock(UIBlock* block, const MVec2& cell);

    // ---- Piece effects ----
    // A piece appearing in the queue or the gift slot. Static because it uses nothing of the
    // effect node: the queue and gift views run it while they are being built, before the game
    // layer has given them the node.
    static void addGroupWithScaleEffect(UIGroup* group);
    // A piece removed from the queue or the gift slot with a shake and a burst.
    void removeGroupWithParticleEffect(UIGroup* group);

    // ---- Particle callbacks (run on the node the effect animates) ----
    void addParticleExplosion(engine::Node* node);
    void addParticleBlockFall(engine::Node* node);
    void addParticleM(engine::Node* node);
    void addParticleGolden(engine::Node* node);
    void updateBlockZoder(engine::Node* node);

    // ---- Texts and celebrations ----
    void runTextEffectWithCombo(int combo, const engine::Vec2& worldPosition);
    void runTextEffectWithComboAndScore(int score, int combo);
    // "+N" for the M bonus the running game's balance gives.
    void runTextEffectWithM(const engine::Vec2& worldPosition,
                            int mBonus = BalanceTable::builtIn().scoring.mBonus);
    void runEffectHiScoreGameplay();
    void addParticleHighScore();
    // The gift opening: the box shows up at `from` (world), opens at the top of the screen and
    // the revealed piece flies to `to` (world), where `group` (hidden meanwhile) shows it
    // again after 3.7 s, when `onDone` runs. The first argument has no effect.
    void runCreateBonusBlockEffect(float badgeWidth, const engine::Vec2& from,
                                   const engine::Vec2& to, UIGroup* group,
                                   std::function<void()> onDone);

    // The position of the last combo text, where the combo-and-score text shows.
    engine::Vec2 getComboTextPosition() const { return comboTextPosition; }

protected:
    ~UIEffect() override;

private:
    // Moves `view` onto this node where it already is on screen; it stays alive and its
    // running actions go on.
    void takeOver(engine::Node* view);
    // A floating text of the effect font, transparent, added under `name`; callers place it.
    engine::Label* addText(const std::string& text, const std::string& name);
    // `scale`, or less where the label's width, grown by `peak` on the way, would not fit
    // between the window's margins.
    static float fittingScale(const engine::Label& label, float scale, float peak);
    // The nearest point to `position` (this node's space) at which `label`, drawn at `scale`,
    // lies inside the window's margins; centred on an axis it cannot fit.
    // Where a combo text stands so that, at `scale`, it sits wholly above the combo's block.
    engine::Vec2 aboveBlock(const engine::Label& label, float scale) const;
    engine::Vec2 keepOnScreen(const engine::Label& label, const engine::Vec2& position,
                              float scale) const;
    // The burst of the explosion particle at `node`'s position, with its sound.
    void burstAt(const engine::Node* node);

    // The parts of the gift opening, all started at once.
    void runGiftBox(const engine::Vec2& from, const engine::Vec2& centre);
    void runGiftReveal(UIGroup* group, const engine::Vec2& centre, const engine::Vec2& to);
    void runGiftDimmer();
    void runGiftFlare(const engine::Vec2& centre);

    engine::Vec2 comboTextPosition;
};
