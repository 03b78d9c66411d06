// A push button: a normal picture, a pressed picture while a touch is held on it and a disabled
// picture while it is not bright (either falls back to the normal one), optionally nine-sliced,
// with an optional bitmap-font title centred on it.
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Button : public Widget {
public:
    Button();
    // A button without pictures.
    static Button* create();
    // Empty names leave that picture out. Null when the normal picture cannot be loaded.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "",
                          ImageSource source = ImageSource::eFile);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage, ImageSource source);

    // Each false, with the cache's log line, when the picture cannot be found; that picture is
    // then left out. The normal picture's size is the button's natural size.
    bool loadTextureNormal(const std::string& name, ImageSource source = ImageSource::eFile);
    bool loadTexturePressed(const std::string& name, ImageSource source = ImageSource::eFile);
    bool loadTextureDisabled(const std::string& name, ImageSource source = ImageSource::eFile);

    // Nine-slicing of all three pictures: set it on to keep the corners when resized.
    bool isScale9Enabled() const { return m_normal->isScale9Enabled(); }
    void setScale9Enabled(bool enabled);
    // The insets as margins in points of the pictures, for all three.
    void setCapInsetMargins(float left, float right, float top, float bottom);
    // The normal picture's centre rectangle (see Scale9Sprite::getCapInsets).
    Rect getCapInsets() const { return m_normal->getCapInsets(); }

    // The title: text in a bitmap font, drawn centred. The text may come before the font.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_titleText; }
    // False, with the font cache's log line, when the font cannot be loaded (no title then).
    bool setTitleFontFile(const std::string& fntFile);
    const std::string& getTitleFontFile() const { return m_titleFont; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return m_titleColor; }
    // Null until both a text and a usable font are set.
    Label* getTitleLabel() const { return m_title.get(); }

    // The three pictures; never null (an unloaded picture shows nothing).
    Scale9Sprite* getNormalRenderer() const { return m_normal.get(); }
    Scale9Sprite* getPressedRenderer() const { return m_pressed.get(); }
    Scale9Sprite* getDisabledRenderer() const { return m_disabled.get(); }
    // The picture drawn now, following the bright and pressed look.
    Scale9Sprite* getShownRenderer() const;

protected:
    ~Button() override;
    void onContentSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    bool loadInto(Scale9Sprite& renderer, const std::string& name, ImageSource source);
    void placeTitle();

    RefPtr<Scale9Sprite> m_normal;
    RefPtr<Scale9Sprite> m_pressed;
    RefPtr<Scale9Sprite> m_disabled;
    RefPtr<Label> m_title;
    std::string m_titleText;
    std::string m_titleFont;
    Color3B m_titleColor;
};

} // namespace engine
