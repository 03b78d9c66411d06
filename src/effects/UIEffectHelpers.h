// The actions, sounds and bursts that the effect node's files share (defined in UIEffect.cpp).
#pragma once

#include "effects/Shake.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/ParticleSystem.h"

class UIBlock;

namespace uieffect {

// The sound of a block leaving or bursting: merges, clears, falls and the confetti.
constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";

// The jitter before a block or piece flies off or bursts; every shake of the game uses the same
// speed and magnitude.
Shake* shake(float duration);
engine::DelayTime* delay(float duration);
void playSound(const char* path);
// Plays `path` when a sequence reaches it.
engine::CallFunc* soundAction(const char* path);
// Puts `block` back at the depth of its height on screen when a sequence reaches it.
engine::CallFunc* resetZOrderAction(UIBlock* block);
// The end of every clear: swell to `scale` and fade at once.
engine::Spawn* swellAndFade(float scale);
// A particle system from `file` that leaves the scene once its last particle is gone; null when
// the file does not load.
engine::ParticleSystem* createBurst(const char* file);

} // namespace uieffect
