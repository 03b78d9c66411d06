// Layout-tree helpers: lookup by name, widget wiring, visibility, the runtime text label and the
// debugging dump of a tree.
#include "common/CSBHelper.h"

#include "common/STLabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// The game's own font for texts replaced at run time.
const char* const kGameFont = "EurostileBold.fnt";
const char* const kLabelSuffix = "_in_game";
const char* const kChildPrefix = "|-----|";

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return text;
}

template <typename T>
T* findOfKind(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(CSBHelper::seekNodeByName(root, name));
}

int truncated(float value) {
    return static_cast<int>(value);
}

} // namespace

engine::Node* CSBHelper::seekNodeByName(engine::Node* root, const std::string& name) {
    return engine::LayoutLoader::findNodeByName(root, name);
}

void CSBHelper::registerButton(engine::Node* root, const std::string& name,
                               const engine::Widget::TouchEventCallback& callback) {
    if (auto* button = findOfKind<engine::Button>(root, name)) {
        button->addTouchEventListener(callback);
    }
}

void CSBHelper::registerCheckBox(engine::Node* root, const std::string& name,
                                 const engine::CheckBox::EventCallback& callback) {
    if (auto* box = findOfKind<engine::CheckBox>(root, name)) {
        box->addEventListener(callback);
    }
}

void CSBHelper::setCheckBoxSelected(engine::Node* root, const std::string& name, bool selected) {
    if (auto* box = findOfKind<engine::CheckBox>(root, name)) {
        box->setSelected(selected);
    }
}

void CSBHelper::setChildVisible(engine::Node* root, const std::string& name, bool visible) {
    if (engine::Node* node = seekNodeByName(root, name)) {
        node->setVisible(visible);
    }
}

int CSBHelper::getChildVisible(engine::Node* root, const std::string& name) {
    const engine::Node* node = seekNodeByName(root, name);
    if (node == nullptr) {
        return 2;
    }
    return node->isVisible() ? 0 : 1;
}

void CSBHelper::loadImageViewTexture(engine::Node* root, const std::string& name,
                                     const std::string& file) {
    if (auto* image = findOfKind<engine::ImageView>(root, name)) {
        image->loadTexture(file, engine::ImageSource::eFile);
    }
}

void CSBHelper::updateFntTextToLabel(engine::Node* root, const std::string& name,
                                     const std::string& text, float maxWidth,
                                     engine::TextHAlignment alignment,
                                     const engine::Color3B& /*color*/, float scale,
                                     const engine::Color4B& /*colorWithAlpha*/) {
    auto* widget = findOfKind<engine::TextBMFont>(root, name);
    if (widget == nullptr) {
        return;
    }
    const float smallerScale = std::min(widget->getScaleX(), widget->getScaleY());
    const float labelScale = scale < 0.0f ? smallerScale : scale;
    const engine::Vec2 anchor = widget->getAnchorPoint();
    widget->setVisible(false);

    const std::string labelName = widget->getName() + kLabelSuffix;
    engine::Node* parent = widget->getParent();
    if (parent == nullptr) {
        return;
    }
    // The label of an earlier call, so that repeated calls replace the text.
    parent->removeChildByName(labelName);

    // Left-aligned without a width limit; the engine's label has no image offset to pass.
    STLabelBMFont* label = STLabelBMFont::createWithBMFont(
        kGameFont, STLabelBMFont::capitalizeFirstLetter(text), engine::TextHAlignment::eLeft, 0.0f);
    if (label == nullptr) {
        return;
    }
    label->setScale(labelScale);
    // A zero scale would make the width infinite; such a label is invisible anyway.
    if (maxWidth > 0.0f && labelScale != 0.0f) {
        label->setMaxLineWidth(maxWidth / labelScale);
    }
    // The label has no vertical alignment of its own, so only the horizontal one changes.
    label->setAlignment(alignment);
    label->setAnchorPoint(anchor);
    label->setPosition(widget->getPosition());
    label->setName(labelName);
    parent->addChild(label, widget->getLocalZOrder());
}

void CSBHelper::logAllChildrenPosition(engine::Node* node, const std::string& prefix) {
    if (node == nullptr) {
        return;
    }
    // A copy: the dump must not trip over a tree that changes under it.
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) {
        logNodeGeometry(child, prefix);
        logImageDetails(child);
        if (child->getChildrenCount() > 0) {
            logAllChildrenPosition(child, prefix + kChildPrefix);
        }
    }
}

void CSBHelper::logNodeGeometry(engine::Node* child, const std::string& prefix) {
    const engine::Vec2& anchor = child->getAnchorPoint();
    const engine::Size& size = child->getContentSize();
    // Nodes here have one rotation, which is also their rotation about the x axis.
    const std::string text =
        prefix + " - " + child->getName() +
        formatText(" \n\t<pos : %d, %d \t- anchor %.2f, %.2f \t- scale : %.1f, %.1f \t- rotation "
                   ": %d \t- size : %d, %d>",
                   truncated(child->getPositionX()), truncated(child->getPositionY()),
                   static_cast<double>(anchor.x), static_cast<double>(anchor.y),
                   static_cast<double>(child->getScaleX()), static_cast<double>(child->getScaleY()),
                   truncated(child->getRotation()), truncated(size.width), truncated(size.height));
    engine::Log::print("%s", text.c_str());
}

void CSBHelper::logImageDetails(engine::Node* child) {
    if (auto* image = dynamic_cast<engine::ImageView*>(child)) {
        engine::Log::print("\t<filename : %s>", image->getImageFile().c_str());
        const engine::Rect insets = image->getCapInsets();
        const engine::Size imageSize = image->getImageSize();
        const int left = truncated(insets.origin.x);
        const int right = truncated(imageSize.width) - left - truncated(insets.size.width);
        const int top = truncated(insets.origin.y);
        const int bottom = truncated(imageSize.height) - top - truncated(insets.size.height);
        engine::Log::print("\t<img9 - left %d - right %d - top %d - bot %d>", left, right, top,
                           bottom);
    }
    // A button's picture counts as a nine-slice sprite when the button draws it nine-sliced.
    if (auto* button = dynamic_cast<engine::Button*>(child); button && button->isScale9Enabled()) {
        const engine::Scale9Sprite* sprite = button->getNormalRenderer();
        engine::Log::print("\t<filename : %s>", sprite->getImageName().c_str());
        engine::Log::print("\t<btn9 - left %d - right %d - top %d - bot %d>",
                           truncated(sprite->getInsetLeft()), truncated(sprite->getInsetRight()),
                           truncated(sprite->getInsetTop()), truncated(sprite->getInsetBottom()));
    }
    // Slider widgets (their back and bar pictures) have no counterpart in the engine, so the
    // dump has no slider line.
}
