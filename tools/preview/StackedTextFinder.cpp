// StackedTextFinder: world rectangles of the shown texts, compared pair by pair.
#include "StackedTextFinder.h"

#include "engine/scene/Node.h"
#include "engine/ui/TextBMFont.h"

namespace preview {

// A null root gives an empty result, the same as a tree without overlaps.
std::vector<StackedTextFinder::Overlap> StackedTextFinder::find(engine::Node* root) {
    std::vector<ShownText> texts;
    if (root != nullptr) {
        collect(root, texts);
    }
    std::vector<Overlap> overlaps;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no text with itself; three texts on one
        // spot give three entries.
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            if (overlap(texts[i].bounds, texts[k].bounds)) {
                overlaps.push_back({texts[i].name, texts[k].name});
            }
        }
    }
    return overlaps;
}

void StackedTextFinder::collect(engine::Node* node, std::vector<ShownText>& texts) {
    // Returning here skips the whole subtree, which is how a hidden ancestor hides its texts.
    if (!node->isVisible()) {
        return;
    }
    const auto* text = dynamic_cast<const engine::TextBMFont*>(node);
    if (text != nullptr && !text->getString().empty()) {
        // The box is moved to world space because texts under different parents share no other
        // coordinates.
        const engine::Rect local(engine::Vec2(0.0f, 0.0f), node->getContentSize());
        texts.push_back({node->getName(), node->getNodeToWorldTransform().apply(local)});
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, texts);
    }
}

// Touching edges do not count: two texts side by side are not stacked.
bool StackedTextFinder::overlap(const engine::Rect& a, const engine::Rect& b) {
    // Both axes must overlap. Spans 0 to 10 and 10 to 20 fail, since 10 < 10 is false.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

} // namespace preview
