// The screens that show one of several variants at a time: which nodes belong to which
// variant, so that the preview can draw each variant alone, as its screen shows it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace preview {

struct LayoutVariant {
    // Also the name of the timeline range the screen plays while showing the variant.
    std::string name;
    // Shown in this variant only; every other variant's nodes are hidden.
    std::vector<std::string> nodes;
};

class LayoutVariants {
public:
    LayoutVariants() = default;
    explicit LayoutVariants(std::vector<LayoutVariant> variants);

    // The variants of a layout file the game shows one at a time; none for a file that is
    // shown whole. The layout file itself does not say which node goes with which range, the
    // popup's code does, so the table lives here.
    static LayoutVariants of(const std::string& layoutFile);

    bool empty() const { return m_variants.empty(); }
    const std::vector<LayoutVariant>& all() const { return m_variants; }

    // Hides the nodes of every variant and shows those of `variant` in the tree below `root`.
    // Returns the names it did not find (empty when all were there).
    std::vector<std::string> show(engine::Node* root, const LayoutVariant& variant) const;

    // "ChanceLayer.csb" and "gold" give "ChanceLayer-gold.png".
    static std::string pictureName(const std::string& layoutFile, const std::string& variant);

private:
    std::vector<LayoutVariant> m_variants;
};

} // namespace preview
