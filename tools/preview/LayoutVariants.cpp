// LayoutVariants: the chance popup's three offers and the switching of their nodes.
#include "LayoutVariants.h"

#include "engine/scene/Node.h"
#include "engine/ui/LayoutLoader.h"

#include <filesystem>
#include <utility>

namespace preview {

LayoutVariants::LayoutVariants(std::vector<LayoutVariant> variants)
    : m_variants(std::move(variants)) {}

LayoutVariants LayoutVariants::of(const std::string& layoutFile) {
    if (layoutFile == "ChanceLayer.csb") {
        // The golden block comes with its landing demo, the line block with its clearing demo
        // (inside NdoBlockLine), the numbered block with no demo.
        return LayoutVariants({{"gold", {"NdoBlockGold", "NdoTutGold", "TxtDescriptionGold"}},
                               {"line", {"NdoBlockLine", "TxtDescriptionLine"}},
                               {"normal", {"NdoBlock6", "TxtDescription6"}}});
    }
    return LayoutVariants();
}

std::vector<std::string> LayoutVariants::show(engine::Node* root,
                                              const LayoutVariant& variant) const {
    std::vector<std::string> missing;
    for (const LayoutVariant& each : m_variants) {
        for (const std::string& name : each.nodes) {
            engine::Node* node = engine::LayoutLoader::findNodeByName(root, name);
            if (node == nullptr) {
                missing.push_back(name);
                continue;
            }
            node->setVisible(each.name == variant.name);
        }
    }
    return missing;
}

std::string LayoutVariants::pictureName(const std::string& layoutFile, const std::string& variant) {
    return std::filesystem::path(layoutFile).stem().string() + "-" + variant + ".png";
}

} // namespace preview
