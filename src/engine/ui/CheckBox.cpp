// Check box: picture selection by state and look, and the toggle on a tap.
#include "engine/ui/CheckBox.h"

#include "engine/base/CreateObject.h"

#include <utility>

namespace engine {

// Holds five renderers, for the box, the cross and their variants, and derives the pair to draw
// from the selected flag and the bright look each time. The no-argument init() must create the
// renderers before pictures are loaded or a size change arrives. A tap ends in onReleasedInside,
// which flips the flag and then tells the listener; nothing has to be refreshed, because draw
// reads the flag itself.
CheckBox::CheckBox() = default;

CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create() {
    return createObject<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           ImageSource source) {
    return createObject<CheckBox>(background, cross, source);
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    for (RefPtr<Scale9Sprite>* renderer : {&m_background, &m_backgroundSelected, &m_cross,
                                           &m_backgroundDisabled, &m_crossDisabled}) {
        *renderer = Scale9Sprite::create();
        (*renderer)->setAnchorPoint(Vec2());
    }
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& cross, ImageSource source) {
    // Stops at the first failure, so the cross is not tried when the box picture cannot be loaded.
    return init() && loadTextureBackground(background, source) && loadTextureCross(cross, source);
}

bool CheckBox::loadInto(Scale9Sprite& renderer, const std::string& name, ImageSource source) {
    const bool loaded = renderer.setImage(name, source);
    // The plain box picture sets the size even when another picture was loaded, so a cross larger
    // than the box does not enlarge the widget.
    setNaturalSize(m_background->getImageSize());
    return loaded;
}

bool CheckBox::loadTextureBackground(const std::string& name, ImageSource source) {
    return loadInto(*m_background, name, source);
}

bool CheckBox::loadTextureBackgroundSelected(const std::string& name, ImageSource source) {
    return loadInto(*m_backgroundSelected, name, source);
}

bool CheckBox::loadTextureCross(const std::string& name, ImageSource source) {
    return loadInto(*m_cross, name, source);
}

bool CheckBox::loadTextureBackgroundDisabled(const std::string& name, ImageSource source) {
    return loadInto(*m_backgroundDisabled, name, source);
}

bool CheckBox::loadTextureCrossDisabled(const std::string& name, ImageSource source) {
    return loadInto(*m_crossDisabled, name, source);
}

void CheckBox::addEventListener(EventCallback callback) {
    m_eventCallback = std::move(callback);
}

Scale9Sprite* CheckBox::getShownBackground() const {
    // The disabled look comes first, but only if it has a picture. A selected box that is not
    // bright and has no disabled picture falls through to the selected background, then to the
    // plain one.
    if (!isBright() && m_backgroundDisabled->hasImage()) {
        return m_backgroundDisabled.get();
    }
    if (m_selected && m_backgroundSelected->hasImage()) {
        return m_backgroundSelected.get();
    }
    return m_background.get();
}

Scale9Sprite* CheckBox::getShownCross() const {
    // Null stands for no cross, even when a cross picture is loaded.
    if (!m_selected) {
        return nullptr;
    }
    if (!isBright() && m_crossDisabled->hasImage()) {
        return m_crossDisabled.get();
    }
    return m_cross.get();
}

void CheckBox::onContentSizeChanged() {
    // All five get the same size, so the cross is stretched over the whole box.
    for (Scale9Sprite* renderer : {m_background.get(), m_backgroundSelected.get(), m_cross.get(),
                                   m_backgroundDisabled.get(), m_crossDisabled.get()}) {
        renderer->setContentSize(getContentSize());
    }
}

void CheckBox::onReleasedInside() {
    // Flipped before the callback runs, so isSelected() inside it already gives the new state.
    m_selected = !m_selected;
    // A copy: the callback may replace itself.
    const EventCallback callback = m_eventCallback;
    // Calling an empty std::function would throw.
    if (callback) {
        callback(this, m_selected ? EventType::eSelected : EventType::eUnselected);
    }
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                    const Color3B& color) {
    // The box goes first so that the cross lies over it.
    drawPart(getShownBackground(), renderer, nodeToWorld, opacity, color);
    drawPart(getShownCross(), renderer, nodeToWorld, opacity, color);
}

} // namespace engine
