// The effect node: construction, shared action helpers, re-parenting and particle callbacks.
#include "effects/UIEffect.h"

#include "common/GameManager.h"
#include "effects/UIEffectHelpers.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "views/UIBlock.h"

namespace uieffect {

namespace {

constexpr float kShakeSpeed = 5.0f;
constexpr float kShakeMagnitude = 5.0f;
// The burst at the end of a clear: the view swells and fades over this time.
constexpr float kVanishTime = 0.5f;

} // namespace

Shake* shake(float duration) {
    return Shake::create(duration, kShakeSpeed, kShakeMagnitude);
}

engine::DelayTime* delay(float duration) {
    return engine::DelayTime::create(duration);
}

void playSound(const char* path) {
    GameManager::getInstance()->playEffect(path, false);
}

engine::CallFunc* soundAction(const char* path) {
    return engine::CallFunc::create([path] { playSound(path); });
}

engine::CallFunc* resetZOrderAction(UIBlock* block) {
    // The block is the action's target, so it is alive whenever the call runs.
    return engine::CallFunc::create([block] { block->resetZOrder(); });
}

engine::Spawn* swellAndFade(float scale) {
    return engine::Spawn::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kVanishTime, scale)),
        engine::EaseExponentialOut::create(engine::FadeOut::create(kVanishTime)));
}

// Emitters burst for a fraction of a second; they leave the scene once their last particle
// is gone instead of piling up as empty children.
engine::ParticleSystem* createBurst(const char* file) {
    engine::ParticleSystem* system = engine::ParticleSystem::createWithFile(file);
    if (system != nullptr) {
        system->setAutoRemoveOnFinish(true);
    }
    return system;
}

} // namespace uieffect

using engine::Vec2;

UIEffect::UIEffect() = default;

UIEffect::~UIEffect() = default;

UIEffect* UIEffect::create() {
    return engine::createObject<UIEffect>();
}

bool UIEffect::init() {
    return engine::Node::init();
}

void UIEffect::clear() {}

void UIEffect::takeOver(engine::Node* view) {
    const engine::Node* parent = view->getParent();
    const Vec2 world =
        parent != nullptr ? parent->convertToWorldSpace(view->getPosition()) : view->getPosition();
    const Vec2 local = convertToNodeSpace(world);
    // The old parent may hold the last reference; without cleanup the actions survive the move.
    const engine::RefPtr<engine::Node> keep(view);
    view->removeFromParentAndCleanup(false);
    addChild(view);
    view->setPosition(local);
}

// ---- Particle callbacks ----

namespace {

constexpr const char* kExplosionParticle = "yanhua_zi.plist";
constexpr const char* kFallParticle = "gas_disappear.plist";
// Bursts and the line copy in flight show above the board's blocks.
constexpr int kParticleZOrder = 100;

// The explosion file is tuned for the whole screen; a block's burst is smaller and shorter.
engine::ParticleSystem* createExplosion() {
    engine::ParticleSystem* system = uieffect::createBurst(kExplosionParticle);
    if (system == nullptr) {
        return nullptr;
    }
    system->setSpeed(system->getSpeed() * 2.0f / 3.0f);
    system->setTotalParticles(system->getTotalParticles() / 3);
    system->setGravity(system->getGravity() / 3.0f);
    system->setLife(system->getLife() * 0.5f);
    return system;
}

} // namespace

void UIEffect::burstAt(const engine::Node* node) {
    engine::ParticleSystem* burst = createExplosion();
    if (burst != nullptr) {
        burst->setPosition(node->getPosition());
        addChild(burst, kParticleZOrder);
    }
    uieffect::playSound(uieffect::kMoveSound);
}

void UIEffect::addParticleExplosion(engine::Node* node) {
    if (node != nullptr) {
        burstAt(node);
    }
}

void UIEffect::addParticleBlockFall(engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* dust = uieffect::createBurst(kFallParticle);
    if (dust != nullptr) {
        dust->setPosition(node->getPosition());
        node->getParent()->addChild(dust, node->getLocalZOrder() - 1);
    }
}

void UIEffect::addParticleM(engine::Node* node) {
    if (dynamic_cast<UIBlock*>(node) != nullptr) {
        burstAt(node);
    }
}

void UIEffect::addParticleGolden(engine::Node* node) {
    if (dynamic_cast<UIBlock*>(node) != nullptr) {
        burstAt(node);
    }
}

void UIEffect::updateBlockZoder(engine::Node* node) {
    if (node != nullptr) {
        node->setLocalZOrder(kParticleZOrder);
    }
}
