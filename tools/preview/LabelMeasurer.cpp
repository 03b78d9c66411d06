// LabelMeasurer: one unwrapped probe label whose text is swapped for every measurement.
#include "LabelMeasurer.h"

#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/TextureCache.h"

namespace preview {

// Sets each text in turn on one label, so width() changes the shared probe although it is const;
// without a label, ready() is false and both measures are 0.
LabelMeasurer::LabelMeasurer(const std::string& fontFile, float scale)
    : m_probe(engine::Label::createWithBMFont(fontFile, "")), m_scale(scale) {}

LabelMeasurer::~LabelMeasurer() {
    // The probe is let go before the caches behind it are emptied.
    m_probe.reset();
    engine::FontAtlasCache::shared().removeAll();
    engine::TextureCache::shared().removeAll();
}

float LabelMeasurer::width(const std::string& line) const {
    if (!m_probe) {
        return 0.0f;
    }
    m_probe->setString(line);
    return m_probe->getContentSize().width * m_scale;
}

float LabelMeasurer::lineHeight() const {
    return m_probe ? m_probe->getLineHeight() * m_scale : 0.0f;
}

} // namespace preview
