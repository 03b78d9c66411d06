// The rotate affordances over the three queue holds: every idle period the icon of each hold
// whose piece can be picked up turns once.
#pragma once

#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

class UIWaitingCardArea;

// Icon i belongs to queue hold i, in the order the holds were added (left, centre, right).
class RotateIcons {
public:
    static constexpr const char* kFrame = "rotateblock.png";
    static constexpr int kZOrder = 1;
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kTurnTime = 1.0f;
    static constexpr int kShownOpacity = 150;

    // An invisible icon over `hold`, in the hold's parent. Nothing for a null hold, a hold
    // without a parent or a missing frame.
    void addOver(engine::Node* hold);
    // Each icon turns once where its hold has a piece to pick up and is hidden elsewhere.
    void play(const UIWaitingCardArea* queue);
    void fadeOut();
    std::vector<engine::Sprite*> getIcons() const;

private:
    std::vector<engine::RefPtr<engine::Sprite>> icons;
};
