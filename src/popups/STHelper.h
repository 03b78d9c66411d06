// Small scene helpers shared by the popups: the touch barrier that shields the game below a popup.
#pragma once

namespace engine {
class Menu;
class Node;
} // namespace engine

class STHelper {
public:
    STHelper() = delete;

    // Puts under `node` (at z-order -1, centred on its origin) a barrier three window widths by
    // three window heights that claims every touch `node`'s own widgets leave, so nothing drawn
    // below hears it. A node at the window centre is thus covered over the whole screen. Null,
    // and nothing added, for a null node.
    static engine::Menu* separateTouch(engine::Node* node);
};
