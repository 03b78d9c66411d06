// Rotate icons.
#include "game/RotateIcons.h"

#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "views/UIWaitingCardArea.h"

// Keeps one hidden icon per queue hold and, on request, fades in and turns those whose hold has a
// pickable piece. Each icon sits in its hold's parent, so the hold's position can be used
// unchanged. The index in the list is the group number play asks the queue about, so holds must be
// added in queue order.
void RotateIcons::addOver(engine::Node* hold) {
    if (hold == nullptr || hold->getParent() == nullptr) {
        return;
    }
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kFrame);
    if (icon == nullptr) {
        return;
    }
    icon->setVisible(false);
    icon->setPosition(hold->getPosition());
    hold->getParent()->addChild(icon, kZOrder);
    icons.emplace_back(icon);
}

void RotateIcons::play(const UIWaitingCardArea* queue) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        engine::Sprite* icon = icons[i].get();
        icon->stopAllActions();
        // Stopping a turn midway leaves the icon tilted, and the relative turn below would then
        // end at the same tilt.
        icon->setRotation(0.0f);
        icon->setOpacity(0);
        const bool pickable = queue != nullptr && queue->checkGroup(static_cast<int>(i));
        // A null queue hides every icon.
        icon->setVisible(pickable);
        if (pickable) {
            icon->runAction(engine::Sequence::create(
                engine::FadeTo::create(kFadeTime, kShownOpacity),
                engine::RotateBy::create(kTurnTime, 360.0f), engine::FadeOut::create(kFadeTime)));
        }
    }
}

void RotateIcons::fadeOut() {
    for (const engine::RefPtr<engine::Sprite>& icon : icons) {
        icon->stopAllActions();
        icon->runAction(engine::FadeOut::create(kFadeTime));
    }
}

std::vector<engine::Sprite*> RotateIcons::getIcons() const {
    std::vector<engine::Sprite*> shown;
    for (const engine::RefPtr<engine::Sprite>& icon : icons) {
        shown.push_back(icon.get());
    }
    return shown;
}
