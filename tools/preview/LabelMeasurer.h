// Widths of single lines of text in a bitmap font, measured by the engine's own label layout so
// that they match what the contact sheet draws.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"

#include <string>

namespace preview {

// Works without a drawing target: with the texture cache's headless loader the font's pages
// are read for their size only. It empties the font and texture caches when it goes, so a
// target opened afterwards loads the font with real pixels.
class LabelMeasurer {
public:
    LabelMeasurer(const std::string& fontFile, float scale);
    ~LabelMeasurer();
    LabelMeasurer(const LabelMeasurer&) = delete;
    LabelMeasurer& operator=(const LabelMeasurer&) = delete;

    bool ready() const { return static_cast<bool>(m_probe); }
    // Drawn width of `line` at the measurer's scale; 0 when the font could not be loaded.
    float width(const std::string& line) const;
    // Distance between baselines at the measurer's scale.
    float lineHeight() const;

private:
    engine::RefPtr<engine::Label> m_probe;
    float m_scale;
};

} // namespace preview
