// A check box: a box picture (another one while selected, if given) and a cross drawn over it
// while selected, with disabled looks. A tap toggles it and reports the new state; setting the
// state from code reports nothing.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class CheckBox : public Widget {
public:
    enum class EventType { eSelected, eUnselected };
    // `sender` is the check box.
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    CheckBox();
    static CheckBox* create();
    // Null when the box or the cross cannot be loaded.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            ImageSource source = ImageSource::eFile);
    bool init() override;
    bool init(const std::string& background, const std::string& cross, ImageSource source);

    // Each false, with the cache's log line, when the picture cannot be found; it is then left
    // out. The box's size is the check box's natural size.
    bool loadTextureBackground(const std::string& name, ImageSource source = ImageSource::eFile);
    bool loadTextureBackgroundSelected(const std::string& name,
                                       ImageSource source = ImageSource::eFile);
    bool loadTextureCross(const std::string& name, ImageSource source = ImageSource::eFile);
    bool loadTextureBackgroundDisabled(const std::string& name,
                                       ImageSource source = ImageSource::eFile);
    bool loadTextureCrossDisabled(const std::string& name, ImageSource source = ImageSource::eFile);

    // Installs the one selection callback, replacing any earlier one; empty removes it. It runs
    // after the touch callback's ended event of the tap that toggled the box.
    void addEventListener(EventCallback callback);

    bool isSelected() const { return m_selected; }
    // Changes the state without reporting it.
    void setSelected(bool selected) { m_selected = selected; }

    // The box and the cross drawn now (the cross only while selected); null when nothing is.
    Scale9Sprite* getShownBackground() const;
    Scale9Sprite* getShownCross() const;

protected:
    ~CheckBox() override;
    void onContentSizeChanged() override;
    void onReleasedInside() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    bool loadInto(Scale9Sprite& renderer, const std::string& name, ImageSource source);

    RefPtr<Scale9Sprite> m_background;
    RefPtr<Scale9Sprite> m_backgroundSelected;
    RefPtr<Scale9Sprite> m_cross;
    RefPtr<Scale9Sprite> m_backgroundDisabled;
    RefPtr<Scale9Sprite> m_crossDisabled;
    EventCallback m_eventCallback;
    bool m_selected = false;
};

} // namespace engine
