// Tutorial hand.
#include "game/TutorialHand.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"

namespace {

// Shows a hand sprite that runs two endless loops, one for scale and one for movement and fading.
// Each call to point first makes sure the sprite exists in the given layer, then restarts both
// loops from the new start position. The sprite is kept between calls, so hiding it leaves it
// ready for reuse.
const engine::Vec2 kAnchor(0.1f, 0.75f);

} // namespace

bool TutorialHand::ensureIn(engine::Node* layer) {
    if (sprite && sprite->getParent() != layer) {
        remove();
    }
    if (!sprite) {
        engine::Sprite* made = engine::Sprite::createWithSpriteFrameName(kFrame);
        if (made == nullptr) {
            return false;
        }
        made->setAnchorPoint(kAnchor);
        layer->addChild(made, kZOrder);
        sprite = made;
    }
    return true;
}

void TutorialHand::point(engine::Node* layer, const engine::Vec2& from, const engine::Vec2& to,
                         float scaleA, float scaleB) {
    if (layer == nullptr || !ensureIn(layer)) {
        return;
    }
    // The sprite is a child of the layer, so its positions must be in the layer's own space.
    const engine::Vec2 start = layer->convertToNodeSpace(from);
    const engine::Vec2 end = layer->convertToNodeSpace(to);
    sprite->setPosition(start);
    // The loops never end by themselves; earlier ones would fight the new ones over position and
    // scale.
    sprite->stopAllActions();
    sprite->setVisible(true);
    sprite->setOpacity(0);
    sprite->setScale(scaleA);
    // Both loops last 1.45 seconds (0.2 + 0.5 + 0.5 + 0.2 + 0.05 here, 0.2 + 1 + 0.2 + 0.05
    // below), which keeps pulse and slide in step.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.5f, scaleB),
        engine::ScaleTo::create(0.5f, scaleA), engine::DelayTime::create(0.2f),
        engine::DelayTime::create(0.05f))));
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.2f), engine::MoveTo::create(1.0f, end),
        engine::FadeOut::create(0.2f), engine::MoveTo::create(0.05f, start))));
}

void TutorialHand::setVisible(bool visible) {
    if (sprite) {
        sprite->setVisible(visible);
    }
}

void TutorialHand::remove() {
    if (sprite) {
        sprite->removeFromParent();
        sprite.reset();
    }
}
