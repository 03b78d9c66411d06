// What changed between the frame a window shows and the next one: the areas, in design points,
// that the commands which differ cover in either frame, as a few rectangles. A backend whose
// target keeps its pixels between frames need only draw those areas again.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/ContentHashRenderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class FrameDamage {
public:
    // At most this many rectangles: each one costs the backend a pass of clipping over the
    // frame's commands and the window system a copy of its own.
    static constexpr std::size_t kMaxRectangles = 4;
    // Two rectangles become one when the box around both covers at most this much more than
    // the two do (their areas added, each grown by kMarginPoints on every side first, as the
    // backend grows them for filtering).
    static constexpr float kMergeRatio = 1.3f;
    static constexpr float kMarginPoints = 2.0f;

    struct Area {
        // The frames cannot be compared (none shown yet, another size or clear colour): the
        // whole frame changed.
        bool whole = true;
        // Without `whole`: the box around every command that differs, old and new ones.
        Rect bounds;
        // Without `whole`: the same commands' boxes gathered into at most kMaxRectangles
        // rectangles, together covering every one of them (they may overlap).
        std::vector<Rect> rectangles;
        // Without `whole`: no command differs.
        bool empty = false;
    };

    // How the last finished frame of `frame` differs from the one taken last with shown().
    // Commands in the same place in both lists that hash alike count as unchanged; when the
    // lists differ in length, everything between their common start and common end counts
    // as changed.
    Area since(const ContentHashRenderer& frame) const;
    // The last finished frame of `frame` is what the target now shows.
    void shown(const ContentHashRenderer& frame);
    // The target lost its picture: the next frame is compared with nothing.
    void forget() { m_hasShown = false; }

    // Adds `box` to `rectangles`, merging where that costs few extra points and while there
    // are more than kMaxRectangles.
    static void addBox(std::vector<Rect>& rectangles, const Rect& box);

private:
    std::vector<ContentHashRenderer::Command> m_shown;
    uint64_t m_shownSetup = 0;
    bool m_hasShown = false;
};

} // namespace engine
