// Bitmap-font text widget: a label kept centred in the widget's size.
#include "engine/ui/TextBMFont.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Keeps the text and font name apart from the label that draws them, so both survive a font that
// fails to load. Each setter ends in fitToText(), which offers the label's size to the widget and
// so leads to onContentSizeChanged(), where the label is centred. The label is drawn through
// drawPart().
TextBMFont::TextBMFont() = default;

TextBMFont::~TextBMFont() = default;

TextBMFont* TextBMFont::create() {
    return createObject<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return createObject<TextBMFont>(text, fntFile);
}

bool TextBMFont::init() {
    return Widget::init();
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile) {
    if (!init()) {
        return false;
    }
    m_text = text;
    // The result is ignored on purpose of init(): a failed font still yields a widget.
    setFntFile(fntFile);
    return true;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    m_fntFile = fntFile;
    // The new label is built from `m_text`, so the text must be stored first.
    m_label = Label::createWithBMFont(fntFile, m_text);
    fitToText();
    return static_cast<bool>(m_label);
}

void TextBMFont::setString(const std::string& text) {
    m_text = text;
    if (m_label) {
        m_label->setString(text);
    }
    fitToText();
}

void TextBMFont::fitToText() {
    setNaturalSize(m_label ? m_label->getContentSize() : Size());
}

void TextBMFont::onContentSizeChanged() {
    if (m_label) {
        const Size& size = getContentSize();
        m_label->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                      const Color3B& color) {
    drawPart(m_label.get(), renderer, nodeToWorld, opacity, color);
}

} // namespace engine
