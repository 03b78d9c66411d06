// Stateless helpers over a node tree loaded from a layout file: each finds a node by name and
// does one thing with it. A null root, a name that is not found, or a node of another kind than
// the helper needs makes the helper do nothing; none reports failure.
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/nodes/Label.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Node;
}

class CSBHelper {
public:
    CSBHelper() = delete;

    // The first node named `name` in a depth-first search that starts with `root` itself and
    // visits children in child order; null when there is none (or the root is null).
    static engine::Node* seekNodeByName(engine::Node* root, const std::string& name);

    // A button: `callback` becomes its touch-event callback, replacing any earlier one.
    static void registerButton(engine::Node* root, const std::string& name,
                               const engine::Widget::TouchEventCallback& callback);
    // A check box: `callback` becomes its selected/unselected callback.
    static void registerCheckBox(engine::Node* root, const std::string& name,
                                 const engine::CheckBox::EventCallback& callback);
    // A check box: sets its state without raising its event.
    static void setCheckBoxSelected(engine::Node* root, const std::string& name, bool selected);

    // Any node: shows or hides it.
    static void setChildVisible(engine::Node* root, const std::string& name, bool visible);
    // 2 when the root is null or the node is not found, 1 when it is hidden, 0 when visible.
    static int getChildVisible(engine::Node* root, const std::string& name);

    // An image widget: shows the picture file `file` (a file, not a sprite-sheet frame).
    static void loadImageViewTexture(engine::Node* root, const std::string& name,
                                     const std::string& file);

    // A bitmap-font text widget: hides it and puts in its place a label in the game's font
    // "EurostileBold.fnt", named "<name>_in_game", showing `text` with its first letter made a
    // capital. A negative `scale` takes the smaller of the widget's two scales; `maxWidth` above
    // 0 wraps the text at that width on screen. A second call replaces the first call's label.
    // The two colours are accepted and not used.
    static void updateFntTextToLabel(engine::Node* root, const std::string& name,
                                     const std::string& text, float maxWidth,
                                     engine::TextHAlignment alignment, const engine::Color3B& color,
                                     float scale, const engine::Color4B& colorWithAlpha);

    // Writes the subtree below `node` to the log, a child at a time in child order: geometry of
    // every child, picture and nine-slice margins of image widgets and nine-sliced buttons.
    static void logAllChildrenPosition(engine::Node* node, const std::string& prefix);

private:
    static void logNodeGeometry(engine::Node* child, const std::string& prefix);
    static void logImageDetails(engine::Node* child);
};
