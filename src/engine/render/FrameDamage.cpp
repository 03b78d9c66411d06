// Frame damage: the commands two frames do not share, and the box they cover.
#include "engine/render/FrameDamage.h"

#include <algorithm>

namespace engine {

// Trims the common start and common end off two command lists, then grows one box around the
// bounds of what differs in between. since() reads the list, setup hash and flag that shown()
// stored, so shown() has to follow each frame that reaches the target, or the next comparison runs
// against a stale list.
FrameDamage::Area FrameDamage::since(const ContentHashRenderer& frame) const {
    Area area;
    if (!m_hasShown || frame.frameSetupHash() != m_shownSetup) {
        return area;
    }
    area.whole = false;
    const std::vector<ContentHashRenderer::Command>& now = frame.commands();
    const std::size_t oldCount = m_shown.size();
    const std::size_t newCount = now.size();
    std::size_t start = 0;
    while (start < oldCount && start < newCount && m_shown[start] == now[start]) {
        ++start;
    }
    std::size_t oldEnd = oldCount;
    std::size_t newEnd = newCount;
    // Stopping at start keeps the two runs from overlapping: old A A against new A gives start 1
    // and newEnd 1, which leaves one old command as changed.
    while (oldEnd > start && newEnd > start && m_shown[oldEnd - 1] == now[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    Vec2 low;
    Vec2 high;
    bool any = false;
    auto add = [&](const ContentHashRenderer::Command& command) {
        if (!command.hasBounds) {
            return;
        }
        const Rect& box = command.bounds;
        low = any ? Vec2(std::min(low.x, box.getMinX()), std::min(low.y, box.getMinY()))
                  : Vec2(box.getMinX(), box.getMinY());
        high = any ? Vec2(std::max(high.x, box.getMaxX()), std::max(high.y, box.getMaxY()))
                   : Vec2(box.getMaxX(), box.getMaxY());
        any = true;
    };
    // Equal lengths pair by index, so matching commands inside the middle add nothing. Old boxes
    // count too, since the place a command left must be repainted.
    if (oldEnd - start == newEnd - start) {
        for (std::size_t i = start; i < oldEnd; ++i) {
            if (!(m_shown[i] == now[i])) {
                add(m_shown[i]);
                add(now[i]);
            }
        }
    } else {
        for (std::size_t i = start; i < oldEnd; ++i) {
            add(m_shown[i]);
        }
        for (std::size_t i = start; i < newEnd; ++i) {
            add(now[i]);
        }
    }
    area.empty = !any;
    area.bounds = Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    return area;
}

void FrameDamage::shown(const ContentHashRenderer& frame) {
    m_shown = frame.commands();
    m_shownSetup = frame.frameSetupHash();
    m_hasShown = true;
}

} // namespace engine
