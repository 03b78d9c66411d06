// The pictures of the layout files: each screen as the game builds it, and a screen that
// shows one variant at a time once per variant.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace preview {

class LayoutVariants;
class PreviewTarget;
struct LayoutVariant;

class LayoutPictures {
public:
    explicit LayoutPictures(std::string outputDirectory);

    // Writes "<layout>.png", or "<layout>-<variant>.png" for each variant of a screen that has
    // them. False when a layout does not load, a variant's nodes or range are missing, or a
    // picture cannot be written.
    bool writeAll() const;

private:
    bool writeWhole(PreviewTarget& target, const std::string& layout) const;
    bool writeVariant(PreviewTarget& target, const std::string& layout,
                      const LayoutVariants& variants, const LayoutVariant& variant) const;
    // Builds the layout into the scene's root `parent`; null (with a message) when it fails.
    static engine::Node* build(const std::string& layout, engine::Node* parent);
    // Puts the variant's range on its first frame, as the popup shows it when it opens.
    static bool pose(const std::string& layout, engine::Node* root, const std::string& range);
    static void warnAboutStackedTexts(const std::string& picture, engine::Node* root);

    std::string m_outputDirectory;
};

} // namespace preview
