// A text widget in a bitmap font: the layouts' score and caption texts. Its size follows the
// text unless a size is set; the text is drawn centred in it.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class TextBMFont : public Widget {
public:
    TextBMFont();
    static TextBMFont* create();
    // Never null for a font that cannot be loaded: the widget keeps its text and font name and
    // draws nothing (a layout screen still finds and updates it); the font cache logs it.
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    // False, with the font cache's log line, when the font cannot be loaded; the text is kept.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }

    // UTF-8; '\n' starts a new line.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    // The label that draws the text; null without a usable font.
    Label* getLabel() const { return m_label.get(); }

protected:
    ~TextBMFont() override;
    void onContentSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    void fitToText();

    RefPtr<Label> m_label;
    std::string m_fntFile;
    std::string m_text;
};

} // namespace engine
