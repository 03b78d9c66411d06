// Frame damage: the commands two frames do not share, and the few rectangles they cover.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Compares the commands of the newest finished frame with those kept from the frame on screen, and
// turns the ones that differ into a few boxes to draw again. since() trims the common start and
// end of both lists, then passes the boxes of what is left to addBox(), which merges them as they
// arrive. Merging is judged by an area estimate: worthwhile merges come first, forced ones follow
// while the count is over the limit. shown() stores the list that later since() calls compare
// with, so it belongs after the frame has reached the target.
Rect unionOf(const Rect& a, const Rect& b) {
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    const float right = std::max(a.getMaxX(), b.getMaxX());
    const float top = std::max(a.getMaxY(), b.getMaxY());
    return Rect(left, bottom, right - left, top - bottom);
}

// What drawing the rectangle costs: its area with the margin the backend adds, so that thin
// and empty boxes still count.
float cost(const Rect& box) {
    // The margin is 4 in total, so a flat 10 by 0 box costs 14 * 4 = 56 rather than nothing.
    const float margin = 2.0f * FrameDamage::kMarginPoints;
    return (box.size.width + margin) * (box.size.height + margin);
}

// How many points merging the two adds to drawing them apart.
float mergeWaste(const Rect& a, const Rect& b) {
    return cost(unionOf(a, b)) - cost(a) - cost(b);
}

bool worthMerging(const Rect& a, const Rect& b) {
    // Two touching 10 by 10 boxes cost 196 each, and 336 as one 20 by 10 box, under 1.3 * 392 =
    // 509.6, so they merge. With a gap of 20 between them the union costs 44 * 14 = 616 and they
    // stay apart.
    return cost(unionOf(a, b)) <= FrameDamage::kMergeRatio * (cost(a) + cost(b));
}

// `keep` must be below `drop`: the erase shifts what follows `drop`, so `keep` still names the
// merged box.
void mergeInto(std::vector<Rect>& rectangles, std::size_t keep, std::size_t drop) {
    rectangles[keep] = unionOf(rectangles[keep], rectangles[drop]);
    rectangles.erase(rectangles.begin() + static_cast<std::ptrdiff_t>(drop));
}

// Merges the newest rectangle (the last) with any it is worth merging with, and again with
// what the merged one is then worth merging with.
void mergeNewest(std::vector<Rect>& rectangles) {
    std::size_t newest = rectangles.size() - 1;
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rectangles.size(); ++i) {
            if (i != newest && worthMerging(rectangles[i], rectangles[newest])) {
                const std::size_t keep = std::min(i, newest);
                mergeInto(rectangles, keep, std::max(i, newest));
                newest = keep;
                merged = true;
                // The indices have shifted and the box has grown, so the scan starts over. Each
                // merge shortens the list, which ends the loop.
                break;
            }
        }
    }
}

void mergeCheapestPair(std::vector<Rect>& rectangles) {
    std::size_t bestA = 0;
    std::size_t bestB = 1;
    float best = std::numeric_limits<float>::max();
    for (std::size_t a = 0; a < rectangles.size(); ++a) {
        for (std::size_t b = a + 1; b < rectangles.size(); ++b) {
            const float waste = mergeWaste(rectangles[a], rectangles[b]);
            if (waste < best) {
                best = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    mergeInto(rectangles, bestA, bestB);
}

} // namespace

void FrameDamage::addBox(std::vector<Rect>& rectangles, const Rect& box) {
    rectangles.push_back(box);
    mergeNewest(rectangles);
    while (rectangles.size() > kMaxRectangles) {
        mergeCheapestPair(rectangles);
    }
}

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
    // Stopping at `start` keeps a command from being matched twice. Old A, B against new A, X, B
    // leaves nothing of the old list and only X of the new.
    while (oldEnd > start && newEnd > start && m_shown[oldEnd - 1] == now[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    auto add = [&area](const ContentHashRenderer::Command& command) {
        if (!command.hasBounds) {
            return;
        }
        area.bounds =
            area.rectangles.empty() ? command.bounds : unionOf(area.bounds, command.bounds);
        addBox(area.rectangles, command.bounds);
    };
    // Both boxes count: the old one has to be uncovered, the new one drawn.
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
    // Still true when the commands that differ have no vertices.
    area.empty = area.rectangles.empty();
    return area;
}

void FrameDamage::shown(const ContentHashRenderer& frame) {
    m_shown = frame.commands();
    m_shownSetup = frame.frameSetupHash();
    m_hasShown = true;
}

} // namespace engine
