// Image widget.
#include "engine/ui/ImageView.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Wraps a single renderer that holds the picture, its name and its slice settings, so the widget
// keeps no copy of them. The no-argument init() has to create it before the other methods are
// used.
ImageView::ImageView() = default;

ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    return createObject<ImageView>();
}

ImageView* ImageView::create(const std::string& imageName, ImageSource source) {
    return createObject<ImageView>(imageName, source);
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    m_renderer = Scale9Sprite::create();
    m_renderer->setAnchorPoint(Vec2());
    return true;
}

bool ImageView::init(const std::string& imageName, ImageSource source) {
    return init() && loadTexture(imageName, source);
}

bool ImageView::loadTexture(const std::string& imageName, ImageSource source) {
    const bool loaded = m_renderer->setImage(imageName, source);
    // Set after a failed load as well, so the natural size follows what the renderer now holds
    // rather than the earlier picture.
    setNaturalSize(m_renderer->getImageSize());
    return loaded;
}

void ImageView::onContentSizeChanged() {
    m_renderer->setContentSize(getContentSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                     const Color3B& color) {
    drawPart(m_renderer.get(), renderer, nodeToWorld, opacity, color);
}

} // namespace engine
