// Button: picture selection by look, fitting the pictures and the title to the size.
#include "engine/ui/Button.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Keeps one nine-slice renderer per look plus an optional title label, and chooses the renderer
// anew whenever the button is drawn. The no-argument init() creates the renderers, so it has to
// run before a picture is loaded, a slice setting is changed or a size change arrives, as all of
// these dereference them. Each load also refreshes the natural size, and onContentSizeChanged
// passes the button's size on to the renderers and recentres the title.
Button::Button() = default;

Button::~Button() = default;

Button* Button::create() {
    return createObject<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, ImageSource source) {
    return createObject<Button>(normalImage, pressedImage, disabledImage, source);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // The list holds addresses of the members: with the RefPtrs themselves in it, the loop would
    // fill copies and leave the members null.
    for (RefPtr<Scale9Sprite>* renderer : {&m_normal, &m_pressed, &m_disabled}) {
        *renderer = Scale9Sprite::create();
        (*renderer)->setAnchorPoint(Vec2());
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage, ImageSource source) {
    // Only the normal picture decides success. The results of the two loads below are ignored, so
    // a missing pressed or disabled picture still gives a usable button.
    if (!init() || !loadTextureNormal(normalImage, source)) {
        return false;
    }
    if (!pressedImage.empty()) {
        loadTexturePressed(pressedImage, source);
    }
    if (!disabledImage.empty()) {
        loadTextureDisabled(disabledImage, source);
    }
    return true;
}

bool Button::loadInto(Scale9Sprite& renderer, const std::string& name, ImageSource source) {
    const bool loaded = renderer.setImage(name, source);
    // Taken from the normal picture whichever one was just loaded: a 120x50 pressed picture over a
    // 100x40 normal one leaves the natural size at 100x40.
    setNaturalSize(m_normal->getImageSize());
    return loaded;
}

bool Button::loadTextureNormal(const std::string& name, ImageSource source) {
    return loadInto(*m_normal, name, source);
}

bool Button::loadTexturePressed(const std::string& name, ImageSource source) {
    return loadInto(*m_pressed, name, source);
}

bool Button::loadTextureDisabled(const std::string& name, ImageSource source) {
    return loadInto(*m_disabled, name, source);
}

void Button::setScale9Enabled(bool enabled) {
    for (Scale9Sprite* renderer : {m_normal.get(), m_pressed.get(), m_disabled.get()}) {
        renderer->setScale9Enabled(enabled);
    }
}

void Button::setCapInsetMargins(float left, float right, float top, float bottom) {
    for (Scale9Sprite* renderer : {m_normal.get(), m_pressed.get(), m_disabled.get()}) {
        renderer->setInsets(left, right, top, bottom);
    }
}

void Button::setTitleText(const std::string& text) {
    // Stored even without a label, since setTitleFontFile builds the label from it later.
    m_titleText = text;
    if (m_title) {
        m_title->setString(text);
        placeTitle();
    }
}

bool Button::setTitleFontFile(const std::string& fntFile) {
    m_titleFont = fntFile;
    m_title = Label::createWithBMFont(fntFile, m_titleText);
    // The old label is already gone here, so a failed font change leaves no title, while text and
    // colour stay stored for the next attempt.
    if (!m_title) {
        return false;
    }
    // The label is new, so a colour set earlier has to be applied again.
    m_title->setColor(m_titleColor);
    placeTitle();
    return true;
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    if (m_title) {
        m_title->setColor(color);
    }
}

Scale9Sprite* Button::getShownRenderer() const {
    // Tested before the highlight, so a button that is not bright never shows its pressed picture.
    if (!isBright()) {
        return m_disabled->hasImage() ? m_disabled.get() : m_normal.get();
    }
    if (isHighlighted() && m_pressed->hasImage()) {
        return m_pressed.get();
    }
    return m_normal.get();
}

void Button::onContentSizeChanged() {
    // Hidden renderers are resized too, so a change of look needs no layout work.
    for (Scale9Sprite* renderer : {m_normal.get(), m_pressed.get(), m_disabled.get()}) {
        renderer->setContentSize(getContentSize());
    }
    placeTitle();
}

void Button::placeTitle() {
    if (m_title) {
        const Size& size = getContentSize();
        m_title->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                  const Color3B& color) {
    drawPart(getShownRenderer(), renderer, nodeToWorld, opacity, color);
    drawPart(m_title.get(), renderer, nodeToWorld, opacity, color);
}

} // namespace engine
