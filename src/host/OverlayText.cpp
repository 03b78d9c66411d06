// Text on the host's overlays: the game's bitmap font when it can be loaded.
#include "host/OverlayText.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace host {

engine::Label* OverlayText::create(const std::string& text, float scale) {
    const engine::FileUtils& files = engine::FileUtils::shared();
    if (!files.isFileExist(files.fullPathForFilename(kFontFile))) {
        // Said once: an overlay without text is a normal state until the fonts are generated,
        // not a fault worth a line per label.
        static bool reported = false;
        if (!reported) {
            engine::Log::print("Host overlays: %s not found; drawing them without text", kFontFile);
            reported = true;
        }
        return nullptr;
    }
    engine::Label* label =
        engine::Label::createWithBMFont(kFontFile, text, engine::TextHAlignment::eCenter);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    return label;
}

} // namespace host

namespace host {

engine::Label* OverlayText::createFitting(const std::string& text, float scale, float maxWidth) {
    engine::Label* label = create(text, scale);
    if (label == nullptr) {
        return nullptr;
    }
    const float width = label->getContentSize().width * scale;
    if (width > maxWidth && width > 0.0f) {
        label->setScale(scale * maxWidth / width);
    }
    return label;
}

} // namespace host
