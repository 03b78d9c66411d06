// Finds texts of a built layout tree that are drawn over one another: the sign of variants of
// a screen drawn all at once.
#pragma once

#include "engine/base/Rect.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace preview {

class StackedTextFinder {
public:
    struct Overlap {
        std::string first;
        std::string second;
    };

    // Every pair of shown, non-empty texts below `root` whose drawn rectangles overlap, in
    // tree order. A text counts as shown when it and all its ancestors are visible.
    static std::vector<Overlap> find(engine::Node* root);

private:
    struct ShownText {
        std::string name;
        engine::Rect bounds;
    };

    static void collect(engine::Node* node, std::vector<ShownText>& texts);
    static bool overlap(const engine::Rect& a, const engine::Rect& b);
};

} // namespace preview
