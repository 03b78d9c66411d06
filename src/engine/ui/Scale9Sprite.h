// A picture drawn into any size: stretched as a whole, or nine-sliced so that its corners keep
// their size while the edges stretch along one axis and the centre along both. The image widgets
// draw their pictures with it.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageSource.h"

#include <string>

namespace engine {

class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    // Shows nothing until given an image.
    static Scale9Sprite* create();
    // Null, with a log line from the cache, when the image cannot be found.
    static Scale9Sprite* create(const std::string& imageName, ImageSource source);
    bool init() override;
    bool init(const std::string& imageName, ImageSource source);

    // Shows a picture file (through the texture cache) or a frame of the loaded sprite sheets;
    // the content size becomes the picture's size. False, with the cache's log line, when it
    // cannot be found: the sprite then shows nothing and forgets its old image.
    bool setImage(const std::string& imageName, ImageSource source);
    // Shows a frame directly; `imageName` is only remembered for getImageName().
    void setSpriteFrame(SpriteFrame* frame, const std::string& imageName);
    // Forgets the image: nothing is drawn and the image size is zero.
    void clearImage();
    bool hasImage() const { return static_cast<bool>(m_frame); }
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // The name the image was loaded by (a file or a frame name); empty without an image.
    const std::string& getImageName() const { return m_imageName; }
    ImageSource getImageSource() const { return m_source; }
    // The picture's own (untrimmed) size; zero without an image.
    Size getImageSize() const;

    // Off: the picture is stretched over the content size. On: it is nine-sliced with the insets.
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setScale9Enabled(bool enabled) { m_scale9Enabled = enabled; }

    // The insets as margins in points of the picture, none below zero. They survive a change of
    // image, so a widget can set them before or after its picture.
    void setInsets(float left, float right, float top, float bottom);
    float getInsetLeft() const { return m_insetLeft; }
    float getInsetRight() const { return m_insetRight; }
    float getInsetTop() const { return m_insetTop; }
    float getInsetBottom() const { return m_insetBottom; }
    // The same insets as the centre rectangle of the picture, measured from its top-left corner:
    // x = left, y = top, width = image width - left - right, height = image height - top - bottom.
    Rect getCapInsets() const;
    // Takes the centre rectangle in that form and keeps it as margins of the current image.
    void setCapInsets(const Rect& capInsets);

protected:
    ~Scale9Sprite() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    RefPtr<SpriteFrame> m_frame;
    std::string m_imageName;
    ImageSource m_source = ImageSource::eFile;
    bool m_scale9Enabled = false;
    float m_insetLeft = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetBottom = 0.0f;
    // Kept between frames so drawing reuses its buffers.
    QuadBatch m_batch;
};

} // namespace engine
