// An image widget: one picture from a file or a sprite-sheet frame, stretched over its size or
// nine-sliced. It takes touches only when asked to.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class ImageView : public Widget {
public:
    ImageView();
    // An image view without a picture.
    static ImageView* create();
    // Null when the picture cannot be loaded.
    static ImageView* create(const std::string& imageName, ImageSource source = ImageSource::eFile);
    bool init() override;
    bool init(const std::string& imageName, ImageSource source);

    // Shows the picture; its size becomes the natural size. False, with the cache's log line,
    // when it cannot be found: the view then shows nothing and getImageFile() is empty.
    bool loadTexture(const std::string& imageName, ImageSource source = ImageSource::eFile);
    // The name the shown picture was loaded by (a file or a frame name).
    const std::string& getImageFile() const { return m_renderer->getImageName(); }
    ImageSource getImageSource() const { return m_renderer->getImageSource(); }
    // The picture's own size, whatever size the view is drawn at; zero without a picture.
    Size getImageSize() const { return m_renderer->getImageSize(); }

    bool isScale9Enabled() const { return m_renderer->isScale9Enabled(); }
    void setScale9Enabled(bool enabled) { m_renderer->setScale9Enabled(enabled); }
    // The nine-slice insets as margins in points of the picture.
    void setCapInsetMargins(float left, float right, float top, float bottom) {
        m_renderer->setInsets(left, right, top, bottom);
    }
    // The centre rectangle of the picture, measured from its top-left corner: x = left margin,
    // y = top margin, width and height the picture's size less both margins.
    Rect getCapInsets() const { return m_renderer->getCapInsets(); }
    void setCapInsets(const Rect& capInsets) { m_renderer->setCapInsets(capInsets); }

    Scale9Sprite* getRenderer() const { return m_renderer.get(); }

protected:
    ~ImageView() override;
    void onContentSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    RefPtr<Scale9Sprite> m_renderer;
};

} // namespace engine
