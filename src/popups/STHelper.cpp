// The popups' touch barrier.
#include "popups/STHelper.h"

#include "common/ResolutionManager.h"
#include "engine/input/Menu.h"

namespace {

// Creates an empty menu and hangs it behind the node's content; if the menu cannot be created,
// nothing is added.
constexpr float kWindowsCovered = 3.0f;
constexpr int kBarrierZOrder = -1;

} // namespace

engine::Menu* STHelper::separateTouch(engine::Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    engine::Menu* barrier = engine::Menu::create();
    if (barrier == nullptr) {
        return nullptr;
    }
    const engine::Size window = CLDWinSize();
    // Reaches one and a half windows each way from the node's origin, so an unscaled node anywhere
    // inside the window still covers all of it.
    barrier->setContentSize({window.width * kWindowsCovered, window.height * kWindowsCovered});
    barrier->setAnchorPoint({0.5f, 0.5f});
    barrier->setPosition(0.0f, 0.0f);
    node->addChild(barrier, kBarrierZOrder);
    return barrier;
}
